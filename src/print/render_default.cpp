#include <cstring>

#include "page/canvas.h"
#include "print/print_render.h"

using namespace plat;

int RenderDefault(Dc* hDC, int16_t xPage, int16_t yPage) {
    if (!lpDib) return 0;
    constexpr int W = PAGE_WIDTH;
    constexpr int H = PAGE_HEIGHT;
    const int x = xPage;
    const int y = yPage;
    // Three quarters of the page height, taken as three times a quarter.
    int nHeight = (y >> 2) * 3;
    int nTop = (y - nHeight) >> 1;

    RotateCanvas();
    // The turned picture goes 4 pixels in from every edge of the print block,
    // whose border stays index 0: the black frame.
    for (int j = 0; j < W; ++j) std::memcpy(lpDibPrint + (j + 4) * (H + 8) + 4, lpDibClear + j * H, static_cast<size_t>(H));

    DibInfo bmiPrint = bmiPage;
    bmiPrint.bmiHeader.biWidth = H + 8;
    bmiPrint.bmiHeader.biHeight = W + 8;
    bmiPrint.bmiHeader.biSizeImage = 0;
    int nWidth = (H + 8) * nHeight / (W + 8);
    StretchDIBits(hDC, (x - nWidth) / 2, nTop, nWidth, nHeight, 0, 0, H + 8, W + 8, lpDibPrint, &bmiPrint, DIB_RGB_COLORS,
                  SRCCOPY);
    return 1;
}
