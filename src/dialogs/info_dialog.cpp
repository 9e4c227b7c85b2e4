// The Info dialog: About, Printing Options and Done as three picture buttons.
// The main window ignores input while it is open.

#include "core/screen_state.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dialog_tables.h"
#include "platform/window/dialog_manager.h"
#include "screen/bitmap_helpers.h"

using namespace plat;

// Keeps one piece of shared state, bBusy, set when the dialog opens and cleared when it closes.
// The cases that draw return what their helper returns, while handled commands return 1 and
// unknown messages 0.
LResult InfoDlgProc(Window* hDlg, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceDialog(hDlg, DLG_INFO, 0);
            bBusy = 1;
            return 1;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LResult>(SetDialogColors(reinterpret_cast<Dc*>(wParam)));
        case WM_ERASEBKGND:
            return BlitNamedBitmap(reinterpret_cast<Dc*>(wParam), "IntroBackGrd", 0, 0);
        case WM_DRAWITEM: {
            auto* lpdis = reinterpret_cast<const DrawItem*>(lParam);
            switch (lpdis->CtlID) {
                // The control id picks the pair of pictures, pressed name first; a control with no
                // pair returns 0 undrawn.
                case IDC_ABOUT: return DrawButtonImage(lpdis, "AboutDown", "AboutUp");
                case IDC_PRINTOPT: return DrawButtonImage(lpdis, "PrintOptDown", "PrintOptUp");
                case IDOK: return DrawButtonImage(lpdis, "DoneBtnDown", "DoneBtnUp");
                default: return 0;
            }
        }
        case WM_COMMAND:
            // The whole wParam is compared, so a command with extra bits above the id matches no
            // case.
            switch (wParam) {
                case IDOK:
                case IDCANCEL:
                    EndDialog(hDlg, static_cast<int>(wParam));
                    // Both ways out pass here; a flag left set would keep the main window ignoring
                    // input.
                    bBusy = 0;
                    return 1;
                case IDC_ABOUT:
                    // Info is the owner and is not ended, so bBusy stays set.
                    RunDialog(hDlg, DLG_ABOUT, AboutDlgProc, 0);
                    return 1;
                case IDC_PRINTOPT:
                    RunDialog(hDlg, DLG_PRINTOPT, PrintOptDlgProc, 0);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}
