// The P key in the running program on the headless display: the print dialog
// over the colouring screen, the page that reaches the printer, and the
// program as it was afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/screen_state.h"
#include "page/canvas.h"
#include "platform/print/print_system.h"
#include "print/print_job.h"
#include "print_test_support.h"
#include "scenario.h"

using namespace plat;

namespace {

TEST(PrintScenario, PPrintsTheCurrentPageTurnedAndFramedAndTheProgramGoesOn) {
    Scenario s;
    s.CopyData();
    FakePrintSystem system;
    SetPrintSystem(&system);
    PlacementCheck check;
    long nColoured = 0;
    bool busyAfter = true, enabledAfter = false;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    // Colour the region around the middle of the picture, then print.
    s.Step([&] { s.Display().Click({70 + 200, 70 + 300}); });
    s.Step([&] { s.Display().Type('p'); });
    // The dialog is up over the colouring screen: Print.
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        busyAfter = bBusy != 0;
        enabledAfter = IsWindowEnabled(hWndMain);
        // Mode 0 on 2400 x 3150: 1654 x 2361 at (373, 394).
        check = CheckPlacement(system.log.page, FramedPicture(4), 0, 668, 373, 394, 1654, 2361);
        const Surface& page = system.log.page;
        for (int y = 0; y < page.Height(); y += 3)
            for (int x = 0; x < page.Width(); x += 3) {
                Pixel p = page.At(x, y) & 0xFFFFFF;
                if (p != 0 && p != 0xFFFFFF) ++nColoured;
            }
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    SetPrintSystem(nullptr);

    EXPECT_EQ(system.opened, (std::vector<std::string>{"Kitchen"}));
    EXPECT_EQ(system.log.steps, (std::vector<std::string>{"StartDocument", "StartPage", "EndPage", "EndDocument"}));
    EXPECT_EQ(system.log.documentName, "Tintorel: Printing");
    EXPECT_FALSE(busyAfter);
    EXPECT_TRUE(enabledAfter);
    EXPECT_GT(nColoured, 1000) << "the coloured region did not print";
    EXPECT_GT(check.samples, 300000);
    EXPECT_EQ(check.mismatches, 0) << check.firstMismatch;
}

}  // namespace
