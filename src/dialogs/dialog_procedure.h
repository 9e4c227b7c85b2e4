#pragma once
// The procedure the four dialogs share: it places the dialog, gives it the
// program's colours, lays its pictures on the background, draws its picture
// buttons and carries out its commands, each as the dialog's table says.

#include <span>

#include "platform/window/window.h"

// A picture of the background, at its place in the dialog.
struct DIALOG_PICTURE {
    const char* szName;
    int x;
    int y;
};

// A picture button: its two faces.
struct DIALOG_BUTTON {
    int id;
    const char* szPressed;
    const char* szReleased;
};

// What a command does: an action of the dialog's own (or none), and whether
// it then ends the dialog, with the command's id as the result.
struct DIALOG_COMMAND {
    int id;
    void (*lpAction)(plat::Window* hDlg, int id);
    bool bEnds;
};

struct DIALOG_TABLE {
    int nIndex;  // the dialog table whose items take the bold font, -1 for none
    // While it is open the main window ignores input.
    bool bBusy;
    // Called once the dialog is placed; may be null.
    void (*lpInit)(plat::Window* hDlg);
    std::span<const DIALOG_PICTURE> pictures;  // drawn in this order
    std::span<const DIALOG_BUTTON> buttons;
    std::span<const DIALOG_COMMAND> commands;  // any other command is not the dialog's
};

plat::LResult TableDlgProc(const DIALOG_TABLE& table, plat::Window* hDlg, uint32_t message, plat::WParam wParam,
                           plat::LParam lParam);
