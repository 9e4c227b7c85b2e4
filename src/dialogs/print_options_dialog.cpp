// The Printing-options dialog: three radio buttons over the labels of the
// background picture choose the print method, which OK stores.

#include "dialogs/dialog_procedure.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dialog_tables.h"
#include "platform/window/dialog_manager.h"
#include "print/print_job.h"

using namespace plat;

namespace {

void ShowChoice(Window* hDlg) {
    if (nPrintMode >= PRINT_DEFAULT && nPrintMode <= PRINT_ALTERNATE2)
        CheckRadioButton(hDlg, IDC_PRINT_DEFAULT, IDC_PRINT_ALT2, IDC_PRINT_DEFAULT + nPrintMode);
}

void Choose(Window* hDlg, int id) { CheckRadioButton(hDlg, IDC_PRINT_DEFAULT, IDC_PRINT_ALT2, id); }

// A mode from a hand-edited file checks no button and survives OK unchanged.
void SaveChoice(Window* hDlg, int) {
    for (int iMode = PRINT_DEFAULT; iMode <= PRINT_ALTERNATE2; ++iMode) {
        if (SendDlgItemMessage(hDlg, IDC_PRINT_DEFAULT + iMode, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            nPrintMode = iMode;
            break;
        }
    }
    SavePrintMode();
}

const DIALOG_PICTURE aPictures[] = {{"IntroBackGrd", 0, 0}, {"AboutTextFrame", 18, 20}, {"PrintOptions", 54, 82}};
const DIALOG_BUTTON aButtons[] = {{IDOK, "OKButtonDown", "OKButtonUp"}};
const DIALOG_COMMAND aCommands[] = {{IDC_PRINT_DEFAULT, Choose, false},
                                    {IDC_PRINT_ALT1, Choose, false},
                                    {IDC_PRINT_ALT2, Choose, false},
                                    {IDOK, SaveChoice, true},
                                    {IDCANCEL, nullptr, true}};
const DIALOG_TABLE kPrintOptions = {DLG_PRINTOPT, false, ShowChoice, aPictures, aButtons, aCommands};

}  // namespace

LResult PrintOptDlgProc(Window* hDlg, uint32_t message, WParam wParam, LParam lParam) {
    return TableDlgProc(kPrintOptions, hDlg, message, wParam, lParam);
}
