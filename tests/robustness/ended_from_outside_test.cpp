// The real program under a private Xvfb, ended from outside: the desktop asks
// it to close, the session asks it to end with a signal, the X server goes
// away under it, or it is killed outright; and the desktop's events reach it
// while it waits. It must end in time and without spinning, and the page file must
// then hold the fill, or at the least a whole page. Each page file is checked
// against a labelling of the fill made from the line drawing alone.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop_requests.h"
#include "file_text.h"
#include "page/canvas.h"
#include "page/default_colors.h"
#include "platform/window/backend.h"
#include "real_program_fixture.h"
#include "robustness_support.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace robust;

namespace {

constexpr uint8_t kFirstColour = 29;
constexpr uint8_t kBackground = 225;

struct PagePoint {
    int x;
    int y;
};

uint32_t Shown(uint8_t index) {
    const DEFAULT_COLOR& c = DefaultColors[index];
    return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

long MsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The process's state letter and the CPU time it has used, in ms; a process
// that has ended but is not yet reaped still has both.
struct ProcessStat {
    char state = '?';
    long cpuMs = 0;
};
ProcessStat StatOf(pid_t pid) {
    const std::string text = FileText("/proc/" + std::to_string(pid) + "/stat");
    ProcessStat stat;
    const size_t at = text.rfind(')');  // the command's name may hold anything
    if (at == std::string::npos) return stat;
    std::istringstream fields(text.substr(at + 2));
    std::string skip;
    long utime = 0, stime = 0;
    fields >> stat.state;
    for (int field = 4; field <= 13; ++field) fields >> skip;
    fields >> utime >> stime;
    stat.cpuMs = (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
    return stat;
}

// How a program that was made to end ended.
struct Ending {
    int exitCode = -1;  // -1: killed by a signal, or still running
    long ms = -1;       // from start until it had ended
    long cpuMs = -1;    // CPU time it used meanwhile
};

Ending WaitForEnd(ChildProcess& program, Clock::time_point start, long cpuBefore, int timeoutMs) {
    Ending ending;
    while (MsSince(start) < timeoutMs) {
        ProcessStat stat = StatOf(program.Pid());
        if (stat.state == 'Z' || stat.state == 'X' || stat.state == '?') {
            ending.ms = MsSince(start);
            ending.cpuMs = stat.cpuMs - cpuBefore;
            ending.exitCode = program.Wait(1000);
            return ending;
        }
        Pause(2);
    }
    return ending;
}

// When the program is made to end: a moment of its colouring screen.
enum class Moment { AfterAFill, DuringAWholePageFill, InTheInfoDialog, InAMessageAboutAMissingPage };

class EndedFromOutside : public RealProgramTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer(plat::kScreenWidth, plat::kScreenHeight));
        if (IsSkipped()) return;
        char templ[] = "/tmp/tintorel-ended-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        work_ = templ;
        CopyPages();
        original_ = ReadBytes(Kite());
        mask_ = LineMask(original_);
        ASSERT_FALSE(mask_.empty());
        // The sky: the region around the top-left corner, more than half the page.
        sky_ = {10, 10};
        ASSERT_FALSE(LineAt(sky_));
        filled_ = PixelsAfterFills(mask_, {{sky_.x, sky_.y, kFirstColour}});
        unfilled_ = PixelsAfterFills(mask_, {});
        far_ = FarthestInTheRegion(sky_);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        program_.Stop();
        if (!work_.empty()) fs::remove_all(work_);
        RealProgramTest::TearDown();
    }

    static size_t At(PagePoint p) { return CanvasIndex(p.x, p.y); }

    // The working directory as it came: the pages and the song, nothing else.
    void CopyPages() {
        fs::remove_all(work_);
        CopyStartingFiles(work_);
    }

    // The fill spreads in rings of growing distance through its region: the
    // pixel of the region farthest from start is the last one it reaches.
    PagePoint FarthestInTheRegion(PagePoint start) const {
        const auto [x, y] = RegionOf(mask_, start.x, start.y).back();
        return {x, y};
    }

    // Waits for the end of the fill: its last pixel shown, and a moment for
    // the fill to return.
    bool WaitForTheFillsEnd() {
        if (!WaitForColour(far_, kFirstColour)) return false;
        Pause(300);
        return true;
    }
    bool LineAt(PagePoint p) const { return mask_[At(p)] != 0; }
    std::string Kite() const { return work_ + "/kite.tpg"; }

