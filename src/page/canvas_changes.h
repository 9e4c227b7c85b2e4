#pragma once
// The 8 x 8 tiles of the canvas that the fill or the wipe has written since the
// window last showed them. A frame of either converts, composes and shows only
// those: between two frames the fill's front is a ring whose bounding box is
// most of the page.

#include <cstdint>

#include "page/canvas.h"
#include "platform/window/window.h"

inline constexpr int CANVAS_TILE = 8;
inline constexpr int CANVAS_TILE_COLUMNS = (PAGE_WIDTH + CANVAS_TILE - 1) / CANVAS_TILE;
inline constexpr int CANVAS_TILE_ROWS = (PAGE_HEIGHT + CANVAS_TILE - 1) / CANVAS_TILE;

// 1 for a tile of page pixels (column x / 8, row y / 8, y from the top) written since it was last drawn.
extern uint8_t abCanvasChanged[CANVAS_TILE_ROWS][CANVAS_TILE_COLUMNS];

// Page pixel (x, y) of a 660 x 460 page has been written.
inline void MarkCanvasChanged(int x, int y) {
    abCanvasChanged[static_cast<unsigned>(y) / CANVAS_TILE][static_cast<unsigned>(x) / CANVAS_TILE] = 1;
}
// The window shows the canvas as it is now: nothing has changed yet.
void ForgetCanvasChanges();
// Draws the changed tiles of the canvas on the window, as DrawPage would draw
// them, and forgets them. Returns 0 when there is no canvas.
int DrawCanvasChanges(plat::Window* hWnd);
