// The owner-drawn buttons of the main window: their tables, their creation
// with the images they keep, and their drawing.

#include "screen/buttons.h"

#include <iterator>

#include "core/app_globals.h"
#include "platform/drawing/load_bitmap.h"
#include "screen/bitmap_helpers.h"

using namespace plat;

// The handle stays null while the button has no window, and DestroyOkButton tests for that.
BUTTON_DEF aOkButton = {nullptr, ID_OK, 344, 420, 96, 46};

BUTTON_DEF aCommandButtons[6] = {
    {nullptr, ID_QUIT, 12, 12, 96, 45},   {nullptr, ID_PRINT, 318, 12, 79, 45}, {nullptr, ID_CLEAR, 403, 12, 79, 45},
    {nullptr, ID_INFO, 692, 12, 96, 45},  {nullptr, ID_UP, 267, 543, 53, 45},   {nullptr, ID_DOWN, 480, 543, 53, 45},
};

// SelectBank finds the button to redraw at index nId - ID_BANK_FIRST, and SelectColor uses
// aColorButtons in the same way, so both tables must stay in unbroken identifier order. The jump
// in x from 267 to 488 leaves room for Print and Clear.
BUTTON_DEF aBankButtons[8] = {
    {nullptr, 2000, 114, 12, 45, 45}, {nullptr, 2001, 165, 12, 45, 45}, {nullptr, 2002, 216, 12, 45, 45},
    {nullptr, 2003, 267, 12, 45, 45}, {nullptr, 2004, 488, 12, 45, 45}, {nullptr, 2005, 539, 12, 45, 45},
    {nullptr, 2006, 590, 12, 45, 45}, {nullptr, 2007, 641, 12, 45, 45},
};

// Down the left band, along the bottom band, up the right band.
BUTTON_DEF aColorButtons[28] = {
    {nullptr, 2008, 12, 84, 45, 45},   {nullptr, 2009, 12, 135, 45, 45},  {nullptr, 2010, 12, 186, 45, 45},
    {nullptr, 2011, 12, 237, 45, 45},  {nullptr, 2012, 12, 288, 45, 45},  {nullptr, 2013, 12, 339, 45, 45},
    {nullptr, 2014, 12, 390, 45, 45},  {nullptr, 2015, 12, 441, 45, 45},  {nullptr, 2016, 12, 492, 45, 45},
    {nullptr, 2017, 12, 543, 45, 45},  {nullptr, 2018, 62, 543, 45, 45},  {nullptr, 2019, 114, 543, 45, 45},
    {nullptr, 2020, 165, 543, 45, 45}, {nullptr, 2021, 216, 543, 45, 45}, {nullptr, 2022, 539, 543, 45, 45},
    {nullptr, 2023, 590, 543, 45, 45}, {nullptr, 2024, 641, 543, 45, 45}, {nullptr, 2025, 692, 543, 45, 45},
    {nullptr, 2026, 743, 543, 45, 45}, {nullptr, 2027, 743, 492, 45, 45}, {nullptr, 2028, 743, 441, 45, 45},
    {nullptr, 2029, 743, 390, 45, 45}, {nullptr, 2030, 743, 339, 45, 45}, {nullptr, 2031, 743, 288, 45, 45},
    {nullptr, 2032, 743, 237, 45, 45}, {nullptr, 2033, 743, 186, 45, 45}, {nullptr, 2034, 743, 135, 45, 45},
    {nullptr, 2035, 743, 84, 45, 45},
};

OwnedBitmap ahbmCommandUp[6];
OwnedBitmap ahbmCommandDown[6];
OwnedBitmap ahbmBank[8];
// Eight banks of 28 images, one bank after another: bank button 2001 covers indexes 28 to 55.
OwnedBitmap ahbmColor[224];

namespace {

constexpr uint32_t kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
// Holds the platform layer to the Windows flag values: 0x40000000 for WS_CHILD, 0x10000000 for
// WS_VISIBLE and 0x0B for BS_OWNERDRAW.
static_assert(kButtonStyle == 0x5000000B);

// Both name lists follow the identifiers from ID_QUIT to ID_DOWN, because OnDrawItem picks the
// image by nId - ID_QUIT.
constexpr const char* kCommandUpNames[6] = {"QuitBtn", "PrintBtn", "ClearBtn", "InfoBtn", "UpBtn", "DownBtn"};
constexpr const char* kCommandDownNames[6] = {"QuitBtnDn", "PrintBtnDn", "ClearBtnDn",
                                              "InfoBtnDn", "UpBtnDn",    "DownBtnDn"};
// Image numbers run on from these without a gap: 91 to 98 for the banks, 101 to 324 for the
// colours.
constexpr int kFirstBankImage = 91;
constexpr int kFirstColorImage = 101;

// Overwrites the handle in the table entry, so a button that still has a window must be destroyed
// first. For a child window the menu argument is its identifier, which comes back as CtlID in
// OnDrawItem.
void CreateButton(BUTTON_DEF& button, Window* hWndParent) {
    button.hWnd = CreateWindowEx(0, "button", "", kButtonStyle, button.x, button.y, button.nWidth, button.nHeight,
                                 hWndParent, button.nId, hInst, nullptr);
}

}  // namespace