    void Start(const std::string& args = "") {
        ASSERT_TRUE(program_.Start({"/bin/sh", "-c", "cd '" + work_ + "' && exec '" TINTOREL_PROGRAM "' " + args},
                                   Display(), PathFor("program.log")));
    }

    uint32_t ShownAt(const ScreenImage& screen, PagePoint p) { return screen.At(CANVAS_LEFT + p.x, CANVAS_TOP + p.y); }

    // Waits until the screen shows the page point in that colour.
    bool WaitForColour(PagePoint p, uint8_t index, int timeoutMs = 15000) {
        for (auto start = Clock::now(); MsSince(start) < timeoutMs; Pause(50))
            if (ShownAt(Capture(), p) == Shown(index)) return true;
        return false;
    }

    // Waits until the middle of the screen changes from what before shows:
    // a dialog or a message box has opened over the page.
    bool WaitForBoxOver(const ScreenImage& before, int timeoutMs = 10000) {
        for (auto start = Clock::now(); MsSince(start) < timeoutMs; Pause(50)) {
            ScreenImage now = Capture();
            int changed = 0;
            for (int y = 250; y < 350; y += 5)
                for (int x = 300; x < 500; x += 5) changed += now.At(x, y) != before.At(x, y);
            if (changed > 100) return true;
        }
        return false;
    }

    // Starts the program and leaves the intro by Enter; the sky shows in the
    // colour of its page file.
    void ReachTheColouringScreen(uint8_t skyColour = kBackground, const std::string& args = "") {
        ASSERT_NO_FATAL_FAILURE(Start(args));
        ASSERT_FALSE(WaitForIntro(30000).empty()) << "no intro; the program's output:\n" << Log();
        Xdotool({"key", "Return"});
        ASSERT_TRUE(WaitForColour(sky_, skyColour) && WaitForColour(far_, skyColour)) << "no colouring screen";
    }

    // Fills the sky, and waits for the fill to end; or, for a moment during a
    // whole-page fill, only until it has begun and is not over yet.
    void FillTheSky(Moment when = Moment::AfterAFill) {
        Xdotool({"mousemove", std::to_string(CANVAS_LEFT + sky_.x), std::to_string(CANVAS_TOP + sky_.y), "click", "1"});
        if (when == Moment::DuringAWholePageFill) {
            Pause(100);
            ASSERT_NE(ShownAt(Capture(), far_), Shown(kFirstColour)) << "the fill is over already";
        } else {
            ASSERT_TRUE(WaitForTheFillsEnd()) << "the fill does not end";
        }
    }

    // Quits through the closing screen; the program's exit code.
    int QuitFromTheColouringScreen() {
        Xdotool({"key", "q"});
        Pause(500);
        Xdotool({"key", "Return"});
        return program_.Wait(15000);
    }

    std::string Log() const { return FileText(PathFor("program.log")); }

    // What is wrong with the page file, or "": it must be a whole page, one
    // of wanted or, when nothing may have been saved, the file as it came.
    std::string PageFault(const std::vector<std::vector<uint8_t>>& wanted, bool bMayBeUnsaved) const {
        const std::vector<uint8_t> bytes = ReadBytes(Kite());
        if (bMayBeUnsaved && bytes == original_) return "";
        const std::vector<uint8_t> pixels = SavedPixels(bytes);
        if (pixels.empty()) return "the page file is not a whole saved page (" + std::to_string(bytes.size()) + " bytes)";
        for (const auto& w : wanted)
            if (pixels == w) return "";
        return "the page file holds neither the fill nor the page before it";
    }

    std::string work_;
    std::vector<uint8_t> original_;
    std::vector<uint8_t> mask_;
    std::vector<uint8_t> filled_;
    std::vector<uint8_t> unfilled_;
    PagePoint sky_{-1, -1};
    PagePoint far_{-1, -1};
};

// --- the session asks the program to end ---------------------------------------

struct SessionEnd {
    const char* name;
    Moment when;
    std::vector<int> signals;  // sent 20 ms apart
};

void PrintTo(const SessionEnd& c, std::ostream* os) { *os << c.name; }

