// A child's whole use of the installed program in a real window.
//
// The same use is played twice: first on the headless display, in this
// process, where each action's target is found from the program's own state
// (button tables, dialog controls, a point inside an uncoloured region) and
// the frame after it is kept; then on the installed program under a private
// Xvfb, with xdotool moving the mouse and pressing keys. After every action
// the real screen must come to show exactly the headless frame, and at the end
// the working directories of both runs must hold the same bytes.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "dialogs/dialog_tables.h"
#include "file_text.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "platform/drawing/device_scale.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "real_program_fixture.h"
#include "scenario.h"
#include "screen/buttons.h"
#include "shell_command.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kDataFiles[] = {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg",
                                  "printer.dta", "tintorel5.mid"};
const std::string kCupsScript = std::string(TINTOREL_SOURCE_DIR) + "/tests/print/private_cupsd.sh";
// The picture area on the screen: the page at (70, 70).
constexpr plat::Rect kPictureArea{70, 70, 70 + PAGE_WIDTH, 70 + PAGE_HEIGHT};

// One thing the child does: a left click at a screen point, or a key.
struct Action {
    std::string name;
    plat::Point at{-1, -1};
    uint32_t vk = 0;
    uint32_t ch = 0;
    std::string keysym;  // the key as xdotool names it
    // How long the screen must then keep showing the same frame.
    int holdMs = 0;
};

// A step of the use: its target is found on the headless run, when the
// program is in the state the earlier steps left it in.
struct PlannedStep {
    std::string name;
    std::function<Action()> resolve;
};

Action ClickAt(const std::string& name, plat::Point p) {
    Action a;
    a.name = name;
    a.at = p;
    return a;
}

