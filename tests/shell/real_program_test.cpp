// The real program on a real X display (a private Xvfb): it comes up as one
// 800 x 600 window titled "Tintorel 5", reacts to keys and clicks, keeps a
// second copy from starting, saves the page on Quit, ends with exit code 0,
// and speaks the language its environment asks for.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "file_text.h"
#include "page/canvas.h"
#include "page/default_colors.h"
#include "platform/window/backend.h"
#include "real_program_fixture.h"
#include "robustness_support.h"
#include "shell_command.h"

namespace fs = std::filesystem;

namespace {

// The colour a click fills with first.
constexpr uint8_t kFirstColour = 29;

class RealProgram : public FreshStartTest {
protected:
    // Starts a copy of the program in the working directory; variables are
    // shell assignments for its environment ("LANG=de_DE.UTF-8").
    bool Start(ChildProcess& p, const std::string& log, const std::string& variables = "") {
        std::vector<std::string> argv = {"/bin/sh", "-c",
                                         "cd '" + work_ + "' && " + variables + " exec '" TINTOREL_PROGRAM "'"};
        return p.Start(argv, Display(), PathFor(log));
    }

    // The intro screen once it is up and drawn: most of the screen no longer
    // the empty black of Xvfb, and the same in two captures a moment apart.
    // An empty image (width 0) when it does not come up.
    ScreenImage LitIntro() {
        ScreenImage last;
        for (int waited = 0; waited < 10000; waited += 100) {
            ScreenImage screen = Capture();
            const bool bLit = screen.width == plat::kScreenWidth && LitPoints(screen) > 2400;
            if (bLit && last.width == screen.width && last.rgb == screen.rgb) return screen;
            last = bLit ? std::move(screen) : ScreenImage{};
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    // The window titled "Tintorel 5" that process pid made, once it is there;
    // "" after timeoutMs.
    std::string WaitForWindowOf(pid_t pid, int timeoutMs) {
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            const std::string id = FindWindow(kProgramWindow);
            if (!id.empty() && RunCommand({"xdotool", "getwindowpid", id}, Display()).out == std::to_string(pid) + "\n")
                return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }

    // Waits until no window titled "Tintorel 5" is left on the display.
    bool WaitForNoWindow(int timeoutMs) {
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (FindWindow(kProgramWindow).empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The intro screen of a copy started so, once it is up, as that copy's own
    // window, with the copy still running (not one that handed over to
    // another); the copy is ended and its window gone. An empty image when any
    // of that fails.
    ScreenImage IntroScreen(const std::string& log, const std::string& variables) {
        ChildProcess copy;
        if (!Start(copy, log, variables)) return {};
        if (WaitForWindowOf(copy.Pid(), 10000).empty()) {
            ADD_FAILURE() << "no window of the copy started for " << log;
            return {};
        }
        ScreenImage intro = LitIntro();
        const bool bRunning = copy.Wait(0) == -1;
        EXPECT_TRUE(bRunning) << "the copy for " << log << " ended while its intro was taken";
        copy.Stop();
        EXPECT_TRUE(WaitForNoWindow(10000)) << "the window of the copy for " << log << " outlived it";
        return bRunning ? intro : ScreenImage{};
    }

    // Of a grid of 4800 points over the screen, how many are not black.
    static int LitPoints(const ScreenImage& screen) {
        int lit = 0;
        for (int y = 0; y < plat::kScreenHeight; y += 10)
            for (int x = 0; x < plat::kScreenWidth; x += 10) lit += screen.At(x, y) != 0;
        return lit;
    }

    // What a copy wrote, to show with a failure.
    std::string LogOf(const std::string& log) { return FileText(PathFor(log)); }
};

TEST_F(RealProgram, RunsAsOneWindowKeepsASecondCopyOutAndEndsWithZero) {
    ChildProcess first;
    ASSERT_TRUE(Start(first, "first.log"));
    std::string id = WaitForWindow(kProgramWindow, 10000);
    ASSERT_FALSE(id.empty()) << "no window titled Tintorel 5";
    const WindowPlace place = PlaceOf(id);
    EXPECT_EQ(place.width, plat::kScreenWidth);
    EXPECT_EQ(place.height, plat::kScreenHeight);
    ScreenImage intro = LitIntro();
    ASSERT_EQ(intro.width, plat::kScreenWidth) << "the intro never came up\n" << LogOf("first.log");

    ChildProcess second;
    ASSERT_TRUE(Start(second, "second.log"));
    EXPECT_EQ(second.Wait(10000), 0) << "a second copy ends at once with code 0\n" << LogOf("second.log");
    EXPECT_EQ(FindWindow(kProgramWindow), id) << "still the one window";

    EXPECT_TRUE(SendAndWaitForNewScreen({"key", "Return"}, 1000, 15000)) << "Enter left the intro screen";

    // A click in the sky fills it with the first colour, up to its farthest
    // point; the page file must then hold the page as the line drawing alone
    // says that fill leaves it.
    const std::vector<uint8_t> mask = robust::LineMask(robust::ReadBytes(work_ + "/kite.tpg"));
    ASSERT_FALSE(mask.empty());
    const robust::PageFill sky{10, 10, kFirstColour};
    const auto [farX, farY] = robust::RegionOf(mask, sky.x, sky.y).back();
    Xdotool({"mousemove", std::to_string(CANVAS_LEFT + sky.x), std::to_string(CANVAS_TOP + sky.y), "click", "1"});
    const DEFAULT_COLOR& c = DefaultColors[kFirstColour];
    const uint32_t shown = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
    bool bFilled = false;
    for (int waited = 0; waited < 15000 && !bFilled; waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bFilled = Capture().At(CANVAS_LEFT + farX, CANVAS_TOP + farY) == shown;
    }
    ASSERT_TRUE(bFilled) << "the click did not fill the sky";

    EXPECT_TRUE(SendAndWaitForNewScreen({"key", "q"}, 1000, 15000)) << "Q brought the closing screen";
    Xdotool({"key", "Return"});
    EXPECT_EQ(first.Wait(15000), 0) << LogOf("first.log");
    EXPECT_TRUE(robust::SavedPixels(robust::ReadBytes(work_ + "/kite.tpg")) == robust::PixelsAfterFills(mask, {sky}))
        << "Quit saved the page with its fill";

    ChildProcess third;
    ASSERT_TRUE(Start(third, "third.log"));
    std::string again = WaitForWindow(kProgramWindow, 10000);
    EXPECT_FALSE(again.empty()) << "a start after the first has ended runs normally";
    if (!again.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SendAndWaitForNewScreen({"key", "Return"}, 1000, 15000);
        SendAndWaitForNewScreen({"key", "q"}, 1000, 15000);
        Xdotool({"key", "Return"});
    }
    EXPECT_EQ(third.Wait(15000), 0) << LogOf("third.log");
}

// Started where there is no display at all (no X server, no Wayland
// compositor), the program says so in one plain line and ends with its own
// status. The session's runtime folder exists, as it does at a login.
TEST(RealProgramWithoutADisplay, SaysSoInOneLineAndEndsWithItsStatus) {
    char templ[] = "/tmp/tintorel-no-display-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string dir = templ;
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ChildProcess program;
    ASSERT_TRUE(program.Start({"/bin/sh", "-c", "cd '" + dir + "' && exec '" TINTOREL_PROGRAM "'"}, "", dir + "/out.log"));
    EXPECT_EQ(program.Wait(15000), 3);
    EXPECT_EQ(FileText(dir + "/out.log"), "tintorel5: there is no display to show the program on.\n");
    fs::remove_all(dir);
}

// The same line in the desktop's language: one plain line, a different one in
// every language, with the same status.
TEST(RealProgramWithoutADisplay, SaysSoInTheDesktopsLanguage) {
    char templ[] = "/tmp/tintorel-no-display-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string dir = templ;
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    std::set<std::string> lines;
    for (const char* locale : {"C", "de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", "nl_NL.UTF-8",
                               "pl_PL.UTF-8", "pt_BR.UTF-8", "sv_SE.UTF-8"}) {
        ChildProcess program;
        ASSERT_TRUE(program.Start({"/bin/sh", "-c",
                                   "cd '" + dir + "' && LC_ALL= LC_MESSAGES= LANGUAGE= LANG=" + locale +
                                       " exec '" TINTOREL_PROGRAM "'"},
                                  "", dir + "/out.log"));
        EXPECT_EQ(program.Wait(15000), 3) << locale;
        const std::string line = FileText(dir + "/out.log");
        EXPECT_EQ(line.rfind("tintorel5: ", 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_TRUE(lines.insert(line).second) << locale << " says what another language says: " << line;
    }
    EXPECT_TRUE(lines.count("tintorel5: there is no display to show the program on.\n"));
    fs::remove_all(dir);
}

// No locale but C is generated on a bare machine: the language comes from the
// variables themselves, and the intro's caption plate is the Polish one.
TEST_F(RealProgram, TakesItsLanguageFromTheEnvironmentWithoutTheLocaleGenerated) {
    ScreenImage english = IntroScreen("english.log", "LC_ALL=C");
    ScreenImage polish = IntroScreen("polish.log", "LC_ALL= LC_MESSAGES= LANGUAGE= LANG=pl_PL.UTF-8");
    ASSERT_EQ(english.width, plat::kScreenWidth) << LogOf("english.log");
    ASSERT_EQ(polish.width, plat::kScreenWidth) << LogOf("polish.log");
    auto Changed = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += english.At(x, y) != polish.At(x, y);
        return n;
    };
    EXPECT_GT(Changed(235, 354, 555, 409), 500) << "the caption plate under the title picture";
    EXPECT_EQ(Changed(230, 134, 562, 346), 0) << "the title picture has no words to translate";
}

}  // namespace

namespace {

// --help in the desktop's language, and --language over it.
TEST(RealProgramHelp, SpeaksTheDesktopsLanguageUnlessTheOptionSaysOtherwise) {
    const std::string dir = testing::TempDir() + "/help_language";
    fs::create_directories(dir);
    auto Help = [&](const std::string& variables, const std::string& options) {
        const std::string out = dir + "/help.txt";
        ShellStatus(variables + " '" TINTOREL_PROGRAM "' " + options + " >'" + out + "' 2>&1", dir);
        return FileText(out);
    };
    const std::string desktop = "LC_ALL= LC_MESSAGES= LANGUAGE= LANG=fr_FR.UTF-8";
    EXPECT_EQ(Help(desktop, "--help").rfind("Utilisation\u00a0: tintorel5", 0), 0u);
    EXPECT_EQ(Help(desktop, "--language en --help").rfind("Usage: tintorel5", 0), 0u);
    EXPECT_EQ(Help("LC_ALL=C", "--language=pl --help").rfind("Użycie: tintorel5", 0), 0u);
}

}  // namespace
