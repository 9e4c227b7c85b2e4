#pragma once
// The main window's owner-drawn buttons, the command identifiers they send,
// and the colour selection.

#include "platform/drawing/drawing.h"
#include "platform/window/window.h"

enum COMMAND_ID : int {
    ID_QUIT = 1001,
    ID_PRINT = 1002,
    ID_CLEAR = 1003,
    ID_INFO = 1004,
    ID_UP = 1005,
    ID_DOWN = 1006,
    ID_OK = 1007,
    ID_BANK_FIRST = 2000,
    ID_BANK_LAST = 2007,
    ID_COLOR_FIRST = 2008,
    ID_COLOR_LAST = 2035,
};

struct BUTTON_DEF {
    plat::Window* hWnd;
    int nId;
    int x;
    int y;
    int nWidth;
    int nHeight;
};

extern BUTTON_DEF aOkButton;
extern BUTTON_DEF aCommandButtons[6];
extern BUTTON_DEF aBankButtons[8];
extern BUTTON_DEF aColorButtons[28];

// The buttons' pictures, loaded with the buttons.
extern plat::OwnedBitmap ahbmCommandUp[6];
extern plat::OwnedBitmap ahbmCommandDown[6];
extern plat::OwnedBitmap ahbmBank[8];
extern plat::OwnedBitmap ahbmColor[224];

extern int nCurrentBank;
// Index in ahbmColor where the current bank starts, a multiple of 28: bank 2003 gives 84.
extern int nBankOffset;
extern int nCurrentColorButton;

int CreateOkButton();
void DestroyOkButton();
int CreateControls(plat::Window* hWnd);
// Takes the colouring screen's buttons away again, with their pictures.
void DestroyControls();
int OnDrawItem(const plat::DrawItem* lpdis);
int SelectBank(int nId);
int SelectColor(int nId);