// The centre of control id in the dialog on top.
Action ClickControl(const std::string& name, int id) {
    plat::Window* dialog = plat::GetTopWindow();
    plat::Window* control = plat::GetDlgItem(dialog, id);
    plat::Rect r;
    if (!control || !plat::GetWindowRect(control, &r)) {
        ADD_FAILURE() << name << ": no control " << id << " in the dialog on top";
        return ClickAt(name, {-1, -1});
    }
    return ClickAt(name, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// A screen point near want inside a region that the current colour would
// change: the 9 x 9 pixels around it hold one colour, neither line nor the
// current colour.
Action FillNear(const std::string& name, plat::Point want) {
    auto fits = [](int x, int y) {
        if (x < 4 || y < 4 || x >= PAGE_WIDTH - 4 || y >= PAGE_HEIGHT - 4) return false;
        uint8_t index = lpDib[PixelOffset(x, y)];
        if (index == 0 || index == iCurColor) return false;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (lpDib[PixelOffset(x + dx, y + dy)] != index) return false;
        return true;
    };
    const int px = want.x - kPictureArea.left, py = want.y - kPictureArea.top;
    for (int r = 0; r < 200; r += 3)
        for (int dy = -r; dy <= r; dy += 3)
            for (int dx = -r; dx <= r; dx += 3)
                if ((std::abs(dx) == r || std::abs(dy) == r) && fits(px + dx, py + dy))
                    return ClickAt(name, {kPictureArea.left + px + dx, kPictureArea.top + py + dy});
    ADD_FAILURE() << name << ": no region to fill near " << want.x << "," << want.y;
    return ClickAt(name, {-1, -1});
}

Action Key(const std::string& name, uint32_t vk, uint32_t ch, const std::string& keysym) {
    Action a;
    a.name = name;
    a.vk = vk;
    a.ch = ch;
    a.keysym = keysym;
    return a;
}

std::vector<PlannedStep> ChildsUse(bool bPrint) {
    std::vector<PlannedStep> plan = {
        {"intro OK", [] { return ClickAt("intro OK", Centre(aOkButton)); }},
        {"fill on page 1", [] { return FillNear("fill on page 1", {300, 250}); }},
        {"bank 3", [] { return ClickAt("bank 3", Centre(aBankButtons[2])); }},
        {"colour 6", [] { return ClickAt("colour 6", Centre(aColorButtons[5])); }},
        {"second fill on page 1", [] { return FillNear("second fill on page 1", {520, 380}); }},
        {"Down to page 2", [] { return ClickAt("Down to page 2", Centre(aCommandButtons[5])); }},
        {"bank 7", [] { return ClickAt("bank 7", Centre(aBankButtons[6])); }},
        {"colour 21", [] { return ClickAt("colour 21", Centre(aColorButtons[20])); }},
        {"fill on page 2", [] { return FillNear("fill on page 2", {400, 300}); }},
    };
    for (int i = 0; i < 5; ++i) {
        std::string name = "Down round the ring " + std::to_string(i + 1);
        plan.push_back({name, [name] { return ClickAt(name, Centre(aCommandButtons[5])); }});
    }
    // Back the other way by the arrow key.
    for (int i = 0; i < 6; ++i) {
        std::string name = "Up key round the ring " + std::to_string(i + 1);
        plan.push_back({name, [name] { return Key(name, plat::VK_UP, 0, "Up"); }});
    }
    std::vector<PlannedStep> rest = {
        {"Clear", [] { return ClickAt("Clear", Centre(aCommandButtons[2])); }},
        {"Clear again",
         [] {
             Action a = ClickAt("Clear again", Centre(aCommandButtons[2]));
             a.holdMs = 1500;
             return a;
         }},
        {"colour 13", [] { return ClickAt("colour 13", Centre(aColorButtons[12])); }},
        {"fill after the clear", [] { return FillNear("fill after the clear", {400, 200}); }},
        {"Info", [] { return ClickAt("Info", Centre(aCommandButtons[3])); }},
        {"About", [] { return ClickControl("About", IDC_ABOUT); }},
        {"About OK", [] { return ClickControl("About OK", plat::IDOK); }},
        {"Printing options", [] { return ClickControl("Printing options", IDC_PRINTOPT); }},
        {"second print mode", [] { return ClickControl("second print mode", IDC_PRINT_ALT1); }},
        {"Printing options OK", [] { return ClickControl("Printing options OK", plat::IDOK); }},
        {"Info Done", [] { return ClickControl("Info Done", plat::IDOK); }},
    };
    plan.insert(plan.end(), rest.begin(), rest.end());
    if (bPrint) {
        plan.push_back({"Print", [] { return ClickAt("Print", Centre(aCommandButtons[1])); }});
        plan.push_back({"print dialog Print", [] { return ClickControl("print dialog Print", plat::IDOK); }});
    }
    plan.push_back({"Quit", [] { return ClickAt("Quit", Centre(aCommandButtons[0])); }});
    plan.push_back({"closing QUIT", [] { return ClickControl("closing QUIT", plat::IDOK); }});
    return plan;
}

std::map<std::string, std::string> WorkingFiles(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const char* name : kDataFiles)
        files[name] = fs::exists(dir + "/" + name) ? FileText(dir + "/" + name) : "(missing)";
    return files;
}

// Pixels of the screen that differ from the frame, within area.
struct Difference {
    long count = 0;
    plat::Point first{-1, -1};
};
// The frame is in device pixels, shown at offset on the screen; area is
// in the frame's pixels.
Difference Compare(const ScreenImage& screen, const plat::Surface& frame, plat::Point offset, const plat::Rect& area) {
    Difference d;
    if (offset.x < 0 || offset.y < 0 || screen.width < offset.x + frame.Width() ||
        screen.height < offset.y + frame.Height()) {
        d.count = -1;
        return d;
    }
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (screen.At(x + offset.x, y + offset.y) != (frame.At(x, y) & 0xFFFFFF) && d.count++ == 0)
                d.first = {x + offset.x, y + offset.y};
    return d;
}

void WritePpm(const std::string& path, const plat::Surface& frame) {
    std::ofstream f(path, std::ios::binary);
    f << "P6 " << frame.Width() << " " << frame.Height() << " 255\n";
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            plat::Pixel p = frame.At(x, y);
            f.put(static_cast<char>(plat::PixelRed(p))).put(static_cast<char>(plat::PixelGreen(p)));
            f.put(static_cast<char>(plat::PixelBlue(p)));
        }
}

// What the headless run saw: frames[i] is the screen before action i.
struct HeadlessUse {
    std::vector<Action> actions;
    std::vector<plat::Surface> frames;
    std::map<std::string, std::string> files;
    int exitCode = -1;
};

// The screen's size: the program's own, and one at a scale that is not whole.
struct ScreenSize {
    int width;
    int height;
};

