// The closing screen: a full-screen picture with a Quit button. Only Quit or
// Enter end it; Esc and a close request leave it open.

#include "core/screen_state.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_runner.h"
#include "platform/window/dialog_manager.h"
#include "screen/bitmap_helpers.h"

using namespace plat;

LResult ClosingDlgProc(Window* hDlg, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceDialog(hDlg, DLG_CLOSING, 0);
            bBusy = 1;
            return 1;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LResult>(SetDialogColors(reinterpret_cast<Dc*>(wParam)));
        case WM_ERASEBKGND:
            return BlitNamedBitmap(reinterpret_cast<Dc*>(wParam), "EndingScrn", 0, 0);
        case WM_DRAWITEM:
            return DrawButtonImage(reinterpret_cast<const DrawItem*>(lParam), "QuitBtnDnEnd", "QuitBtnUpEnd");
        case WM_COMMAND:
            if (wParam != IDOK) return 0;
            EndDialog(hDlg, IDOK);
            bBusy = 0;
            return 1;
        default:
            return 0;
    }
}
