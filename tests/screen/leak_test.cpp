// Painting either screen, and redrawing the buttons, leaves no device context
// or bitmap behind.

#include <gtest/gtest.h>

#include "screen/buttons.h"
#include "screen_fixture.h"

using namespace plat;

namespace {

// Inherits the window, the fake display and the per-test cleanup unchanged; the name only groups
// the test.
class ScreenLeaks : public ScreenFixture {};

TEST_F(ScreenLeaks, AThousandPaintsOfEachScreenLeaveTheObjectCountsAsTheyWere) {
    ShowIntro();
    // Counted after the first paint, so the window and button are already in the baseline.
    ObjectCounts before = LiveObjects();
    for (int i = 0; i < 1000; ++i) PaintAs(Paint::Intro);
    EXPECT_EQ(LiveObjects(), before) << "intro";

    DestroyOkButton();
    ShowColoring();
    before = LiveObjects();
    // Title rows run 0 to 50 and then wrap, so row 50 is followed by row 0.
    for (int i = 0; i < 1000; ++i) PaintAs(Paint::Coloring, i % 51);
    EXPECT_EQ(LiveObjects(), before) << "colouring";

    // Fifty rounds reach all 8 bank ids and all 28 colour ids; the baseline is still the one taken
    // before the colouring paints.
    for (int i = 0; i < 50; ++i) {
        SelectBank(ID_BANK_FIRST + i % 8);
        SelectColor(ID_COLOR_FIRST + i % 28);
    }
    EXPECT_EQ(LiveObjects(), before) << "button redraws";
}

}  // namespace