class ChildUse : public XvfbTest, public testing::WithParamInterface<ScreenSize> {
protected:
    // Where the frame's logical units land on this screen.
    plat::DeviceScale Scale() const { return plat::DeviceScale::ToFit(800, 600, GetParam().width, GetParam().height); }
    plat::Point FrameOffset() const {
        const plat::Rect frame = Scale().ToDevice({0, 0, 800, 600});
        return {(GetParam().width - frame.Width()) / 2, (GetParam().height - frame.Height()) / 2};
    }
    // The middle of a logical pixel on the screen.
    plat::Point OnScreen(plat::Point logical) const {
        const plat::Rect d = Scale().ToDevice({logical.x, logical.y, logical.x + 1, logical.y + 1});
        return {FrameOffset().x + (d.left + d.right - 1) / 2, FrameOffset().y + (d.top + d.bottom - 1) / 2};
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer(GetParam().width, GetParam().height));
        if (IsSkipped()) return;
        std::string reason;
        bPrint_ = StartCups(reason);
        if (!bPrint_) std::cout << "The print step is left out: the private CUPS scheduler cannot start here:\n" << reason;
        ASSERT_NO_FATAL_FAILURE(Install());
        home_ = PathFor("home");
        setenv("TINTOREL_HOME", home_.c_str(), 1);
        // No settings file: the program as it is with none.
        setenv("XDG_CONFIG_HOME", PathFor("config").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        program_.Stop();
        if (bPrint_) RunShell(kCupsScript + " stop " + cupsDir_);
        if (!cupsDir_.empty()) fs::remove_all(cupsDir_);
        unsetenv("CUPS_SERVER");
        XvfbTest::TearDown();
    }

    // The scheduler's jobs run as another user: its folder is one of its own,
    // outside the test's private one.
    bool StartCups(std::string& reason) {
        char templ[] = "/tmp/tintorel-e2e-cups-XXXXXX";
        if (!mkdtemp(templ)) {
            reason = "no folder for it";
            return false;
        }
        cupsDir_ = templ;
        const ShellRun started = RunShell(kCupsScript + " start " + cupsDir_ + " " + std::to_string(getpid()));
        if (started.status != 0) {
            reason = started.output;
            return false;
        }
        setenv("CUPS_SERVER", (cupsDir_ + "/cups.sock").c_str(), 1);
        return true;
    }

    // The installed program, as a desktop's menu would start it.
    void Install() {
        prefix_ = PathFor("prefix");
        CommandResult r = RunCommand({"cmake", "--install", TINTOREL_BINARY_DIR, "--prefix", prefix_}, "", 120000);
        ASSERT_EQ(r.exitCode, 0) << "cmake --install failed:\n" << r.out;
        ASSERT_TRUE(fs::exists(prefix_ + "/bin/tintorel5-start"));
        ASSERT_TRUE(fs::exists(prefix_ + "/share/tintorel5/kite.tpg"));
    }

    // Waits for the print job to leave the queue and returns what reached the printer.
    std::string TakePrintedJob() {
        EXPECT_EQ(RunShell(kCupsScript + " wait " + cupsDir_).output, "");
        const std::string out = cupsDir_ + "/out/tintorel-pdf.out";
        std::string job = FileText(out);
        fs::remove(out);
        return job;
    }

