// Leaving the intro: the first frame on the screen that shows the colouring
// screen shows its 42 buttons too, never the places where they go before
// they have drawn themselves.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/screen_state.h"
#include "page/canvas.h"
#include "scenario.h"
#include "screen/buttons.h"

using namespace plat;

namespace {

// Whether the two frames agree inside r.
bool Same(const Surface& a, const Surface& b, const Rect& r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

TEST(LeavingTheIntro, TheFirstColouringFrameShowsEveryButton) {
    Scenario s;
    s.CopyData();
    std::vector<Surface> frames;
    bool bRecording = false;
    s.Display().SetPresentObserver([&](const Surface& frame) {
        if (bRecording) frames.push_back(frame);
    });
    s.Step([&] {
        bRecording = true;
        s.Display().Press(VK_RETURN, 13);
    });
    Surface settled;
    std::vector<Rect> buttons;
    s.Step([&] {
        bRecording = false;
        ASSERT_EQ(nScreenState, SCREEN_COLORING);
        settled = s.Display().Frame();
        auto Add = [&](const BUTTON_DEF* first, const BUTTON_DEF* last) {
            for (const BUTTON_DEF* b = first; b != last; ++b)
                buttons.push_back(Rect::FromSize(b->x, b->y, b->nWidth, b->nHeight));
        };
        Add(std::begin(aCommandButtons), std::end(aCommandButtons));
        Add(std::begin(aBankButtons), std::end(aBankButtons));
        Add(std::begin(aColorButtons), std::end(aColorButtons));
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);

    ASSERT_EQ(buttons.size(), 42u);
    // The page's picture, as the colouring screen shows it once it has come to rest.
    const Rect page = Rect::FromSize(CANVAS_LEFT, CANVAS_TOP, PAGE_WIDTH, PAGE_HEIGHT);
    size_t first = 0;
    while (first < frames.size() && !Same(frames[first], settled, page)) ++first;
    ASSERT_LT(first, frames.size()) << "no frame showed the page";
    for (const Rect& r : buttons)
        EXPECT_TRUE(Same(frames[first], settled, r))
            << "frame " << first << " of " << frames.size() << ": the button at " << r.left << ", " << r.top
            << " is not drawn yet";
}

}  // namespace
