// The two screens as the whole program shows them on the headless display,
// compared with their reference pictures (see golden_frame.h to regenerate).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/settings.h"
#include "golden_frame.h"
#include "png_file.h"
#include "scenario.h"

using namespace plat;

namespace {

TEST(GoldenFrames, IntroAndFirstColouringScreen) {
    Scenario s;
    s.CopyData();
    Surface intro, coloring;
    s.Step([&] {
        intro = s.Display().Frame();
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] {
        coloring = s.Display().Frame();
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);

    EXPECT_TRUE(MatchesGolden(intro, "intro"));
    EXPECT_TRUE(MatchesGolden(coloring, "coloring"));
}

// With undo on, the undo button stands between the page-up arrow and the
// plate, which is drawn shorter; everything outside the stretch of the bottom
// band between the two page arrows is the screen as it is with undo off.
TEST(GoldenFrames, TheColouringScreenWithUndoOn) {
    Settings.bUndo = 1;
    Scenario s;
    s.CopyData();
    Surface coloring;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        coloring = s.Display().Frame();
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    Settings = SETTINGS{};

    EXPECT_TRUE(MatchesGolden(coloring, "coloring_undo"));
    Surface without;
    ASSERT_TRUE(ReadPng(std::string(TINTOREL_SOURCE_DIR) + "/tests/screen/golden/coloring.png", &without));
    ASSERT_EQ(coloring.Width(), without.Width());
    const Rect betweenArrows{320, 543, 480, 588};
    int nChanged = 0, nChangedOutside = 0;
    for (int y = 0; y < coloring.Height(); ++y)
        for (int x = 0; x < coloring.Width(); ++x) {
            if (coloring.At(x, y) == without.At(x, y)) continue;
            ++nChanged;
            if (!betweenArrows.Contains({x, y})) ++nChangedOutside;
        }
    EXPECT_GT(nChanged, 1000) << "the button and the shorter plate show";
    EXPECT_EQ(nChangedOutside, 0);
}

// A frame one pixel off its reference fails, and leaves the frame and a
// difference picture that marks just that pixel.
TEST(GoldenFrames, AMismatchLeavesTheFrameAndItsDifference) {
    if (std::getenv("TINTOREL_UPDATE_GOLDEN")) GTEST_SKIP() << "references are being rewritten";
    Surface reference;
    ASSERT_TRUE(ReadPng(std::string(TINTOREL_SOURCE_DIR) + "/tests/screen/golden/intro.png", &reference));
    Surface frame = reference;
    frame.Set(123, 45, frame.At(123, 45) ^ 0x00FFFFFFu);
    auto result = MatchesGolden(frame, "intro", "mismatch_probe");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("1 pixels differ, the first at (123, 45)"), std::string::npos)
        << result.message();

    const std::string dir = std::string(TINTOREL_BINARY_DIR) + "/tests/screen/";
    Surface actual, diff;
    ASSERT_TRUE(ReadPng(dir + "mismatch_probe.actual.png", &actual));
    ASSERT_TRUE(ReadPng(dir + "mismatch_probe.diff.png", &diff));
    EXPECT_EQ(actual.At(123, 45), frame.At(123, 45));
    EXPECT_EQ(diff.At(123, 45), MakePixel(255, 0, 0));
    EXPECT_NE(diff.At(124, 45), MakePixel(255, 0, 0));
    std::filesystem::remove(dir + "mismatch_probe.actual.png");
    std::filesystem::remove(dir + "mismatch_probe.diff.png");
}

}  // namespace
