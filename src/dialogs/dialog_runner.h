#pragma once
// Dialogs built at run time from the program's tables.

#include "platform/window/window.h"

enum DIALOG_INDEX : int { DLG_INFO = 0, DLG_PRINTOPT = 1, DLG_ABOUT = 2, DLG_CLOSING = 3 };

using DIALOG_PROC = plat::LResult (*)(plat::Window*, uint32_t, plat::WParam, plat::LParam);

void InitDialogTables();
int RunDialog(plat::Window* hwndOwner, int nIndex, DIALOG_PROC lpDialogProc, plat::LParam lInitParam);
void PlaceDialog(plat::Window* hwndDlg, int nIndex, int yOffset);
