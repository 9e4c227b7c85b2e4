// Taking back a slip, through the whole program on the headless display: with
// undo on, Backspace and Ctrl+Z put the page back exactly as it was saved
// before each fill or Clear, last first, up to ten steps, shown at once and
// reaching the page file through the idle save; a page move forgets them, and
// with undo off the keys change nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "page/canvas.h"
#include "page/page_file.h"
#include "robustness_support.h"
#include "scenario.h"
#include "screen/buttons.h"

using namespace plat;
using namespace robust;

namespace {

// The picture area of the screen: the page where the canvas lies.
std::vector<Pixel> PictureOnScreen(const Surface& frame) {
    std::vector<Pixel> out;
    for (int y = CANVAS_TOP; y < CANVAS_TOP + PAGE_HEIGHT; ++y)
        out.insert(out.end(), frame.Row(y) + CANVAS_LEFT, frame.Row(y) + CANVAS_LEFT + PAGE_WIDTH);
    return out;
}

class Undo : public testing::Test {
protected:
    void SetUp() override {
        s_.CopyData();
        kite_ = s_.PathOf("kite.tpg");
        mask_ = LineMask(ReadBytes(kite_));
        ASSERT_FALSE(mask_.empty());
        // A second region: off the lines, away from the sky round the corner.
        const std::vector<uint8_t> sky = PixelsAfterFills(mask_, {{kSky.x, kSky.y, 29}});
        for (int y = PAGE_HEIGHT / 2; y < PAGE_HEIGHT && second_.x < 0; ++y)
            for (int x = PAGE_WIDTH / 2; x < PAGE_WIDTH && second_.x < 0; ++x)
                if (!mask_[CanvasIndex(x, y)] && sky[CanvasIndex(x, y)] != 29 && RegionOf(mask_, x, y).size() > 1)
                    second_ = {x, y};
        ASSERT_GE(second_.x, 0);
        s_.Step([&] { s_.Display().Press(VK_RETURN, 13); });
    }
    void TearDown() override { Settings = SETTINGS{}; }

    void Fill(Point p) {
        s_.Step([&, p] { s_.Display().Click({CANVAS_LEFT + p.x, CANVAS_TOP + p.y}); });
    }
    void Colour(int n) {
        s_.Step([&, n] { s_.Display().Click(Centre(aColorButtons[n])); });
    }
    // The page as the program would save it now, and the screen's picture.
    void Keep() {
        s_.Step([&] {
            const std::string path = s_.PathOf("kept-" + std::to_string(kept_.size()) + ".tpg");
            ASSERT_EQ(SavePage(path.c_str()), 1);
            kept_.push_back(ReadBytes(path));
            shown_.push_back(PictureOnScreen(s_.Display().Frame()));
        });
    }
    // Backspace or Ctrl+Z; then the screen at once, and the page file after
    // the idle save, must be kept page number n.
    void TakeBack(bool bCtrlZ, size_t n) {
        s_.Step([&, bCtrlZ] {
            if (bCtrlZ) {
                s_.Display().PressWithControl('Z', 'z');
            } else {
                s_.Display().Press(VK_BACK, 8);
            }
        });
        s_.Step([&, n] {
            ASSERT_LT(n, kept_.size());
            EXPECT_TRUE(PictureOnScreen(s_.Display().Frame()) == shown_[n]) << "the screen at once, step to " << n;
            s_.Clock().AdvanceMs(3100);
        });
        s_.Step([&, n] { EXPECT_TRUE(ReadBytes(kite_) == kept_[n]) << "the page file, step to " << n; });
    }
    void Quit() {
        s_.Step([&] { s_.Display().Type('q'); });
        s_.Step([&] { s_.Display().Press(VK_RETURN, 13); });
        EXPECT_EQ(s_.Run(), 0);
        EXPECT_EQ(s_.Display().StepsLeft(), 0u);
    }

    static constexpr Point kSky{10, 10};
    Scenario s_;
    std::string kite_;
    std::vector<uint8_t> mask_;
    Point second_{-1, -1};
    std::vector<std::vector<uint8_t>> kept_;
    std::vector<std::vector<Pixel>> shown_;
};

TEST_F(Undo, EachStepBackRestoresThePageAsSavedBeforeIt) {
    Settings.bUndo = 1;
    Keep();  // 0: the page as it came
    Fill(kSky);
    Keep();  // 1
    Colour(7);
    Fill(second_);
    Keep();  // 2
    s_.Step([&] { s_.Display().Type('c'); });
    Keep();  // 3: cleared
    Fill(second_);
    TakeBack(false, 3);
    TakeBack(true, 2);
    TakeBack(false, 1);
    TakeBack(true, 0);
    TakeBack(false, 0);  // nothing more to take back
    Quit();
    EXPECT_TRUE(ReadBytes(kite_) == kept_[0]) << "Quit saved the page as it came";
}

TEST_F(Undo, KeepsTenStepsAndAPageMoveForgetsThem) {
    Settings.bUndo = 1;
    for (int n = 0; n < 12; ++n) {
        Colour(n);
        Fill(kSky);
        Keep();  // n: after fill n
    }
    for (size_t n = 10; n >= 1; --n) TakeBack(n % 2 == 0, n);
    TakeBack(false, 1);  // the oldest two fills are kept no more
    Fill(second_);
    Keep();  // 12
    s_.Step([&] { s_.Display().Press(VK_DOWN); });
    s_.Step([&] { s_.Display().Press(VK_UP); });
    TakeBack(false, 12);
    TakeBack(true, 12);
    Quit();
}

TEST_F(Undo, WithTheSettingOffTheKeysChangeNothing) {
    Fill(kSky);
    Keep();  // 0
    TakeBack(false, 0);
    TakeBack(true, 0);
    Quit();
}

}  // namespace
