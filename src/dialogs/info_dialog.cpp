// The Info dialog: About, Printing Options and Done as three picture buttons.
// The main window ignores input while it is open.

#include "dialogs/dialog_procedure.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dialog_tables.h"

using namespace plat;

namespace {

void RunAbout(Window* hDlg, int) { RunDialog(hDlg, DLG_ABOUT, AboutDlgProc, 0); }
void RunPrintOptions(Window* hDlg, int) { RunDialog(hDlg, DLG_PRINTOPT, PrintOptDlgProc, 0); }

const DIALOG_PICTURE aPictures[] = {{"IntroBackGrd", 0, 0}};
const DIALOG_BUTTON aButtons[] = {
    {IDC_ABOUT, "AboutDown", "AboutUp"}, {IDC_PRINTOPT, "PrintOptDown", "PrintOptUp"}, {IDOK, "DoneBtnDown", "DoneBtnUp"}};
const DIALOG_COMMAND aCommands[] = {
    {IDOK, nullptr, true}, {IDCANCEL, nullptr, true}, {IDC_ABOUT, RunAbout, false}, {IDC_PRINTOPT, RunPrintOptions, false}};
const DIALOG_TABLE kInfo = {DLG_INFO, true, nullptr, aPictures, aButtons, aCommands};

}  // namespace

LResult InfoDlgProc(Window* hDlg, uint32_t message, WParam wParam, LParam lParam) {
    return TableDlgProc(kInfo, hDlg, message, wParam, lParam);
}
