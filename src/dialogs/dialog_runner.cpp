/*
 * Opens a dialog from a template built for each call; the dialog's procedure then centres it
 * through PlaceDialog. InitDialogTables must run first, or PlaceDialog finds a null table and sets
 * no fonts.
 */
#include "dialogs/dialog_runner.h"

#include "core/app_globals.h"
#include "core/string_table.h"
#include "dialogs/dialog_template.h"
#include "dialogs/font_set.h"
#include "platform/system/message_catalog.h"
#include "platform/window/backend.h"
#include "platform/window/dialog_manager.h"

using namespace plat;

int RunDialog(Window* hwndOwner, int nIndex, DIALOG_PROC lpDialogProc, LParam lInitParam) {
    DIALOG_TEMPLATE hTemplate = BuildDialogTemplate(nIndex);
    if (!hTemplate) {
        MessageBox(hwndOwner, Translate("Insufficient memory."), LoadText(IDS_PROGRAM_NAME, 1), MB_OK);
        return 0;
    }
    // hTemplate keeps the template alive until the dialog has given its result.
    return DialogBoxIndirectParam(hInst, hTemplate.get(), hwndOwner, lpDialogProc, lInitParam);
}

// A 360 x 360 dialog on the 800 x 600 screen lands at (220, 120), yOffset lower.
void PlaceDialog(Window* hwndDlg, int nIndex, int yOffset) {
    Rect rc;
    GetWindowRect(hwndDlg, &rc);
    int w = rc.Width();
    int h = rc.Height();
    // Integer halving rounds toward zero, also for a dialog larger than the screen.
    MoveWindow(hwndDlg, (kScreenWidth - w) / 2, (kScreenHeight - h) / 2 + yOffset, w, h, false);
    if (nIndex < 0) return;
    Font* hFont = ArialBoldFonts.Handle(FONT_10PT);
    if (!hFont) return;
    for (const DlgItem* lpItem = DlgItemTables[nIndex]; lpItem && lpItem->className; ++lpItem)
        SendDlgItemMessage(hwndDlg, lpItem->id, WM_SETFONT, reinterpret_cast<WParam>(hFont), 0);
}
