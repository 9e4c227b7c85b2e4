// Taking back a slip, through the whole program on the headless display: with
// undo on, Backspace, Ctrl+Z and the undo button put the page back exactly as
// it was saved before each fill or Clear, last first, up to ten steps, shown
// at once and reaching the page file through the idle save; a page move
// forgets them, a click on the button while a fill runs takes nothing back,
// and with undo off the keys change nothing and there is no button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_globals.h"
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
    enum class By { kBackspace, kCtrlZ, kButton };
    // Backspace, Ctrl+Z or a click on the undo button; then the screen at
    // once, and the page file after the idle save, must be kept page number n.
    void TakeBack(By by, size_t n) {
        s_.Step([&, by] {
            if (by == By::kCtrlZ) {
                s_.Display().PressWithControl('Z', 'z');
            } else if (by == By::kButton) {
                s_.Display().Click(kUndoButton);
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
    // The middle of the undo button, from the screen's layout.
    static constexpr Point kUndoButton{343, 565};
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
    TakeBack(By::kBackspace, 3);
    TakeBack(By::kCtrlZ, 2);
    TakeBack(By::kButton, 1);
    TakeBack(By::kCtrlZ, 0);
    TakeBack(By::kBackspace, 0);  // nothing more to take back
    Quit();
    EXPECT_TRUE(ReadBytes(kite_) == kept_[0]) << "Quit saved the page as it came";
}

TEST_F(Undo, ClicksOnTheButtonTakeBackFillsAndAClear) {
    Settings.bUndo = 1;
    s_.Step([&] {
        Window* hButton = GetDlgItem(hWndMain, ID_UNDO);
        ASSERT_NE(hButton, nullptr);
        Rect rc;
        GetWindowRect(hButton, &rc);
        EXPECT_TRUE(rc.Contains(kUndoButton));
    });
    Keep();  // 0
    Fill(kSky);
    Keep();  // 1
    s_.Step([&] { s_.Display().Click(Centre(aCommandButtons[ID_CLEAR - ID_QUIT])); });
    Keep();  // 2: cleared
    Colour(3);
    Fill(second_);
    TakeBack(By::kButton, 2);
    TakeBack(By::kButton, 1);
    TakeBack(By::kButton, 0);
    TakeBack(By::kButton, 0);  // nothing more to take back
    Quit();
}

TEST_F(Undo, AClickOnTheButtonWhileAFillRunsTakesNothingBack) {
    Settings.bUndo = 1;
    Fill(second_);
    Keep();  // 0
    int nPresents = 0;
    s_.Step([&] {
        s_.Display().SetPresentObserver([&](const Surface&) {
            if (nPresents++ == 0) s_.Display().Click(kUndoButton);
        });
        s_.Display().Click({70 + kSky.x, 70 + kSky.y});
    });
    s_.Step([&] { s_.Display().SetPresentObserver(nullptr); });
    Keep();  // 1: the sky's fill stands
    s_.Step([&] {
        EXPECT_GT(nPresents, 2) << "the click came while the fill's frames were shown";
        EXPECT_TRUE(kept_[1] != kept_[0]);
    });
    TakeBack(By::kButton, 0);
    Quit();
}

TEST_F(Undo, KeepsTenStepsAndAPageMoveForgetsThem) {
    Settings.bUndo = 1;
    for (int n = 0; n < 12; ++n) {
        Colour(n);
        Fill(kSky);
        Keep();  // n: after fill n
    }
    for (size_t n = 10; n >= 1; --n) TakeBack(n % 2 == 0 ? By::kCtrlZ : By::kBackspace, n);
    TakeBack(By::kBackspace, 1);  // the oldest two fills are kept no more
    Fill(second_);
    Keep();  // 12
    s_.Step([&] { s_.Display().Press(VK_DOWN); });
    s_.Step([&] { s_.Display().Press(VK_UP); });
    TakeBack(By::kBackspace, 12);
    TakeBack(By::kButton, 12);
    Quit();
}

// The button's place is then the plate's left end and the wood beside it.
TEST_F(Undo, WithTheSettingOffTheKeysChangeNothingAndThereIsNoButton) {
    Fill(kSky);
    Keep();  // 0
    s_.Step([&] { EXPECT_EQ(GetDlgItem(hWndMain, ID_UNDO), nullptr); });
    TakeBack(By::kBackspace, 0);
    TakeBack(By::kCtrlZ, 0);
    TakeBack(By::kButton, 0);
    Quit();
}

}  // namespace