    // The job's page, rasterised at a low resolution: the PDFs themselves
    // differ in their dates and job numbers.
    std::string PrintedPage(const std::string& job, const std::string& name) {
        const std::string pdf = PathFor(name + ".pdf");
        std::ofstream(pdf, std::ios::binary) << job.substr(std::min(job.find("%PDF-"), job.size()));
        const ShellRun made = RunShell("pdftoppm -r 40 -singlefile " + pdf + " " + PathFor(name));
        EXPECT_EQ(made.status, 0) << made.output;
        std::string page = FileText(PathFor(name + ".ppm"));
        EXPECT_GT(page.size(), 100'000u) << "no page in the " << name << " run's job";
        return page;
    }

    HeadlessUse PlayHeadless(const std::vector<PlannedStep>& plan) {
        HeadlessUse use;
        Scenario s;
        s.CopyData();
        s.Display().SetOutputSize(GetParam().width, GetParam().height);
        for (const PlannedStep& step : plan)
            s.Step([&] {
                use.frames.push_back(s.Display().Frame());
                Action a = step.resolve();
                if (a.at.x >= 0)
                    s.Display().Click(a.at);
                else
                    s.Display().Press(a.vk, a.ch);
                use.actions.push_back(a);
            });
        use.exitCode = s.Run();
        EXPECT_EQ(s.Display().StepsLeft(), 0u) << "the headless run ended before the use did";
        use.files = WorkingFiles(s.Dir());
        return use;
    }

    bool StartProgram(ChildProcess& p, const std::string& log) {
        return p.Start({prefix_ + "/bin/tintorel5-start"}, Display(), PathFor(log));
    }

    void Perform(const Action& a) {
        const plat::Point at = OnScreen(a.at);
        if (a.at.x >= 0)
            Xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
        else
            Xdotool({"key", a.keysym});
    }

    // Waits until the screen shows frame within area (logical), then checks that it
    // keeps showing it for a moment (and for holdMs more). On failure the
    // screen and the frame are left next to the test binary for a look.
    bool WaitForFrame(const std::string& name, const plat::Surface& frame, const plat::Rect& area, int holdMs = 0,
                      int timeoutMs = 20000) {
        Difference d;
        ScreenImage screen;
        const plat::Rect deviceArea = Scale().ToDevice(area);
        const auto start = Clock::now();
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        bool matched = false;
        while (!matched && Clock::now() < end) {
            screen = Capture();
            d = Compare(screen, frame, FrameOffset(), deviceArea);
            matched = d.count == 0;
            if (!matched) std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        if (matched)
            std::cout << "\"" << name << "\" shown after "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() << " ms\n";
        // The program may still be finishing the action (input flushed after a
        // fill, a button's release): the next action waits for that.
        for (int held = 0; matched && held < 250 + holdMs; held += 125) {
            std::this_thread::sleep_for(std::chrono::milliseconds(125));
            screen = Capture();
            d = Compare(screen, frame, FrameOffset(), deviceArea);
            matched = d.count == 0;
        }
        if (!matched) {
            const std::string base = std::string(TINTOREL_BINARY_DIR) + "/tests/e2e/failed-" + std::to_string(nFailure_++);
            WritePpm(base + "-expected.ppm", frame);
            fs::copy_file(PathFor("screen.ppm"), base + "-screen.ppm", fs::copy_options::overwrite_existing);
            ADD_FAILURE() << "after \"" << name << "\" the screen does not show the headless frame: " << d.count
                          << " pixels differ, the first at " << d.first.x << "," << d.first.y << " (screen "
                          << std::hex << screen.At(std::max(d.first.x, 0), std::max(d.first.y, 0)) << ", frame "
                          << (frame.At(std::clamp(d.first.x - FrameOffset().x, 0, frame.Width() - 1),
                                       std::clamp(d.first.y - FrameOffset().y, 0, frame.Height() - 1)) &
                              0xFFFFFF)
                          << std::dec
                          << "); see " << base << "-*.ppm";
        }
        return matched;
    }

    std::string FocusedWindow() {
        CommandResult r = RunCommand({"xdotool", "getwindowfocus"}, Display());
        return r.out.substr(0, r.out.find('\n'));
    }

    // Takes the focus away, starts a second copy, and checks that it ends with
    // 0 and that the first one takes the focus back.
    void SecondCopyBringsTheFirstToTheFront(const std::string& id) {
        CommandResult root = RunCommand({"xwininfo", "-root"}, Display());
        auto at = root.out.find("Window id: ");
        ASSERT_NE(at, std::string::npos);
        Xdotool({"windowfocus", root.out.substr(at + 11, root.out.find(' ', at + 11) - (at + 11))});
        ASSERT_NE(FocusedWindow(), id) << "the focus could not be taken away";
        ChildProcess second;
        ASSERT_TRUE(StartProgram(second, "second.log"));
        EXPECT_EQ(second.Wait(15000), 0) << "a second copy ends at once with code 0";
        bool bFront = false;
        for (auto end = Clock::now() + std::chrono::seconds(5); !bFront && Clock::now() < end;) {
            bFront = FocusedWindow() == id;
            if (!bFront) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(bFront) << "the first copy did not come to the front";
        EXPECT_EQ(WaitForWindow(kProgramWindow), id) << "still the one window";
    }

    std::string prefix_;
    std::string home_;
    std::string cupsDir_;
    bool bPrint_ = false;
    ChildProcess program_;
    int nFailure_ = 0;
};

TEST_P(ChildUse, TheInstalledProgramShowsWhatTheHeadlessRunShowsAndKeepsTheSameFiles) {
    if (IsSkipped()) return;
    const std::vector<PlannedStep> plan = ChildsUse(bPrint_);
    const HeadlessUse expected = PlayHeadless(plan);
    ASSERT_EQ(expected.exitCode, 0);
    ASSERT_EQ(expected.actions.size(), plan.size());
    ASSERT_FALSE(HasFailure()) << "the headless run could not find every target";
    std::string headlessJob;
    if (bPrint_) {
        headlessJob = TakePrintedJob();
        ASSERT_NE(headlessJob.find("%PDF-"), std::string::npos) << "the headless run's job did not reach the printer";
    }
    // Every action shows on the screen, so that the real run cannot pass a
    // step it has not made; only the second Clear, which finds the page clear,
    // leaves the screen as it was.
    auto same = [](const plat::Surface& a, const plat::Surface& b) {
        return a.Width() == b.Width() && a.Height() == b.Height() &&
               std::equal(a.Data(), a.Data() + static_cast<size_t>(a.Width()) * a.Height(), b.Data());
    };
    for (size_t i = 0; i + 1 < expected.frames.size(); ++i)
        EXPECT_EQ(same(expected.frames[i], expected.frames[i + 1]), expected.actions[i].name == "Clear again")
            << "after " << expected.actions[i].name;

    ASSERT_TRUE(StartProgram(program_, "first.log"));
    const std::string id = WaitForWindow(kProgramWindow, 30000);
    // A program that ended at once with 0 found another copy of this user's
    // running (on any display): the single-instance name is the user's.
    ASSERT_FALSE(id.empty()) << "no window titled Tintorel 5 (the program's exit code: " << program_.Wait(0)
                             << "); its output:\n"
                             << FileText(PathFor("first.log"));
    EXPECT_EQ(Geometry(id), std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + "+0+0");
    const plat::Rect whole{0, 0, 800, 600};
    ASSERT_TRUE(WaitForFrame("start", expected.frames[0], whole));

    for (size_t i = 0; i < expected.actions.size(); ++i) {
        const Action& a = expected.actions[i];
        SCOPED_TRACE(a.name);
        Perform(a);
        if (i + 1 == expected.actions.size()) break;  // QUIT: the program ends
        if (!WaitForFrame(a.name, expected.frames[i + 1], whole, a.holdMs)) break;
        if (a.name == "fill on page 1") {
            ASSERT_NO_FATAL_FAILURE(SecondCopyBringsTheFirstToTheFront(id));
        }
    }
    ASSERT_EQ(program_.Wait(15000), 0) << "the program did not end with 0; its output:\n"
                                       << FileText(PathFor("first.log"));

    EXPECT_EQ(WorkingFiles(home_), expected.files) << "the working directory differs from the headless run's";
    if (bPrint_) {
        std::string job = TakePrintedJob();
        EXPECT_NE(job.find("%PDF-"), std::string::npos) << "no job reached the printer";
        EXPECT_NE(job.find("JOB NAME = \"Tintorel: Printing\""), std::string::npos);
        EXPECT_EQ(PrintedPage(job, "real"), PrintedPage(headlessJob, "headless"))
            << "the printed page differs from the headless run's";
    }

    // A second start keeps the colouring: the intro, then by Enter the first
    // page as the first run left it.
    ASSERT_TRUE(StartProgram(program_, "again.log"));
    ASSERT_FALSE(WaitForWindow(kProgramWindow).empty());
    ASSERT_TRUE(WaitForFrame("second start", expected.frames[0], whole));
    Perform(Key("intro Enter", plat::VK_RETURN, 13, "Return"));
    size_t iLastFill = 0;
    while (expected.actions[iLastFill].name != "fill after the clear") ++iLastFill;
    EXPECT_TRUE(WaitForFrame("intro Enter", expected.frames[iLastFill + 1], kPictureArea));
    Perform(Key("q", 'Q', 'q', "q"));
    EXPECT_TRUE(WaitForFrame("q", expected.frames.back(), whole));
    Perform(Key("closing Enter", plat::VK_RETURN, 13, "Return"));
    ASSERT_EQ(program_.Wait(15000), 0);
    EXPECT_EQ(WorkingFiles(home_), expected.files) << "the second run changed the working directory";
}

INSTANTIATE_TEST_SUITE_P(Screens, ChildUse, testing::Values(ScreenSize{800, 600}, ScreenSize{1366, 768}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
