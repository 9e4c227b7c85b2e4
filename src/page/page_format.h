#pragma once
// The page file's layout, the one description that the program and the page
// maker share. A page file is laid out like a bitmap file with a signature of
// its own: a 14-byte file header, a 40-byte bitmap header and a colour table,
// then the pixels, rows bottom-up. Every number is little-endian, as these
// structures lie in memory, so the head is read and written as it is held.
// A page comes as a one-bit line drawing (what the page maker writes) or as an
// eight-bit page of colour indices (what the program saves).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/drawing/drawing.h"

static_assert(std::endian::native == std::endian::little, "a page's head is read and written as it is held");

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
inline constexpr int PAGE_BYTES = PAGE_WIDTH * PAGE_HEIGHT;  // 303,600
inline constexpr uint16_t PAGE_SIGNATURE = 'T' | ('P' << 8);
// The head as the program reads and saves it: the file header and the bitmap
// description with a whole colour table. A saved page's pixels follow it.
inline constexpr size_t PAGE_HEAD_BYTES = sizeof(PAGE_FILE_HEADER) + sizeof(plat::DibInfo);  // 1,078
// A line drawing's rows are padded to whole 32-bit words.
inline constexpr int LINE_ROW_BYTES = (PAGE_WIDTH + 31) / 32 * 4;  // 84
inline constexpr int LINE_DRAWING_BYTES = LINE_ROW_BYTES * PAGE_HEIGHT;

// Takes the head from the first nBytes of a page file. False when they are
// fewer than PAGE_HEAD_BYTES, do not start with the page's signature, or
// describe a picture that does not fit the canvas: the blocks and the screen
// are made for 660 x 460 pixels, only a 40-byte header in front of the colour
// table can be shown and saved the way the page file lays it out, and the
// image size must be that of the whole picture, so that every pixel of the
// canvas comes from the page.
bool DecodePageHead(const uint8_t* lpBytes, size_t nBytes, PAGE_FILE_HEADER& header, plat::DibInfo& info);

// Whether page pixel (x, y), counted from the top-left, is a line in a line
// drawing's rows: bottom row first, a clear bit a line and a set bit the paper,
// the leftmost pixel in the top bit. The spare bits of a row are never read.
inline bool IsLineInDrawing(const uint8_t* lpRows, int x, int y) {
    const uint8_t* lpRow = lpRows + static_cast<size_t>(PAGE_HEIGHT - 1 - y) * LINE_ROW_BYTES;
    return !((lpRow[x >> 3] >> (7 - (x & 7))) & 1);
}

// A whole one-bit page file of the line drawing lpLines: one byte a pixel,
// top row first, non-zero a line. Its spare bits are paper.
std::vector<uint8_t> EncodeLineDrawing(const uint8_t* lpLines);
