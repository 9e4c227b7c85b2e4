/*
 * Answers each message by looking it up in the caller's table, so the dialogs differ only in their
 * rows. The table is read again for every message and must outlive the dialog. For a busy table
 * the global bBusy goes up at WM_INITDIALOG and comes down only after a command that ends the
 * dialog.
 */
#include "dialogs/dialog_procedure.h"

#include "core/screen_state.h"
#include "dialogs/dialog_runner.h"
#include "platform/window/dialog_manager.h"
#include "screen/bitmap_helpers.h"

using namespace plat;

LResult TableDlgProc(const DIALOG_TABLE& table, Window* hDlg, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceDialog(hDlg, table.nIndex, 0);
            if (table.bBusy) bBusy = 1;
            // Runs after PlaceDialog, so fonts set here replace the bold one.
            if (table.lpInit) table.lpInit(hDlg);
            return 1;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LResult>(SetDialogColors(reinterpret_cast<Dc*>(wParam)));
        case WM_ERASEBKGND: {
            int nResult = 0;
            for (const DIALOG_PICTURE& picture : table.pictures)
                nResult = BlitNamedBitmap(reinterpret_cast<Dc*>(wParam), picture.szName, picture.x, picture.y);
            return nResult;
        }
        case WM_DRAWITEM: {
            auto* lpdis = reinterpret_cast<const DrawItem*>(lParam);
            for (const DIALOG_BUTTON& button : table.buttons)
                if (button.id == static_cast<int>(lpdis->CtlID))
                    return DrawButtonImage(lpdis, button.szPressed, button.szReleased);
            return 0;
        }
        case WM_COMMAND:
            for (const DIALOG_COMMAND& command : table.commands) {
                // A command without a row, such as IDCANCEL in the closing dialog, reaches the
                // last return 0 and ends nothing.
                if (static_cast<WParam>(command.id) != wParam) continue;
                if (command.lpAction) command.lpAction(hDlg, command.id);
                if (command.bEnds) {
                    EndDialog(hDlg, command.id);
                    if (table.bBusy) bBusy = 0;
                }
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}