int CreateOkButton() {
    CreateButton(aOkButton, hWndMain);
    return 0;
}

void DestroyOkButton() {
    if (!aOkButton.hWnd) return;
    DestroyWindow(aOkButton.hWnd);
    aOkButton.hWnd = nullptr;
}

int CreateControls(Window* hWnd) {
    for (BUTTON_DEF& button : aCommandButtons) CreateButton(button, hWnd);
    for (size_t i = 0; i < std::size(aCommandButtons); ++i) {
        ahbmCommandUp[i].Reset(LoadBitmap(hInst, kCommandUpNames[i]));
        ahbmCommandDown[i].Reset(LoadBitmap(hInst, kCommandDownNames[i]));
    }

    for (BUTTON_DEF& button : aBankButtons) CreateButton(button, hWnd);
    for (int b = 0; b < 8; ++b) ahbmBank[b].Reset(LoadBitmap(hInst, kFirstBankImage + b));

    for (BUTTON_DEF& button : aColorButtons) CreateButton(button, hWnd);
    for (int i = 0; i < 224; ++i) ahbmColor[i].Reset(LoadBitmap(hInst, kFirstColorImage + i));

    Rect rcClient;
    GetClientRect(hWnd, &rcClient);
    InvalidateRect(hWnd, &rcClient, false);
    return 0;
}

// The windows go before the images, so that no button is left to be drawn from a released bitmap.
// The cleared handles let this run again without destroying a window twice.
void DestroyControls() {
    auto destroy = [](auto& buttons) {
        for (BUTTON_DEF& button : buttons) {
            if (button.hWnd) DestroyWindow(button.hWnd);
            button.hWnd = nullptr;
        }
    };
    destroy(aCommandButtons);
    destroy(aBankButtons);
    destroy(aColorButtons);
    auto release = [](auto& bitmaps) {
        for (OwnedBitmap& hbm : bitmaps) hbm.Reset();
    };
    release(ahbmCommandUp);
    release(ahbmCommandDown);
    release(ahbmBank);
    release(ahbmColor);
}

int OnDrawItem(const DrawItem* lpdis) {
    const int nId = static_cast<int>(lpdis->CtlID);
    // Answered before the memory context is made: DrawButtonImage loads and releases the picture
    // itself, so this button has no entry in the image arrays.
    if (nId == ID_OK) return DrawButtonImage(lpdis, "OKButtonDown", "OKButtonUp");

    Dc* hdcMem = CreateCompatibleDC(lpdis->hDC);
    // Bank and colour images hold two looks stacked: released above, selected
    // below, one button height apart.
    const int nSelectedRow = lpdis->rcItem.bottom;
    const bool bFocus = (lpdis->itemState & ODS_FOCUS) != 0;
    int nSourceRow = 0;
    if (nId >= ID_QUIT && nId <= ID_DOWN) {
        const bool bPushed = (lpdis->itemState & ODS_SELECTED) != 0;
        SelectObject(hdcMem, bPushed ? ahbmCommandDown[nId - ID_QUIT] : ahbmCommandUp[nId - ID_QUIT]);
    } else if (nId >= ID_BANK_FIRST && nId <= ID_BANK_LAST) {
        SelectObject(hdcMem, ahbmBank[nId - ID_BANK_FIRST]);
        // The pushed state plays no part here. The look follows the selection or the keyboard
        // focus, so the push and release sent by SelectBank only cause a redraw.
        if (nId == nCurrentBank || bFocus) nSourceRow = nSelectedRow;
    } else if (nId >= ID_COLOR_FIRST && nId <= ID_COLOR_LAST) {
        // With nBankOffset 28, button 2010 shows image 28 + 2010 - 2008 = 30. The last button of
        // the last bank reaches 196 + 27 = 223, the end of the array.
        SelectObject(hdcMem, ahbmColor[nBankOffset + nId - ID_COLOR_FIRST]);
        if (nId == nCurrentColorButton || bFocus) nSourceRow = nSelectedRow;
    }
    // Right and bottom are passed as width and height, which holds because an owner-drawn button's
    // rectangle starts at 0, 0.
    BitBlt(lpdis->hDC, lpdis->rcItem.left, lpdis->rcItem.top, lpdis->rcItem.right, lpdis->rcItem.bottom, hdcMem, 0,
           nSourceRow, SRCCOPY);
    // Only the context goes; the bitmap selected into it still belongs to the image arrays.
    DeleteDC(hdcMem);
    return 1;
}
