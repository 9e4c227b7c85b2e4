// Golden frames of the four dialogs as the running program shows them.

#include <gtest/gtest.h>

#include "golden_frame.h"
#include "scenario.h"

using namespace plat;

namespace {

// Plays one scripted session through the dialogs and compares the screen with stored pictures at
// four points. A step first captures what the previous step's input opened and then sends the next
// input, so the order of steps is the path through the program. The comparison results are kept in
// strings and judged after Run returns.
const Rect kSmallDialog = Rect::FromSize(220, 120, 360, 360);
const Rect kWholeScreen = Rect::FromSize(0, 0, 800, 600);

TEST(DialogGolden, InfoAboutPrintingOptionsAndTheClosingScreen) {
    Scenario s;
    s.CopyData();
    std::string info, about, options, closing;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] { s.Display().Type('i'); });
    s.Step([&] {
        info = CompareWithGolden(s.Display().Frame(), kSmallDialog, "info");
        s.Display().Click({402, 213});  // About
    });
    s.Step([&] {
        about = CompareWithGolden(s.Display().Frame(), kSmallDialog, "about");
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] { s.Display().Click({402, 279}); });  // Printing Options
    s.Step([&] {
        options = CompareWithGolden(s.Display().Frame(), kSmallDialog, "print_options");
        s.Display().Press(VK_ESCAPE, 27);
    });
    // The Esc before this closed Printing Options; this one closes Info, so that 'q' reaches the
    // main screen.
    s.Step([&] { s.Display().Press(VK_ESCAPE, 27); });
    s.Step([&] { s.Display().Type('q'); });
    s.Step([&] {
        closing = CompareWithGolden(s.Display().Frame(), kWholeScreen, "closing");
        s.Display().Press(VK_RETURN, 13);
    });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(info, "");
    EXPECT_EQ(about, "");
    EXPECT_EQ(options, "");
    EXPECT_EQ(closing, "");
}

}  // namespace