class SessionEndTest : public EndedFromOutside, public testing::WithParamInterface<SessionEnd> {
protected:
    void EndBySignals(Ending& ending);
};

// Ending within two seconds is the program's; a busy machine (the suite in
// parallel, a sanitizer build) may hold one ending up past it now and then.
// An ending late twice in a row is late by itself: only then does it fail.
constexpr long kEndWithinMs = 2000;

// Brings the program to the moment, sends the signals and checks the page;
// the ending is how it ended.
void SessionEndTest::EndBySignals(Ending& ending) {
    const SessionEnd& c = GetParam();
    if (c.when == Moment::InAMessageAboutAMissingPage) fs::remove(work_ + "/duck.tpg");
    ASSERT_NO_FATAL_FAILURE(ReachTheColouringScreen());
    ASSERT_NO_FATAL_FAILURE(FillTheSky(c.when));
    if (c.when == Moment::InTheInfoDialog || c.when == Moment::InAMessageAboutAMissingPage) {
        ScreenImage before = Capture();
        Xdotool({"key", c.when == Moment::InTheInfoDialog ? "i" : "Next"});
        ASSERT_TRUE(WaitForBoxOver(before)) << "nothing opened over the page";
    }
    // Only a move saves before the session ends; the idle save is seconds away.
    if (c.when != Moment::InAMessageAboutAMissingPage) {
        ASSERT_TRUE(ReadBytes(Kite()) == original_);
    }

    const auto start = Clock::now();
    for (size_t i = 0; i < c.signals.size(); ++i) {
        if (i > 0) Pause(20);
        program_.Signal(c.signals[i]);
    }
    ending = WaitForEnd(program_, start, 0, 5000);
    std::cout << c.name << ": ended " << ending.ms << " ms after the signal\n";
    EXPECT_EQ(ending.exitCode, 0) << Log();
    EXPECT_GE(ending.ms, 0);
    EXPECT_EQ(PageFault({filled_}, false), "");
    if (c.when == Moment::InAMessageAboutAMissingPage) {
        EXPECT_FALSE(fs::exists(work_ + "/duck.tpg")) << "the page on the canvas went to the file of another";
    }
}

TEST_P(SessionEndTest, SavesThePageAsQuitDoesAndEndsWithinTwoSeconds) {
    if (IsSkipped()) return;
    Ending ending;
    ASSERT_NO_FATAL_FAILURE(EndBySignals(ending));
    if (ending.ms >= kEndWithinMs) {
        std::cout << "late; once more, from the start\n";
        program_.Stop();
        CopyPages();
        ASSERT_NO_FATAL_FAILURE(EndBySignals(ending));
    }
    EXPECT_LT(ending.ms, kEndWithinMs) << "no closing screen, no waiting";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SessionEndTest,
    testing::Values(SessionEnd{"TermAfterAFill", Moment::AfterAFill, {SIGTERM}},
                    SessionEnd{"HangUpAfterAFill", Moment::AfterAFill, {SIGHUP}},
                    SessionEnd{"InterruptAfterAFill", Moment::AfterAFill, {SIGINT}},
                    SessionEnd{"TermDuringAWholePageFill", Moment::DuringAWholePageFill, {SIGTERM}},
                    SessionEnd{"TwoTermsDuringAWholePageFill", Moment::DuringAWholePageFill, {SIGTERM, SIGTERM}},
                    SessionEnd{"TermInTheInfoDialog", Moment::InTheInfoDialog, {SIGTERM}},
                    SessionEnd{"TermInAMessageAboutAMissingPage", Moment::InAMessageAboutAMissingPage, {SIGTERM}}),
    [](const testing::TestParamInfo<SessionEnd>& info) { return std::string(info.param.name); });

// --- the X server goes away -------------------------------------------------------

struct DisplayLoss {
    const char* name;
    Moment when;
};

void PrintTo(const DisplayLoss& c, std::ostream* os) { *os << c.name; }

class DisplayLossTest : public EndedFromOutside, public testing::WithParamInterface<DisplayLoss> {
protected:
    void LoseTheDisplay(Ending& ending);
};

// An ending that spins uses about as much CPU as the time it takes; the
// program's own ending uses a few ms of it.
constexpr long kEndCpuMs = 300;

