// The intro screen: a dotted yellow background, the wooden panel with its
// shadow, the title picture and the caption plate.

#include "screen/intro_screen.h"

#include "core/app_globals.h"
#include "platform/drawing/load_bitmap.h"
#include "platform/window/backend.h"
#include "screen/bitmap_helpers.h"
#include "screen/offscreen_buffer.h"

using namespace plat;

namespace {

constexpr int kTile = 8;

// The panel's corner and size; its shadow lies one tile down and to the right.
constexpr int kPanelX = kIntroPanelX;
constexpr int kPanelY = kIntroPanelY;
constexpr int kPanelSize = 360;
constexpr int kPanelRight = kPanelX + kPanelSize;    // 576: the right shadow strip
constexpr int kPanelBottom = kPanelY + kPanelSize;   // 480: the bottom shadow strip

}  // namespace

void DrawIntroScreen(Dc* hdc) {
    OFFSCREEN_BUFFER buffer(hdc, kScreenWidth, kScreenHeight);
    Dc* hdcTile = CreateCompatibleDC(buffer.hdc);

    SelectObject(hdcTile, hbmDotPattern);
    for (int y = 0; y < kScreenHeight; y += kTile)
        for (int x = 0; x < kScreenWidth; x += kTile) BitBlt(buffer.hdc, x, y, kTile, kTile, hdcTile, 0, 0, SRCCOPY);

    // The right strip runs down to the bottom row; the bottom strip stops one
    // tile short of it, so the two meet without overlapping.
    SelectObject(hdcTile, hbmDotPatternShadow);
    for (int y = kPanelY + kTile; y <= kPanelBottom; y += kTile)
        BitBlt(buffer.hdc, kPanelRight, y, kTile, kTile, hdcTile, 0, 0, SRCCOPY);
    for (int x = kPanelX + kTile; x < kPanelRight; x += kTile)
        BitBlt(buffer.hdc, x, kPanelBottom, kTile, kTile, hdcTile, 0, 0, SRCCOPY);

    BlitNamedBitmap(buffer.hdc, "IntroBackGrd", kPanelX, kPanelY);
    DrawIntroLogo(buffer.hdc, kPanelX, kPanelY);
    buffer.Blit(hdc, 0, 0);

    DeleteDC(hdcTile);
}

int DrawIntroLogo(Dc* hdc, int x, int y) {
    Bitmap* hbmLogo = LoadBitmap(hInst, "IntroScr");
    Bitmap* hbmCaption = LoadBitmap(hInst, "CaptionPlate");
    Dc* hdcMem = CreateCompatibleDC(hdc);
    BitmapInfo bm;

    GetObject(hbmLogo, &bm);
    SelectObject(hdcMem, hbmLogo);
    BitBlt(hdc, x + 14, y + 14, bm.bmWidth, bm.bmHeight, hdcMem, 0, 0, SRCCOPY);

    GetObject(hbmCaption, &bm);
    SelectObject(hdcMem, hbmCaption);
    BitBlt(hdc, x + 19, y + 234, bm.bmWidth, bm.bmHeight, hdcMem, 0, 0, SRCCOPY);

    DeleteDC(hdcMem);
    DeleteObject(hbmLogo);
    DeleteObject(hbmCaption);
    return 1;
}
