// The closing screen: a full-screen picture with a Quit button. Only Quit or
// Enter end it; Esc and a close request leave it open.

#include "dialogs/dialog_procedure.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_runner.h"

using namespace plat;

namespace {

const DIALOG_PICTURE aPictures[] = {{"EndingScrn", 0, 0}};
const DIALOG_BUTTON aButtons[] = {{IDOK, "QuitBtnDnEnd", "QuitBtnUpEnd"}};
const DIALOG_COMMAND aCommands[] = {{IDOK, nullptr, true}};
const DIALOG_TABLE kClosing = {DLG_CLOSING, true, nullptr, aPictures, aButtons, aCommands};

}  // namespace

LResult ClosingDlgProc(Window* hDlg, uint32_t message, WParam wParam, LParam lParam) {
    return TableDlgProc(kClosing, hDlg, message, wParam, lParam);
}
