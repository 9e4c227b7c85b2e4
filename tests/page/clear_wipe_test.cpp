// The Clear command: what the wipe leaves, the frames of the growing diamond,
// the messages it hands on, the loop sound, the page-clear flag, and a wipe
// that runs out of queue memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "audio/sound_effects.h"
#include "expected_frames.h"
#include "page/canvas.h"
#include "page/clear_wipe.h"
#include "page/color_table.h"
#include "page/flood_fill.h"
#include "page/point_queue.h"
#include "page_test_support.h"

using namespace page_test;

namespace {

// The wipe marks the pixels it has reached in lpDibClear with 225, line pixels included, so this
// count tells how far it has got, whatever the canvas holds.
int Visited() { return static_cast<int>(std::count(lpDibClear.Get(), lpDibClear.Get() + PAGE_BYTES, 225)); }

class ClearWipeTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // The flag is a global and keeps its value between tests; the frame test looks for its
        // change from 0.
        bLoopSound = 0;
    }
};

// Pins the model the other tests compare against. Each of the first 93 frames ends 6 further along
// x + y: from 330 + 230 = 560 to 560 + 93 * 6 = 1118, which is (659, 459). No point reaches 1124,
// so the last frame just empties the queue.
TEST_F(ClearWipeTest, ExpectedFramesMatchTheDiamondsKnownShape) {
    std::vector<WIPE_FRAME> frames = ExpectedWipeFrames();
    ASSERT_EQ(frames.size(), 94u);
    EXPECT_EQ(frames[0].nPoints, 74);
    EXPECT_EQ(frames[0].last, (plat::Point{330, 236}));
    EXPECT_EQ(frames[92].last, (plat::Point{659, 459}));
    EXPECT_EQ(frames[93].nPoints, 6);
    EXPECT_EQ(frames[93].last, (plat::Point{0, 0}));
    int nPoints = 0;
    for (const WIPE_FRAME& f : frames) nPoints += f.nPoints;
    // 660 * 460 is 303600; the centre is queued without being marked, so a neighbour queues it
    // once more.
    EXPECT_EQ(nPoints, 303601) << "every pixel once, the centre twice";
}

TEST_F(ClearWipeTest, WipeLeavesTheLinesAndTurnsEveryOtherPixelToBackground) {
    std::mt19937 random(9);
    // Zeros scattered over about a third of the page would shut in many pixels if lines stopped
    // the wipe; the fixed seed gives the same page on each run.
    DrawCanvas([&](int, int) { return random() % 3 == 0 ? uint8_t{0} : static_cast<uint8_t>(random()); });
    const std::vector<uint8_t> before = CanvasCopy();
    plat::PostMessage(hWndMain, plat::WM_LBUTTONDOWN, 1, plat::MakeLParam(300, 300));
    plat::PostMessage(hWndMain, plat::WM_CHAR, 'c', 0);
    EXPECT_EQ(OnClear(hWndMain), 0);
    EXPECT_EQ(Count(plat::WM_LBUTTONDOWN) + Count(plat::WM_CHAR), 0) << "input queued before the wipe is dropped";
    for (int i = 0; i < PAGE_BYTES; ++i) ASSERT_EQ(lpDib[i], before[i] == 0 ? 0 : 225) << "byte " << i;
    EXPECT_EQ(Visited(), PAGE_BYTES);
    EXPECT_EQ(bmfhPage.bfReserved1, 1);
    EXPECT_TRUE(plat::IsWindowEnabled(hWndMain));
    ASSERT_FALSE(display_->aCursorKinds.empty());
    EXPECT_EQ(display_->aCursorKinds.front(), plat::CursorImage::Kind::Wait);
    Drain();
    EXPECT_EQ(Count(plat::WM_MOUSEMOVE), 1) << "the cursor is refreshed";
}

