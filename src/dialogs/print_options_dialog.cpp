// The Printing-options dialog: three radio buttons over the labels of the
// background picture choose the print method, which OK stores.

#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dialog_tables.h"
#include "platform/window/dialog_manager.h"
#include "print/print_job.h"
#include "screen/bitmap_helpers.h"

using namespace plat;

namespace {

// A mode from a hand-edited file checks no button and survives OK unchanged.
void SaveChoice(Window* hDlg) {
    // Button ids follow the order of the modes: mode m belongs to button IDC_PRINT_DEFAULT + m, so
    // the two sets of constants must change together. The first checked button wins.
    for (int iMode = PRINT_DEFAULT; iMode <= PRINT_ALTERNATE2; ++iMode) {
        if (SendDlgItemMessage(hDlg, IDC_PRINT_DEFAULT + iMode, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            nPrintMode = iMode;
            break;
        }
    }
    // Runs even when no button was checked, writing nPrintMode as it stands.
    SavePrintMode();
}

}  // namespace

// The choice lives only in the radio buttons until OK: clicks move the mark, SaveChoice reads it
// back into nPrintMode, and Cancel ends the dialog without touching the mode.
LResult PrintOptDlgProc(Window* hDlg, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceDialog(hDlg, DLG_PRINTOPT, 0);
            // A mode outside the range would give an id beyond the three buttons, so none is
            // checked.
            if (nPrintMode >= PRINT_DEFAULT && nPrintMode <= PRINT_ALTERNATE2)
                CheckRadioButton(hDlg, IDC_PRINT_DEFAULT, IDC_PRINT_ALT2, IDC_PRINT_DEFAULT + nPrintMode);
            return 1;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LResult>(SetDialogColors(reinterpret_cast<Dc*>(wParam)));
        case WM_ERASEBKGND: {
            auto* hdc = reinterpret_cast<Dc*>(wParam);
            // Drawn back to front: the frame covers the background, and the labels go on last.
            BlitNamedBitmap(hdc, "IntroBackGrd", 0, 0);
            BlitNamedBitmap(hdc, "AboutTextFrame", 18, 20);
            return BlitNamedBitmap(hdc, "PrintOptions", 54, 82);
        }
        case WM_DRAWITEM:
            if (reinterpret_cast<const DrawItem*>(lParam)->CtlID != IDOK) return 0;
            return DrawButtonImage(reinterpret_cast<const DrawItem*>(lParam), "OKButtonDown", "OKButtonUp");
        case WM_COMMAND:
            switch (wParam) {
                case IDC_PRINT_DEFAULT:
                case IDC_PRINT_ALT1:
                case IDC_PRINT_ALT2:
                    // Checks the clicked button and clears the others in the id range.
                    CheckRadioButton(hDlg, IDC_PRINT_DEFAULT, IDC_PRINT_ALT2, static_cast<int>(wParam));
                    return 1;
                case IDOK:
                    // Must come before EndDialog, because it asks the dialog's own buttons for
                    // their state.
                    SaveChoice(hDlg);
                    EndDialog(hDlg, IDOK);
                    return 1;
                case IDCANCEL:
                    EndDialog(hDlg, IDCANCEL);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}
