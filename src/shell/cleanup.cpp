/*
 * Takes down what the main window used, when it is destroyed or when no page can be loaded, then
 * ends the message loop with quit code 0.
 */
#include "access/access.h"
#include "core/app_globals.h"
#include "page/canvas.h"
#include "screen/buttons.h"
#include "shell/startup.h"

namespace {

template <size_t N>
void Release(plat::OwnedBitmap (&ahbm)[N]) {
    for (plat::OwnedBitmap& hbm : ahbm) hbm.Reset();
}

}  // namespace

// The main window's cursor, pictures and pixel blocks go with it.
int CleanUp(plat::Window* hWnd) {
    StopAccess();
    // hcurCurrent moves off the edit cursor before that is released, because WM_SETFOCUS and
    // WM_SETCURSOR pass it to SetCursor.
    if (hcurCurrent == hcurEdit) hcurCurrent = hcurArrow;
    hcurEdit.Reset();
    plat::KillTimer(hWnd, 1);

    hbmTopBottomBorder.Reset();
    hbmLeftRightBorder.Reset();
    hbmDotPattern.Reset();
    hbmDotPatternShadow.Reset();
    hbmTitles.Reset();
    Release(ahbmCommandUp);
    Release(ahbmCommandDown);
    Release(ahbmColor);
    Release(ahbmBank);
    hbmUndoUp.Reset();
    hbmUndoDown.Reset();
    hbmShortPlate.Reset();
    hbmShortTitles.Reset();
    FreePageBlocks();

    RestoreDisplay();
    plat::PostQuitMessage(0);
    return 0;
}
