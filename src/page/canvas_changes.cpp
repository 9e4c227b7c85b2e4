#include "page/canvas_changes.h"

#include <cstring>
#include <vector>

#include "platform/drawing/traced_lines.h"

uint8_t abCanvasChanged[CANVAS_TILE_ROWS][CANVAS_TILE_COLUMNS];

void ForgetCanvasChanges() { std::memset(abCanvasChanged, 0, sizeof abCanvasChanged); }

int DrawCanvasChanges(plat::Window* hWnd) {
    if (!lpDib) return 0;
    // Runs of changed tiles along each row of tiles, grown by what a change
    // reaches, cut to the page.
    static std::vector<plat::Rect> aParts;
    aParts.clear();
    const plat::Rect rcPage{0, 0, PAGE_WIDTH, PAGE_HEIGHT};
    plat::Dc* hdc = plat::GetDC(hWnd);
    // Enlarged, the page's lines are drawn as curves, and the device pixels of
    // a line pixel take their colour from its neighbours: a change reaches
    // that far. At 1:1 a pixel shows its own colour alone.
    const int nReach = plat::ScaleOf(hdc).IsOne() ? 0 : plat::TracedLines::kReach;
    for (int nRow = 0; nRow < CANVAS_TILE_ROWS; ++nRow) {
        uint8_t* const abRow = abCanvasChanged[nRow];
        uint8_t* const abEnd = abRow + CANVAS_TILE_COLUMNS;
        uint8_t* lpTile = abRow;
        while ((lpTile = static_cast<uint8_t*>(std::memchr(lpTile, 1, abEnd - lpTile))) != nullptr) {
            const int nFirst = static_cast<int>(lpTile - abRow);
            while (lpTile < abEnd && *lpTile) *lpTile++ = 0;
            const int nColumn = static_cast<int>(lpTile - abRow);
            const plat::Rect rcPart = plat::Rect{nFirst * CANVAS_TILE - nReach, nRow * CANVAS_TILE - nReach,
                                                 nColumn * CANVAS_TILE + nReach, (nRow + 1) * CANVAS_TILE + nReach}
                                          .Intersect(rcPage);
            if (!rcPart.IsEmpty()) aParts.push_back(rcPart);
        }
    }
    plat::DrawDibParts(hdc, CANVAS_LEFT, CANVAS_TOP, lpDib, &bmiPage, aParts);
    plat::ReleaseDC(hWnd, hdc);
    return 1;
}
