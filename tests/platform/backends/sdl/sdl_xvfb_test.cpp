// The SDL backend for real, under Xvfb: the probe program shows its pattern,
// xdotool moves, clicks and types, and the screen and the probe's event log
// must show exactly what was done.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/drawing/geometry.h"
#include "sdl_pattern.h"
#include "xvfb_fixture.h"

namespace {

// Runs the probe program as a child on a virtual X display, drives it with xdotool and checks two
// outputs: the captured screen and the log file the probe writes. A test first calls StartServer,
// returns if that skipped it, then calls StartProbe, and only then looks for the window by this
// title. WaitForLine polls the log so that input and reaction stay in step. FinishProbe ends the
// probe and returns the whole log, which is searched for lines in order. The parameterised suite
// repeats this for several screen shapes and probe arguments.
const std::string kTitle = "Tintorel probe";

class SdlProbeTest : public XvfbTest {
protected:
    void TearDown() override {
        // The probe is a client of the display, so it is stopped before the base class tears down.
        // This also covers a test that an ASSERT ended before FinishProbe.
        probe_.Stop();
        XvfbTest::TearDown();
    }

    // Starts the probe and waits until it has shown its pattern.
    void StartProbe(const std::vector<std::string>& args) {
        std::vector<std::string> argv{SDL_PROBE_PATH, "--timeout", "30"};
        argv.insert(argv.end(), args.begin(), args.end());
        // A failed ASSERT only leaves this helper, not the test, so callers wrap StartProbe in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(probe_.Start(argv, Display(), PathFor("probe.log")));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!HasLine("ready")) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the probe never got ready:\n" << LogText();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Sends Escape and waits for the probe to end; its log lines.
    std::vector<std::string> FinishProbe() {
        Xdotool({"key", "Escape"});
        // Not fatal: the log is still returned, so the caller can go on to compare it. The Escape
        // itself appears there as key=27.
        EXPECT_EQ(probe_.Wait(10000), 0) << LogText();
        return Lines();
    }

    // Waits (up to 5 s) until the probe has logged line.
    void WaitForLine(const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!HasLine(line) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The log is read once more here, so a line that came just as the deadline passed still
        // counts. A line logged before the call also satisfies the wait at once.
        EXPECT_TRUE(HasLine(line)) << "no \"" << line << "\" in:\n" << LogText();
    }

    // Reads the file afresh on each call because the probe is still appending to it. A file that
    // cannot be opened gives an empty string.
    std::string LogText() {
        std::ifstream in(PathFor("probe.log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Lines() {
        std::istringstream in(LogText());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Compares whole lines, so "MouseMove 1 2" does not match a logged "MouseMove 1 20".
    bool HasLine(const std::string& line) {
        auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Every pixel of the frame's place on the screen shows the pattern 1:1;
    // every other pixel of the screen is black, when blackOutside.
    void ExpectPatternAt(const ScreenImage& screen, plat::Rect target, bool blackOutside) {
        // The frame is always 800x600, whatever the screen, so a target of another size is a
        // mistake in the test's own data.
        ASSERT_EQ(target.Width(), 800);
        ASSERT_EQ(target.Height(), 600);
        int wrong = 0;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                const bool inside = target.Contains({x, y});
                if (!inside && !blackOutside) continue;
                // The mask applies to the pattern only, leaving 24 bits of colour to compare. With
                // target.left 100, screen x 150 is checked against pattern x 50.
                const uint32_t want = inside ? ProbePatternPixel(x - target.left, y - target.top) & 0xFFFFFF : 0;
                // Every mismatch is counted, but only the first five are printed, so a wholly
                // wrong screen does not flood the output.
                if (screen.At(x, y) != want && wrong++ < 5)
                    ADD_FAILURE() << "screen pixel (" << x << "," << y << ") is " << std::hex << screen.At(x, y)
                                  << ", not " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    ChildProcess probe_;
};

// Lines of expected, in this order, somewhere among lines; the first one missing.
std::string MissingInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // The search resumes after each match, so extra lines in between are accepted and a line
    // expected twice must occur twice. An empty result means that all were found.
    auto it = lines.begin();
    for (const std::string& e : expected) {
        it = std::find(it, lines.end(), e);
        if (it == lines.end()) return e;
        ++it;
    }
    return "";
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// The screen has exactly the frame's size, so screen and frame coordinates are the same and there
// is no border to check.
TEST_F(SdlProbeTest, FullScreenShowsTheFrameOneToOneAndReportsClicksAndKeys) {
    ASSERT_NO_FATAL_FAILURE(StartServer(800, 600));
    // A skip inside StartServer returns only from that function and is not a fatal failure, so the
    // test body has to leave by itself.
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(StartProbe({}));

    const std::string window = FindWindow(kTitle);
    ASSERT_FALSE(window.empty()) << "no window titled " << kTitle;
    EXPECT_EQ(Geometry(window), "800x600+0+0");
    ExpectPatternAt(Capture(), {0, 0, 800, 600}, true);

    // The window took the focus on its own when shown; keys reach it without help.
    WaitForLine("FocusGained");
    Xdotool({"mousemove", "100", "200"});
    WaitForLine("MouseMove 100 200");
    Xdotool({"click", "1"});
    // Next is the X name of Page Down and is reported as key 34. The first Caps_Lock makes b
    // arrive as ch=66 without shift; the second switches it off again, so the later a arrives as
    // 97.
    Xdotool({"key", "q", "Next", "Return", "shift+w", "alt+x", "space", "Up", "Down", "Caps_Lock", "b", "Caps_Lock"});
    // Held past the server's auto-repeat delay (660 ms by default).
    Xdotool({"keydown", "a"});
    // One second exceeds the 660 ms delay by 340 ms, which leaves time for at least one line with
    // repeat=1.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Xdotool({"keyup", "a"});
    Xdotool({"key", "5"});
    // The 5 is the last key before Escape, so once its line is there the earlier input has been
    // logged too.
    WaitForLine("KeyDown key=53 ch=53 alt=0 repeat=0");
    std::vector<std::string> lines = FinishProbe();

    // Letters are reported with the code of their capital as key and the typed character as ch: q
    // gives 81 and 113, shift+w gives 87 and 87. Alt already counts as held in its own KeyDown.
    const std::string missing = MissingInOrder(
        lines, {
                   "MouseMove 100 200",
                   "MouseDown 100 200",
                   "MouseUp 100 200",
                   "KeyDown key=81 ch=113 alt=0 repeat=0",
                   "KeyUp key=81 ch=0 alt=0 repeat=0",
                   "KeyDown key=34 ch=0 alt=0 repeat=0",
                   "KeyDown key=13 ch=13 alt=0 repeat=0",
                   "KeyDown key=16 ch=0 alt=0 repeat=0",
                   "KeyDown key=87 ch=87 alt=0 repeat=0",
                   "KeyDown key=18 ch=0 alt=1 repeat=0",
                   "KeyDown key=88 ch=120 alt=1 repeat=0",
                   "KeyDown key=32 ch=32 alt=0 repeat=0",
                   "KeyDown key=38 ch=0 alt=0 repeat=0",
                   "KeyDown key=40 ch=0 alt=0 repeat=0",
                   "KeyDown key=66 ch=66 alt=0 repeat=0",
                   "KeyDown key=65 ch=97 alt=0 repeat=0",
                   "KeyDown key=65 ch=97 alt=0 repeat=1",
                   "KeyUp key=65 ch=0 alt=0 repeat=0",
                   "KeyDown key=53 ch=53 alt=0 repeat=0",
                   "KeyDown key=27 ch=27 alt=0 repeat=0",
                   "exit cursor 100 200",
               });
    EXPECT_EQ(missing, "") << Joined(lines);
    // MissingInOrder tolerates extra lines, so a doubled press or release has to be caught by
    // counting.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "MouseDown 100 200"), 1) << Joined(lines);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("MouseUp", 0) == 0; }), 1)
        << Joined(lines);
    auto focus = std::find(lines.begin(), lines.end(), "FocusGained");
    auto firstKey = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("KeyDown", 0) == 0; });
    // If FocusGained is missing, focus is the end iterator and the comparison fails, as it should.
    EXPECT_LT(focus, firstKey) << Joined(lines);
}

struct LayoutCase {
    const char* name;
    int screenWidth, screenHeight;
    std::vector<std::string> probeArgs;
    const char* geometry;  // of the window
    plat::Rect target;     // where the frame shows on the screen
    // Pointer moves on the screen and the frame position each must report.
    std::vector<std::pair<plat::Point, plat::Point>> moves;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class SdlLayoutTest : public SdlProbeTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(SdlLayoutTest, FramePlacementAndPointerMapping) {
    const LayoutCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartServer(c.screenWidth, c.screenHeight));
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(StartProbe(c.probeArgs));
    // Only the first argument is looked at, so a windowed case must put --windowed first.
    const bool fullscreen = c.probeArgs.empty() || c.probeArgs[0] != "--windowed";

    const std::string window = FindWindow(kTitle);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(Geometry(window), c.geometry);
    // Around a window the screen is not the probe's to paint, so black is demanded only in full
    // screen.
    ExpectPatternAt(Capture(), c.target, fullscreen);

    for (const auto& [screen, frame] : c.moves) {
        Xdotool({"mousemove", std::to_string(screen.x), std::to_string(screen.y)});
        // The frame positions within a case all differ, so an earlier line cannot satisfy the wait
        // for a later move.
        WaitForLine("MouseMove " + std::to_string(frame.x) + " " + std::to_string(frame.y));
    }
    Xdotool({"click", "1"});
    // The click happens where the last move left the pointer. A case therefore needs at least one
    // move, as back() on an empty vector is undefined.
    const plat::Point last = c.moves.back().second;
    const std::string at = std::to_string(last.x) + " " + std::to_string(last.y);
    std::vector<std::string> lines = FinishProbe();
    EXPECT_EQ(MissingInOrder(lines, {"MouseDown " + at, "MouseUp " + at, "exit cursor " + at}), "") << Joined(lines);
}

// The frame is centred: a 1000 wide screen leaves (1000 - 800) / 2 = 100 columns on each side, a
// 700 high one 50 rows above and below. Positions in the bars are clamped to the nearest frame
// edge: screen x 20 gives 0, and 950 gives 850, cut to 799. The windowed case has no offset.
INSTANTIATE_TEST_SUITE_P(
    Screens, SdlLayoutTest,
    testing::Values(
        LayoutCase{"WideScreenFullScreen", 1000, 600, {}, "1000x600+0+0", {100, 0, 900, 600},
                   {{{150, 300}, {50, 300}}, {{20, 10}, {0, 10}}, {{999, 599}, {799, 599}}, {{950, 100}, {799, 100}}}},
        LayoutCase{"WideScreenFullScreenAfterShow", 1000, 600, {"--show-first"}, "1000x600+0+0", {100, 0, 900, 600},
                   {{{100, 0}, {0, 0}}, {{899, 599}, {799, 599}}, {{600, 200}, {500, 200}}}},
        LayoutCase{"TallScreenFullScreen", 800, 700, {}, "800x700+0+0", {0, 50, 800, 650},
                   {{{10, 60}, {10, 10}}, {{400, 5}, {400, 0}}, {{799, 699}, {799, 599}}, {{300, 400}, {300, 350}}}},
        LayoutCase{"WideScreenWindowed", 1000, 600, {"--windowed"}, "800x600+0+0", {0, 0, 800, 600},
                   {{{150, 300}, {150, 300}}, {{799, 599}, {799, 599}}, {{3, 4}, {3, 4}}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