// Brings the program to the moment, takes the X server away and checks the
// page; the ending is how it ended.
void DisplayLossTest::LoseTheDisplay(Ending& ending) {
    const DisplayLoss& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReachTheColouringScreen());
    ASSERT_NO_FATAL_FAILURE(FillTheSky(c.when));
    if (c.when == Moment::InTheInfoDialog) {
        ScreenImage before = Capture();
        Xdotool({"key", "i"});
        ASSERT_TRUE(WaitForBoxOver(before)) << "no Info dialog";
    }

    const long cpuBefore = StatOf(program_.Pid()).cpuMs;
    const auto start = Clock::now();
    KillServer();
    ending = WaitForEnd(program_, start, cpuBefore, 10000);
    std::cout << c.name << ": ended " << ending.ms << " ms after the display went, using " << ending.cpuMs
              << " ms of CPU\n";
    EXPECT_GE(ending.ms, 0) << "the program did not end";
    EXPECT_EQ(ending.exitCode, 1);
    EXPECT_NE(Log().find("tintorel5: the display has gone away.\n"), std::string::npos) << Log();
    // In the middle of a fill the page as it was before is the whole one.
    if (c.when == Moment::DuringAWholePageFill)
        EXPECT_EQ(PageFault({unfilled_, filled_}, false), "");
    else
        EXPECT_EQ(PageFault({filled_}, false), "");
}

TEST_P(DisplayLossTest, SavesEndsWithinTwoSecondsWithoutSpinningAndStartsAgainOnANewDisplay) {
    if (IsSkipped()) return;
    Ending ending;
    ASSERT_NO_FATAL_FAILURE(LoseTheDisplay(ending));
    if (ending.ms >= kEndWithinMs || ending.cpuMs >= kEndCpuMs) {
        std::cout << "late or busy; once more, from the start\n";
        ASSERT_NO_FATAL_FAILURE(RestartServer(plat::kScreenWidth, plat::kScreenHeight));
        if (IsSkipped()) return;
        CopyPages();
        ASSERT_NO_FATAL_FAILURE(LoseTheDisplay(ending));
    }
    EXPECT_LT(ending.ms, kEndWithinMs);
    EXPECT_LT(ending.cpuMs, kEndCpuMs) << "it spins";

    ASSERT_NO_FATAL_FAILURE(RestartServer(plat::kScreenWidth, plat::kScreenHeight));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(ReachTheColouringScreen(SavedPixels(ReadBytes(Kite())) == filled_ ? kFirstColour : kBackground));
    EXPECT_EQ(QuitFromTheColouringScreen(), 0) << Log();
}

INSTANTIATE_TEST_SUITE_P(Moments, DisplayLossTest,
                         testing::Values(DisplayLoss{"AfterAFill", Moment::AfterAFill},
                                         DisplayLoss{"DuringAWholePageFill", Moment::DuringAWholePageFill},
                                         DisplayLoss{"InTheInfoDialog", Moment::InTheInfoDialog}),
                         [](const testing::TestParamInfo<DisplayLoss>& info) { return std::string(info.param.name); });

// --- killed outright ---------------------------------------------------------------

enum class Kept { TheFill, AWholePage, TheFileUntouched };

struct Crash {
    const char* name;
    bool bFill;
    int afterMs;  // from the end of the fill, or from the colouring screen
    Kept kept;
};

void PrintTo(const Crash& c, std::ostream* os) { *os << c.name; }

class CrashTest : public EndedFromOutside, public testing::WithParamInterface<Crash> {};

TEST_P(CrashTest, LosesAtMostTheLastFewSeconds) {
    if (IsSkipped()) return;
    const Crash& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReachTheColouringScreen());
    if (c.bFill) {
        ASSERT_NO_FATAL_FAILURE(FillTheSky());
    }
    const auto start = Clock::now();
    Pause(c.afterMs - 1500);
    struct stat before {};
    stat(Kite().c_str(), &before);
    Pause(c.afterMs - static_cast<int>(MsSince(start)));
    struct stat after {};
    stat(Kite().c_str(), &after);
    program_.Signal(SIGKILL);
    program_.Wait(5000);

    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec) << "the page is saved once, not again and again";
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    switch (c.kept) {
        case Kept::TheFill: EXPECT_EQ(PageFault({filled_}, false), ""); break;
        case Kept::AWholePage: EXPECT_EQ(PageFault({filled_}, true), ""); break;
        case Kept::TheFileUntouched: EXPECT_TRUE(ReadBytes(Kite()) == original_) << "an untouched page was rewritten"; break;
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, CrashTest,
                         testing::Values(Crash{"SixSecondsAfterAFill", true, 6000, Kept::TheFill},
                                         Crash{"OneSecondAfterAFill", true, 1000, Kept::AWholePage},
                                         Crash{"FiveSecondsOnAnUntouchedPage", false, 5000, Kept::TheFileUntouched}),
                         [](const testing::TestParamInfo<Crash>& info) { return std::string(info.param.name); });

