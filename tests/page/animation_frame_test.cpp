// The frames of the fill and the wipe reach the screen each in a tick of its
// own, before the wait for the next tick, also when a waiting message keeps
// the queue from ever being found empty.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "expected_frames.h"
#include "page/canvas.h"
#include "page/clear_wipe.h"
#include "page/color_table.h"
#include "page/flood_fill.h"
#include "page_test_support.h"

using namespace page_test;

namespace {

struct ANIMATION {
    const char* szName;  // also the test's name
    size_t (*presents)();  // frames and the final draw, by the animation's rule
    std::function<void()> run;
};

void PrintTo(const ANIMATION& a, std::ostream* os) { *os << a.szName; }

class AnimationFrameTest : public PageFixture, public testing::WithParamInterface<ANIMATION> {};

TEST_P(AnimationFrameTest, EveryFrameIsPresentedBeforeTheNextTickWhileMessagesKeepComing) {
    // One region, the whole page.
    DrawCanvas([](int, int) { return uint8_t{50}; });
    // A message that posts itself again each time it is handled.
    onMessage = [](uint32_t message, plat::WParam) {
        if (message == plat::WM_USER + 7) plat::PostMessage(hWndMain, plat::WM_USER + 7, 0, 0);
    };
    plat::PostMessage(hWndMain, plat::WM_USER + 7, 0, 0);
    struct SHOWN {
        uint32_t dwTick;
        uint64_t nPicture;
    };
    std::vector<SHOWN> shown;
    display_->onPresent = [&](const plat::Surface& frame) {
        shown.push_back({plat::GetTickCount(), PictureHash(frame, kPictureArea)});
    };
    GetParam().run();
    onMessage = nullptr;

    ASSERT_EQ(shown.size(), GetParam().presents());
    // The final draw follows the last frame at once; every frame before it
    // is a new picture in a tick of its own.
    for (size_t i = 1; i + 1 < shown.size(); ++i) {
        ASSERT_GT(shown[i].dwTick, shown[i - 1].dwTick) << "frame " << i;
        ASSERT_NE(shown[i].nPicture, shown[i - 1].nPicture) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(FillAndWipe, AnimationFrameTest,
                         testing::Values(ANIMATION{"WholePageFill", [] { return FillPresents(PAGE_BYTES); },
                                                   [] {
                                                       iCurColor = 77;
                                                       OnPictureClick(hWndMain, 0, plat::MakeLParam(70 + 330, 70 + 230));
                                                   }},
                                         ANIMATION{"Wipe", [] { return ExpectedWipeFrames().size() + 1; },
                                                   [] { OnClear(hWndMain); }}),
                         [](const testing::TestParamInfo<ANIMATION>& info) { return std::string(info.param.szName); });

}  // namespace
