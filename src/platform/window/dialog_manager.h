#pragma once
// Modal dialogs from in-memory templates.
//
// The dialog is a top-level window of its own class whose procedure hands
// every message first to the program's dialog procedure. A procedure that
// returns 0 leaves the message to the dialog manager's defaults; any other
// value is the message's result (a brush for WM_CTLCOLORDLG and
// WM_CTLCOLORSTATIC, 1 for a handled WM_ERASEBKGND).
//
// Layout uses the system font's dialog base units, 8 x 16: a horizontal dialog
// unit is bx / 4 pixels, a vertical one by / 8. The template's x and y are
// taken relative to the owner's client area. A template with DS_SETFONT is
// read, but the dialog is laid out and drawn with the system font all the
// same; its procedure gives controls their fonts with WM_SETFONT.
//
// While the dialog runs, its owner is disabled and a nested message loop
// dispatches every window's messages. The loop turns keys into commands:
// Enter sends WM_COMMAND IDOK, Esc WM_COMMAND IDCANCEL, and Alt with a letter
// clicks the control whose text marks that letter with '&'. A close request
// (WM_CLOSE) becomes WM_COMMAND IDCANCEL too, so a dialog that ignores
// IDCANCEL stays open.

#include <cstdint>

#include "platform/window/window.h"

namespace plat {

// Runs the dialog; returns the value given to EndDialog, or -1 when the
// dialog or one of its controls cannot be created. initParam reaches the
// procedure as the lParam of WM_INITDIALOG.
int DialogBoxIndirectParam(Instance* instance, const uint8_t* lpTemplate, Window* owner, WindowProc dialogProc,
                           LParam initParam);
bool EndDialog(Window* dialog, int result);
// Horizontal base units in the low word, vertical in the high word.
long GetDialogBaseUnits();
// Checks button check and clears the other buttons with ids first..last.
bool CheckRadioButton(Window* dialog, int first, int last, int check);

}  // namespace plat
