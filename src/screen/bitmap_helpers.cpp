// Bitmaps drawn straight from the resources, loaded for one drawing and
// released before the call returns.

#include "screen/bitmap_helpers.h"

#include "core/app_globals.h"
#include "platform/drawing/load_bitmap.h"

using namespace plat;

namespace {

// Draws the named bitmap whole at (x, y) of hdc, then lets it go again.
void BlitWhole(Dc* hdc, ResName name, int x, int y) {
    Bitmap* hbm = LoadBitmap(hInst, name);
    BitmapInfo bm;
    GetObject(hbm, &bm);
    Dc* hdcMem = CreateCompatibleDC(hdc);
    SelectObject(hdcMem, hbm);
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, hdcMem, 0, 0, SRCCOPY);
    DeleteDC(hdcMem);
    DeleteObject(hbm);
}

}  // namespace

int BlitNamedBitmap(Dc* hdc, ResName name, int x, int y) {
    BlitWhole(hdc, name, x, y);
    return 1;
}

int DrawButtonImage(const DrawItem* lpdis, ResName pressed, ResName released) {
    BlitWhole(lpdis->hDC, (lpdis->itemState & ODS_SELECTED) ? pressed : released, 0, 0);
    return 0;
}

Brush* SetDialogColors(Dc* hdc) {
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, Rgb(0, 0, 0));
    return hbrNull;
}
