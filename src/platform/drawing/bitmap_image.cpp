#include <new>

#include "platform/drawing/drawing.h"
#include "platform/drawing/load_bitmap.h"
#include "platform/system/resources.h"

namespace plat {

namespace {

long nDecodes = 0;

// Refused rather than tried: a gigabyte of pixels.
constexpr uint64_t kMaxPixels = 1ULL << 28;
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The colour index of pixel x of a stored row of 1, 4 or 8 bits per pixel.
unsigned IndexAt(const uint8_t* row, int x, int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
        default: return row[x];
    }
}

}  // namespace

// Every size and offset is checked against the buffer before it is used, so
// truncated or inconsistent data is refused without reading past the end.
Bitmap* DecodeBitmapImage(const uint8_t* data, size_t size) {
    ++nDecodes;
    if (!data) return nullptr;
    const bool bFileHeader = size >= 2 && data[0] == 'B' && data[1] == 'M';
    const size_t headerAt = bFileHeader ? kFileHeaderSize : 0;
    if (size < headerAt + kInfoHeaderSize) return nullptr;
    const uint8_t* h = data + headerAt;
    const uint32_t headerSize = Read32(h);
    if (headerSize < kInfoHeaderSize || headerSize > size - headerAt) return nullptr;
    const int32_t width = static_cast<int32_t>(Read32(h + 4));
    const int32_t height = static_cast<int32_t>(Read32(h + 8));
    const uint16_t planes = Read16(h + 12);
    const int bitsPerPixel = Read16(h + 14);
    const uint32_t compression = Read32(h + 16);
    const uint32_t colorsUsed = Read32(h + 32);
    if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1 || compression != 0) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) return nullptr;

    // Indexed images have a table of 2^bits entries unless the header says
    // fewer; a 24-bit image may carry an optional table that is skipped.
    const uint64_t maxColors = bitsPerPixel <= 8 ? 1u << bitsPerPixel : 256;
    const uint64_t colors = colorsUsed ? colorsUsed : (bitsPerPixel <= 8 ? maxColors : 0);
    if (colors > maxColors) return nullptr;
    const uint64_t tableAt = headerAt + headerSize;
    const uint64_t tableEnd = tableAt + colors * 4;
    if (tableEnd > size) return nullptr;
    const uint64_t pixelsAt = bFileHeader ? Read32(data + 10) : tableEnd;
    if (pixelsAt < tableEnd || pixelsAt > size) return nullptr;

    const uint64_t rows = height > 0 ? height : -static_cast<int64_t>(height);
    const uint64_t stride = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    if (rows > (size - pixelsAt) / stride || static_cast<uint64_t>(width) * rows > kMaxPixels) return nullptr;

    Pixel palette[256];
    for (uint64_t i = 0; i < 256; ++i) {
        const uint8_t* c = data + tableAt + i * 4;
        palette[i] = i < colors ? MakePixel(c[2], c[1], c[0]) : MakePixel(0, 0, 0);
    }
    Surface pixels;
    try {
        pixels = Surface(width, static_cast<int>(rows));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (uint64_t k = 0; k < rows; ++k) {
        const uint8_t* row = data + pixelsAt + k * stride;
        Pixel* out = pixels.Row(static_cast<int>(height > 0 ? rows - 1 - k : k));
        if (bitsPerPixel == 24) {
            for (int x = 0; x < width; ++x) out[x] = MakePixel(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        } else {
            for (int x = 0; x < width; ++x) out[x] = palette[IndexAt(row, x, bitsPerPixel)];
        }
    }
    return CreateBitmapFromSurface(std::move(pixels), bitsPerPixel);
}

long BitmapDecodeCount() { return nDecodes; }

}  // namespace plat
