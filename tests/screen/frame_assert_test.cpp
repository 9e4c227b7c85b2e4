// The frame drawing reports a failed deletion of its frame bitmap with the
// assertion box, and OK lets the program go on.

#include <string>
#include <vector>

#include "core/app_globals.h"
#include "platform/system/faults.h"
#include "screen/frame.h"
#include "screen_fixture.h"

using namespace plat;

namespace {

class FrameAssertTest : public ScreenFixture {};

TEST_F(FrameAssertTest, AFrameBitmapThatCannotBeDeletedRaisesTheAssertionBox) {
    std::vector<MessageBoxRecord> boxes;
    SetMessageBoxObserver([&](const MessageBoxRecord& r) { boxes.push_back(r); });
    // Queued before the drawing because the assertion box holds up DrawBorders until it is
    // answered; Return presses OK.
    display_->AddStep([&] { display_->Press(VK_RETURN, 13); });

    Dc* hdc = CreateCompatibleDC(nullptr);
    Bitmap* hbm = CreateCompatibleBitmap(hdc, 800, 600);
    Bitmap* hbmOld = SelectObject(hdc, hbm);
    // The fault is on only around DrawBorders, so that the test's own DeleteObject below is not
    // made to fail.
    InjectedFaults().failDeleteBitmap = true;
    DrawBorders(hdc);
    InjectedFaults().failDeleteBitmap = false;
    SetMessageBoxObserver(nullptr);
    // The bitmap must be out of the device context before it can be deleted, so the old one goes
    // back first.
    SelectObject(hdc, hbmOld);
    DeleteDC(hdc);
    DeleteObject(hbm);

    ASSERT_EQ(boxes.size(), 2u) << "one box, seen opening and closing";
    EXPECT_EQ(boxes[0].text, "at line 97 in file Drawbrdr: \"DeleteObject ( HBMSave )\": OK to continue.");
    EXPECT_EQ(boxes[0].caption, "ASSERTION FAILURE");
    // The mask keeps the icon bits and drops the button bits.
    EXPECT_EQ(boxes[0].type & 0xF0, MB_ICONERROR);
    EXPECT_EQ(boxes[1].result, IDOK);
    EXPECT_TRUE(IsWindow(hWndMain)) << "OK lets the program carry on";
}

}  // namespace
