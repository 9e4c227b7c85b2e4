#include "page/canvas_changes.h"

#include <cstring>
#include <vector>

uint8_t abCanvasChanged[CANVAS_TILE_ROWS][CANVAS_TILE_COLUMNS];

void ForgetCanvasChanges() { std::memset(abCanvasChanged, 0, sizeof abCanvasChanged); }

int DrawCanvasChanges(plat::Window* hWnd) {
    if (!lpDib) return 0;
    // Runs of changed tiles along each row of tiles, cut to the page.
    static std::vector<plat::Rect> aParts;
    aParts.clear();
    const plat::Rect rcPage{0, 0, PAGE_WIDTH, PAGE_HEIGHT};
    for (int nRow = 0; nRow < CANVAS_TILE_ROWS; ++nRow) {
        uint8_t* const abRow = abCanvasChanged[nRow];
        uint8_t* const abEnd = abRow + CANVAS_TILE_COLUMNS;
        uint8_t* lpTile = abRow;
        while ((lpTile = static_cast<uint8_t*>(std::memchr(lpTile, 1, abEnd - lpTile))) != nullptr) {
            const int nFirst = static_cast<int>(lpTile - abRow);
            while (lpTile < abEnd && *lpTile) *lpTile++ = 0;
            const int nColumn = static_cast<int>(lpTile - abRow);
            const plat::Rect rcPart = plat::Rect{nFirst * CANVAS_TILE, nRow * CANVAS_TILE, nColumn * CANVAS_TILE,
                                                 (nRow + 1) * CANVAS_TILE}
                                          .Intersect(rcPage);
            if (!rcPart.IsEmpty()) aParts.push_back(rcPart);
        }
    }
    plat::Dc* hdc = plat::GetDC(hWnd);
    plat::DrawDibParts(hdc, CANVAS_LEFT, CANVAS_TOP, lpDib, &bmiPage, aParts);
    plat::ReleaseDC(hWnd, hdc);
    return 1;
}
