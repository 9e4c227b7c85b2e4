#include "page/canvas.h"
#include "platform/window/window.h"
#include "print/print_job.h"
#include "print/print_render.h"

using namespace plat;

namespace {

constexpr int kTile = 20;
constexpr int kTileRows = 20;
constexpr int kTileColumns = 25;
constexpr int kMinScale = 3;
constexpr int kMaxScale = 20;

// A screen-compatible memory context with its own bitmap selected into it.
// The context goes first, with whatever is selected into it (the stock pen
// and brush the frame is drawn with are never deleted), then the bitmap.
struct SURFACE {
    SURFACE(Dc* hdcScreen, int cx, int cy)
        : hbm(CreateCompatibleBitmap(hdcScreen, cx, cy)), hDC(CreateCompatibleDC(hdcScreen)) {
        SelectObject(hDC, hbm);
    }

    OwnedBitmap hbm;
    OwnedDc hDC;
};

}  // namespace

int RenderAlternate(Dc* hDC, int16_t xPage, int16_t yPage) {
    if (!lpDib) return 0;
    constexpr int W = PAGE_WIDTH;
    constexpr int H = PAGE_HEIGHT;
    const int xSize = xPage;
    const int ySize = yPage;
    const bool bTiles = nPrintMode == PRINT_ALTERNATE2;

    int s = 0, nLeft = 0, nTop = 0, nHeight = 0;
    if (bTiles) {
        // The whole-number enlargement that fills about nine tenths of the page height.
        s = (ySize * 9 / 10) / (W + 6);
        if (s > kMaxScale) s = kMaxScale;
        if (s < kMinScale) s = kMinScale;
        nLeft = (xSize - (H + 6) * s) >> 1;
        nTop = (ySize - (W + 6) * s) >> 1;
    } else {
        nHeight = (ySize >> 2) * 3;
        nTop = (ySize - nHeight) >> 1;
    }

    RotateCanvas();

    Dc* hdcScreen = GetDC(nullptr);
    const int cxSurface = H + 40;
    const int cySurface = (W + 140) / 2;
    SURFACE upper(hdcScreen, cxSurface, cySurface);
    SURFACE lower(hdcScreen, cxSurface, cySurface);
    SURFACE upperTile(hdcScreen, cxSurface, cySurface);
    SURFACE lowerTile(hdcScreen, cxSurface, cySurface);
    ReleaseDC(nullptr, hdcScreen);

    // Each half starts as a black rectangle on white, one half of the framed
    // picture in size; the picture then covers all of it but the frame.
    PatBlt(upper.hDC, 0, 0, cxSurface, cySurface, WHITENESS);
    PatBlt(lower.hDC, 0, 0, cxSurface, cySurface, WHITENESS);
    for (Dc* hdc : {upper.hDC.Get(), lower.hDC.Get()}) {
        SelectObject(hdc, GetStockPen(BLACK_PEN));
        SelectObject(hdc, GetStockBrush(BLACK_BRUSH));
    }
    const Point aFrame[4] = {{0, 0}, {H + 5, 0}, {H + 5, (W + 6) / 2 - 1}, {0, (W + 6) / 2 - 1}};
    Polygon(upper.hDC, aFrame, 4);
    Polygon(lower.hDC, aFrame, 4);

    // The work block described with the page's colours: H wide, W high.
    DibInfo bmiTurned = bmiPage;
    bmiTurned.bmiHeader.biWidth = H;
    bmiTurned.bmiHeader.biHeight = W;
    SetDIBitsToDevice(upper.hDC, 3, 3, H, W / 2, 0, W / 2, 0, static_cast<unsigned>(W), lpDibClear, &bmiTurned,
                      DIB_RGB_COLORS);
    SetDIBitsToDevice(lower.hDC, 3, 0, H, W / 2, 0, 0, 0, static_cast<unsigned>(W / 2), lpDibClear, &bmiTurned,
                      DIB_RGB_COLORS);

    if (bTiles) {
        const int nStep = kTile * s;
        for (int k = 0; k < kTileRows; ++k)
            for (int l = 0; l < kTileColumns; ++l) {
                StretchBlt(upperTile.hDC, 0, 0, nStep, nStep, upper.hDC, kTile * l, kTile * k, kTile, kTile, SRCCOPY);
                BitBlt(hDC, nLeft + l * nStep, nTop + k * nStep, nStep, nStep, upperTile.hDC, 0, 0, SRCCOPY);
            }
        // The lower half's tiles land over the white rows below the upper
        // half's frame, so the two halves join without a seam.
        const int nLowerTop = nTop + ((W + 6) / 2) * s;
        for (int k = 0; k < kTileRows; ++k)
            for (int l = 0; l < kTileColumns; ++l) {
                StretchBlt(lowerTile.hDC, 0, 0, nStep, nStep, lower.hDC, kTile * l, kTile * k, kTile, kTile, SRCCOPY);
                BitBlt(hDC, nLeft + l * nStep, nLowerTop + k * nStep, nStep, nStep, lowerTile.hDC, 0, 0, SRCCOPY);
            }
    } else {
        int nWidth = (H + 6) * nHeight / (W + 6);
        int x = (xSize - nWidth) / 2;
        StretchBlt(hDC, x, nTop, nWidth, nHeight / 2, upper.hDC, 0, 0, H + 6, (W + 6) / 2, SRCCOPY);
        StretchBlt(hDC, x, nTop + nHeight / 2, nWidth, nHeight / 2, lower.hDC, 0, 0, H + 6, (W + 6) / 2, SRCCOPY);
    }
    return 1;
}
