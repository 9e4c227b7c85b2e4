#pragma once
// The canvas: the one page being coloured, held as a page file's header, its
// bitmap description with colour table, and the pixel block of colour indices.
//
// Every page is PAGE_WIDTH x PAGE_HEIGHT (loading refuses any other size), so
// the canvas's size is those constants. Pixel (x, y), counted from the
// top-left of the page, is byte (PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x of
// lpDib: rows are stored bottom-up.

#include <cstdint>

#include "core/gmem.h"
#include "page/page_format.h"
#include "platform/drawing/drawing.h"

// Where the canvas lies on the screen: just inside the frame's band.
inline constexpr int CANVAS_LEFT = 70;
inline constexpr int CANVAS_TOP = 70;
inline constexpr int PRINT_BLOCK_BYTES = (PAGE_HEIGHT + 8) * (PAGE_WIDTH + 8);  // 312,624

extern PAGE_FILE_HEADER bmfhPage;
extern plat::DibInfo bmiPage;
// The three pixel blocks, allocated together at start-up.
extern GMEM_BLOCK lpDib;
extern GMEM_BLOCK lpDibClear;
extern GMEM_BLOCK lpDibPrint;

// Byte offset of page pixel (x, y) in a block laid out like the canvas.
constexpr int PixelOffset(int x, int y) { return (PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x; }

// Allocates the three pixel blocks; 0 when the user gave up at the retry
// prompt, and then none of them is left allocated.
int AllocPageBlocks();
void FreePageBlocks();