// The frames shown are the expected ones, each in a tick of its own, one
// waiting message handled after each, and the loop sound from the first frame
// after 450 ms.
TEST_F(ClearWipeTest, FramesFollowTheGrowingDiamondOnePerTick) {
    // The page is background already, so progress shows only in the mask, not in the canvas.
    DrawCanvas([](int, int) { return uint8_t{225}; });
    const std::vector<WIPE_FRAME> expected = ExpectedWipeFrames();
    struct SHOWN {
        int nVisited;
        uint32_t dwTick;
        int bLoop;
    };
    std::vector<SHOWN> shown;
    // Taken during the present itself, since the mask, the clock and the flag all move on before
    // OnClear returns.
    display_->onPresent = [&](const plat::Surface&) { shown.push_back({Visited(), plat::GetTickCount(), bLoopSound}); };
    std::vector<int> aHandledAt;
    onMessage = [&](uint32_t message, plat::WParam) {
        if (message == plat::WM_USER + 3) aHandledAt.push_back(Visited());
    };
    for (int i = 0; i < 3; ++i) plat::PostMessage(hWndMain, plat::WM_USER + 3, 0, 0);

    OnClear(hWndMain);
    const uint32_t dwDeadline = dwLoopDeadline;
    ASSERT_EQ(shown.size(), expected.size() + 1) << "94 frames and the final draw";
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(shown[i].nVisited, expected[i].nVisited) << "frame " << i;
        if (i > 0) {
            ASSERT_GT(shown[i].dwTick, shown[i - 1].dwTick) << "frame " << i;
        }
    }
    EXPECT_EQ(aHandledAt, (std::vector<int>{expected[0].nVisited, expected[1].nVisited, expected[2].nVisited}))
        << "one message after each frame";

    auto flip = std::find_if(shown.begin(), shown.end(), [](const SHOWN& s) { return s.bLoop; });
    ASSERT_NE(flip, shown.end()) << "a wipe of 94 ticks outlasts 450 ms";
    // Also makes flip - 1 below a valid element.
    ASSERT_NE(flip, shown.begin());
    EXPECT_GT(flip->dwTick, dwDeadline);
    // The two checks bracket the switch: with a deadline of 1000, the first looping frame comes at
    // 1001 or later and the one before it at 1016 or earlier.
    EXPECT_LE((flip - 1)->dwTick, dwDeadline + 16);
}

TEST_F(ClearWipeTest, CleanPageIsNotWipedAgainUntilItHasBeenFilled) {
    DrawCanvas([](int x, int) { return x == 300 ? uint8_t{0} : uint8_t{225}; });
    bmfhPage.bfReserved1 = 1;
    // The 7s here and the 12345 below are marker values: finding them unchanged shows that OnClear
    // returned before it touched the mask or the sound deadline.
    std::memset(lpDibClear, 7, PAGE_BYTES);
    dwLoopDeadline = 12345;
    EXPECT_EQ(OnClear(hWndMain), 0);
    EXPECT_EQ(display_->nPresents, 0) << "no redraw";
    EXPECT_TRUE(display_->aCursorKinds.empty()) << "no wait cursor";
    EXPECT_EQ(dwLoopDeadline, 12345u) << "no sound";
    EXPECT_EQ(std::count(lpDibClear.Get(), lpDibClear.Get() + PAGE_BYTES, 7), PAGE_BYTES);

    iCurColor = 40;
    OnPictureClick(hWndMain, 0, plat::MakeLParam(70 + 10, 70 + 10));
    EXPECT_EQ(bmfhPage.bfReserved1, 0);
    // The fill has presented frames too; from zero, the count is the wipe's 94 frames and its
    // final draw.
    display_->nPresents = 0;
    OnClear(hWndMain);
    EXPECT_EQ(display_->nPresents, 95) << "after a fill, Clear wipes again";
    EXPECT_EQ(std::count(lpDib.Get(), lpDib.Get() + PAGE_BYTES, 40), 0);
    EXPECT_EQ(bmfhPage.bfReserved1, 1);
}

// Lets a request through while the count is 0 and refuses from 1 on, so the wipe starts and then
// runs out partway.
int RefuseSecondBlock(size_t nBlocks) { return nBlocks >= 1; }

TEST_F(ClearWipeTest, WipeWithoutQueueMemoryStopsAndLeavesThePageNotClean) {
    // No pixel starts as 225, so each 225 counted afterwards was wiped.
    DrawCanvas([](int, int) { return uint8_t{50}; });
    SetPointQueueFaultHook(RefuseSecondBlock);
    OnClear(hWndMain);
    int nWiped = static_cast<int>(std::count(lpDib.Get(), lpDib.Get() + PAGE_BYTES, 225));
    EXPECT_GT(nWiped, 0);
    EXPECT_LT(nWiped, PAGE_BYTES);
    EXPECT_EQ(bmfhPage.bfReserved1, 0) << "the next Clear must run again";
    EXPECT_TRUE(plat::IsWindowEnabled(hWndMain));

    // The hook stays set until it is replaced; the checks above are EXPECTs, so a failure there
    // still reaches this line and later tests get their memory.
    SetPointQueueFaultHook(nullptr);
    OnClear(hWndMain);
    // The second wipe has to pass through the pixels already wiped around the centre to reach the
    // rest.
    EXPECT_EQ(std::count(lpDib.Get(), lpDib.Get() + PAGE_BYTES, 225), PAGE_BYTES);
    EXPECT_EQ(bmfhPage.bfReserved1, 1);
}

}  // namespace
