#pragma once
// The canvas: the one page being coloured, held as a page file's header, its
// bitmap description with colour table, and the pixel block of colour indices.
//
// Pixel (x, y), counted from the top-left of the page, is byte
// (biHeight - 1 - y) * biWidth + x of lpDib: rows are stored bottom-up.

#include <cstdint>

#include "platform/drawing/drawing.h"

#pragma pack(push, 1)
// The 14-byte header at the start of a page file. bfReserved1 is the
// page-clear flag.
struct PAGE_FILE_HEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(PAGE_FILE_HEADER) == 14);

inline constexpr int PAGE_WIDTH = 660;
inline constexpr int PAGE_HEIGHT = 460;
inline constexpr int PAGE_BYTES = PAGE_WIDTH * PAGE_HEIGHT;              // 303,600
inline constexpr int PRINT_BLOCK_BYTES = (PAGE_HEIGHT + 8) * (PAGE_WIDTH + 8);  // 312,624

extern PAGE_FILE_HEADER bmfhPage;
extern plat::DibInfo bmiPage;
// The three pixel blocks, allocated together at start-up.
extern uint8_t* lpDib;
extern uint8_t* lpDibClear;
extern uint8_t* lpDibPrint;

// Byte offset of page pixel (x, y) in a block laid out like the canvas.
inline int PixelOffset(int x, int y) { return (bmiPage.bmiHeader.biHeight - 1 - y) * bmiPage.bmiHeader.biWidth + x; }

// Allocates the three pixel blocks; 0 when the user gave up at the retry
// prompt, and then none of them is left allocated.
int AllocPageBlocks();
