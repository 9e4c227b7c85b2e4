// The real program on a private Xvfb, in each way of colouring without a
// mouse, played with real key presses and pointer moves (xdotool): the
// child leaves the intro, colours a region, moves to the next page, and
// Quit still ends the program, which has kept the colouring in the page.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "page/canvas.h"
#include "platform/window/backend.h"
#include "real_program_fixture.h"

namespace {

// The colour a fill gives before any other is chosen: bank 2's first.
constexpr uint8_t kFirstColour = 29;

// What the child does: keys (as xdotool names them, one after another), or
// resting the pointer at a point for a while.
struct MOVE {
    std::vector<std::string> keys;
    int x = -1, y = -1;
};
MOVE Keys(std::vector<std::string> keys) { return {std::move(keys)}; }
MOVE RestAt(int x, int y) { return {{}, x, y}; }

struct WAY {
    const char* name;
    std::vector<std::string> options;
    MOVE leaveIntro;
    MOVE colour;
    MOVE quit;  // after Q
};
void PrintTo(const WAY& w, std::ostream* os) { *os << w.name; }

class AccessRealProgram : public FreshStartTest, public testing::WithParamInterface<WAY> {
protected:
    static int Differences(const ScreenImage& a, const ScreenImage& b, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += a.At(x, y) != b.At(x, y);
        return n;
    }
    static int PageDifferences(const ScreenImage& a, const ScreenImage& b) {
        return Differences(a, b, CANVAS_LEFT, CANVAS_TOP, CANVAS_LEFT + PAGE_WIDTH, CANVAS_TOP + PAGE_HEIGHT);
    }
    static int ScreenDifferences(const ScreenImage& a, const ScreenImage& b) {
        return Differences(a, b, 0, 0, plat::kScreenWidth, plat::kScreenHeight);
    }

    // Does move, then waits until the screen has changed in at least nPixels
    // of the picture area (or the whole screen); the screen it ended on.
    ScreenImage Do(const MOVE& move, int nPixels, bool bPictureOnly, int nMostMs = 10000) {
        const ScreenImage before = Capture();
        if (move.x >= 0) {
            Xdotool({"mousemove", std::to_string(move.x), std::to_string(move.y)});
        }
        for (const std::string& key : move.keys) {
            Xdotool({"key", key});
            // As a child's presses come: no two within a switch's bounce.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        ScreenImage now = before;
        for (int waited = 0; waited < nMostMs; waited += 100) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            now = Capture();
            const int n = bPictureOnly ? PageDifferences(before, now) : ScreenDifferences(before, now);
            if (n >= nPixels) break;
        }
        return now;
    }

    std::string LogOf(const std::string& name) {
        std::ifstream in(PathFor(name));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_P(AccessRealProgram, AChildColoursMovesOnAndQuits) {
    if (IsSkipped()) return;
    const WAY& way = GetParam();
    std::string command = "cd '" + work_ + "' && exec '" TINTOREL_PROGRAM "'";
    for (const std::string& option : way.options) command += " " + option;
    ASSERT_TRUE(program_.Start({"/bin/sh", "-c", command}, Display(), PathFor("program.log")));
    ASSERT_FALSE(WaitForIntro().empty()) << "the intro never came\n" << LogOf("program.log");
    const ScreenImage intro = Capture();
    // Let its highlight come on the OK button.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const ScreenImage coloring = Do(way.leaveIntro, 100000, false);
    EXPECT_GT(ScreenDifferences(intro, coloring), 100000) << "the intro was left";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const ScreenImage coloured = Do(way.colour, 1000, true);
    EXPECT_GT(PageDifferences(coloring, coloured), 1000) << "a region was coloured";
    // The fill goes on for a while on a screen without a graphics card, and
    // takes no keys meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const ScreenImage moved = Do(Keys({"Next"}), 20000, true);
    EXPECT_GT(PageDifferences(coloured, moved), 20000) << "Page Down showed the next page";
    Do(Keys({"q"}), 100000, false);
    Do(way.quit, 1, false, 1000);
    EXPECT_EQ(program_.Wait(15000), 0) << "Quit ended the program\n" << LogOf("program.log");

    // The page left has the colour in it.
    std::ifstream in(work_ + "/kite.tpg", std::ios::binary);
    const std::vector<uint8_t> page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(page.size(), static_cast<size_t>(PAGE_BYTES));
    EXPECT_GT(std::count(page.end() - PAGE_BYTES, page.end(), kFirstColour), 100) << "the kite page kept its colouring";
}

// With dwell: the middle of the intro's OK button, and of the kite page's sun.
INSTANTIATE_TEST_SUITE_P(
    Ways, AccessRealProgram,
    testing::Values(
        // The highlight starts on the page's first region: Enter colours it.
        WAY{"Keys", {"--access", "keys"}, Keys({"Return"}), Keys({"Return"}), Keys({"Return"})},
        WAY{"KeysAndAnArrow", {"--access=keys"}, Keys({"space"}), Keys({"Right", "Down", "space"}), Keys({"space"})},
        // One switch: into the regions, into their first row, on its first region.
        // One switch, with time enough on each step for the test's presses:
        // into the regions, into their first row, on its first region.
        WAY{"OneSwitch",
            {"--access", "switch", "--scan", "5"},
            Keys({"space"}),
            Keys({"space", "space", "space"}),
            Keys({"space"})},
        // Two switches: Tab steps (round the four groups, then to the second
        // region of the first row), Enter acts.
        WAY{"TwoSwitches",
            {"--access", "switch", "--scan=5"},
            Keys({"Return"}),
            Keys({"Tab", "Tab", "Tab", "Tab", "Return", "Return", "Tab", "Return"}),
            Keys({"Return"})},
        WAY{"Dwell", {"--access", "dwell", "--dwell", "0.5"}, RestAt(392, 443), RestAt(148, 146), Keys({"Return"})}),
    [](const testing::TestParamInfo<WAY>& info) { return std::string(info.param.name); });

}  // namespace