// --- the desktop asks the program to close -----------------------------------------

struct DesktopClose {
    const char* name;
    std::string args;
    Moment when;
};

void PrintTo(const DesktopClose& c, std::ostream* os) { *os << c.name; }

class DesktopCloseTest : public EndedFromOutside, public testing::WithParamInterface<DesktopClose> {};

TEST_P(DesktopCloseTest, SavesThePageBeforeTheClosingScreenWhoseQuitEndsWithZero) {
    if (IsSkipped()) return;
    const DesktopClose& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReachTheColouringScreen(kBackground, c.args));
    ASSERT_NO_FATAL_FAILURE(FillTheSky(c.when));
    ASSERT_TRUE(ReadBytes(Kite()) == original_) << "the idle save is seconds away";
    // In the middle of a fill the page as it was before is the whole one.
    const std::vector<std::vector<uint8_t>> wanted =
        c.when == Moment::DuringAWholePageFill ? std::vector<std::vector<uint8_t>>{unfilled_, filled_}
                                               : std::vector<std::vector<uint8_t>>{filled_};

    const ScreenImage before = Capture();
    ASSERT_TRUE(RequestCloseLikeTheDesktop(Display(), FindWindow(kProgramWindow)));
    ASSERT_TRUE(WaitForBoxOver(before)) << "no closing screen";
    EXPECT_EQ(PageFault(wanted, false), "") << "saved before the closing screen, as Quit does";
    Xdotool({"key", "Return"});
    EXPECT_EQ(program_.Wait(15000), 0) << Log();
    EXPECT_EQ(PageFault(wanted, false), "");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, DesktopCloseTest,
    testing::Values(DesktopClose{"FullScreenAfterAFill", "", Moment::AfterAFill},
                    DesktopClose{"FullScreenDuringAWholePageFill", "", Moment::DuringAWholePageFill},
                    DesktopClose{"WindowedAfterAFill", "--windowed", Moment::AfterAFill}),
    [](const testing::TestParamInfo<DesktopClose>& info) { return std::string(info.param.name); });

// --- the desktop's events while the program waits ----------------------------------

constexpr size_t kAudioBytesPerSecond = 48000 * 2 * sizeof(float);

// The byte offset of SDL's disk audio file after its last audible sample.
size_t EndOfSound(const std::vector<uint8_t>& bytes) {
    for (size_t at = bytes.size() & ~size_t{3}; at >= 4; at -= 4) {
        float v;
        std::memcpy(&v, bytes.data() + at - 4, sizeof v);
        if (std::fabs(v) > 1e-3f) return at;
    }
    return 0;
}

class WhileItWaits : public EndedFromOutside {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EndedFromOutside::SetUp());
        if (IsSkipped()) return;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", Audio().c_str(), 1);
    }
    std::string Audio() const { return PathFor("audio.raw"); }
    size_t AudioBytes() const {
        std::error_code ec;
        const auto size = fs::file_size(Audio(), ec);
        return ec ? 0 : static_cast<size_t>(size);
    }
    // Switches to another program's window and returns how long the music
    // played on after that, in ms of sound.
    long MusicAfterSwitchingAway(OtherProgramsWindow& other) {
        const size_t switched = AudioBytes();
        EXPECT_GT(EndOfSound(ReadBytes(Audio())) + kAudioBytesPerSecond / 10, switched) << "no music was playing";
        EXPECT_TRUE(other.Open(Display(), 0x336699));
        Pause(1500);
        const size_t end = EndOfSound(ReadBytes(Audio()));
        return end <= switched ? 0 : static_cast<long>((end - switched) * 1000 / kAudioBytesPerSecond);
    }
};

enum class Event { Close, Expose, SwitchAway };

struct IdleEvent {
    const char* name;
    Event event;
    bool bAfterAFill;  // 3.5 s after a fill (its idle save done); else 5 s after the intro, the song playing
};

void PrintTo(const IdleEvent& c, std::ostream* os) { *os << c.name; }

class IdleEventTest : public WhileItWaits, public testing::WithParamInterface<IdleEvent> {};

TEST_P(IdleEventTest, ReachesTheProgramAtOnce) {
    if (IsSkipped()) return;
    const IdleEvent& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReachTheColouringScreen());
    if (c.bAfterAFill) {
        ASSERT_NO_FATAL_FAILURE(FillTheSky());
        Pause(3500);
    } else {
        Pause(5000);
    }
    const ScreenImage before = Capture();
    switch (c.event) {
        case Event::Close: {
            ASSERT_TRUE(RequestCloseLikeTheDesktop(Display(), FindWindow(kProgramWindow)));
            EXPECT_TRUE(WaitForBoxOver(before, 1000)) << "no closing screen within a second";
            Xdotool({"key", "Return"});
            EXPECT_EQ(program_.Wait(15000), 0) << Log();
            break;
        }
        case Event::Expose: {
            OtherProgramsWindow other;
            ASSERT_TRUE(other.Open(Display(), 0xff00ff));
            Pause(300);
            other.Close();
            // Where the other window was, the program shows its frame again.
            bool bShown = false;
            for (auto start = Clock::now(); !bShown && MsSince(start) < 1000; Pause(20)) {
                const ScreenImage now = Capture();
                bShown = now.At(400, 300) == before.At(400, 300) && now.At(20, 580) == before.At(20, 580) &&
                         now.At(780, 20) == before.At(780, 20);
            }
            EXPECT_TRUE(bShown) << "the uncovered screen was not drawn again within a second";
            break;
        }
        case Event::SwitchAway: {
            OtherProgramsWindow other;
            const long ms = MusicAfterSwitchingAway(other);
            std::cout << c.name << ": the music played on for " << ms << " ms\n";
            EXPECT_LT(ms, 1000) << "the switch away was not seen";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, IdleEventTest,
    testing::Values(IdleEvent{"CloseAfterAFill", Event::Close, true},
                    IdleEvent{"CloseWithTheSongPlaying", Event::Close, false},
                    IdleEvent{"ExposeWithTheSongPlaying", Event::Expose, false},
                    IdleEvent{"SwitchAwayWithTheSongPlaying", Event::SwitchAway, false}),
    [](const testing::TestParamInfo<IdleEvent>& info) { return std::string(info.param.name); });

// A Clear's wipe asks the display at every frame: switching away from the
// program in the middle of one stops the music within a frame of the moment
// SDL reports the loss of the keyboard (200 ms after it comes, for a window
// manager that moves it about).
TEST_F(WhileItWaits, SwitchingAwayDuringAWipeStopsTheMusicWithinAFrame) {
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(ReachTheColouringScreen(kBackground, "--no-sounds"));
    const std::string id = FindWindow(kProgramWindow);
    // Three wipes, each switched away from a third of a second in.
    for (int wipe = 0; wipe < 3; ++wipe) {
        // A page with colour on it, so that Clear wipes it.
        ASSERT_NO_FATAL_FAILURE(FillTheSky());
        Pause(1000);
        Xdotool({"key", "c"});
        Pause(300);
        ASSERT_EQ(ShownAt(Capture(), sky_), Shown(kFirstColour)) << "the wipe is over already";
        OtherProgramsWindow other;
        const long ms = MusicAfterSwitchingAway(other);
        std::cout << "wipe " << wipe << ": the music played on for " << ms << " ms\n";
        // SDL's 200 ms, a frame of the wipe, and room for a slow build on a
        // busy machine; asking the display every 64th frame took up to 1.2 s.
        EXPECT_LT(ms, 700) << "wipe " << wipe;
        other.Close();
        Xdotool({"windowfocus", id});
        Pause(2000);
    }
    EXPECT_EQ(QuitFromTheColouringScreen(), 0) << Log();
}

}  // namespace
