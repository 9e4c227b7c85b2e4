/*
 * Turns the first directory entry of an icon or cursor image into a premultiplied surface.
 * DecodeIconImage checks the directory, the entry's byte range, the bitmap header and the combined
 * size of palette, pixels and mask before it reads a pixel. It then fills a local surface row by
 * row and moves it to the caller only at the end, so a false result leaves out and hotSpot as they
 * were.
 */
#include "platform/drawing/icon_image.h"

#include <utility>

namespace plat {

namespace {

uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;

}  // namespace

bool DecodeIconImage(const uint8_t* data, size_t size, Surface& out, Point& hotSpot) {
    if (data == nullptr || size < kDirectorySize + kEntrySize) return false;
    uint32_t type = Le16(data + 2);
    if (Le16(data) != 0 || (type != 1 && type != 2) || Le16(data + 4) == 0) return false;
    const uint8_t* entry = data + kDirectorySize;
    uint32_t bytes = Le32(entry + 8), offset = Le32(entry + 12);
    // The range is tested as bytes > size - offset because offset + bytes could wrap in 32 bits.
    if (offset > size || bytes > size - offset || bytes < kInfoHeaderSize) return false;
    const uint8_t* image = data + offset;
    const uint8_t* end = image + bytes;

    uint32_t headerSize = Le32(image);
    int32_t width = static_cast<int32_t>(Le32(image + 4));
    int32_t doubledHeight = static_cast<int32_t>(Le32(image + 8));
    uint32_t bits = Le16(image + 14);
    uint32_t compression = Le32(image + 16);
    uint32_t colorsUsed = Le32(image + 32);
    // The stored height covers the colour image and the mask.
    int32_t height = doubledHeight / 2;
    if (headerSize < kInfoHeaderSize || headerSize > bytes || width <= 0 || height <= 0 || width > 256 ||
        height > 256 || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;

    // A zero count stands for the full palette, so 4 bits per pixel gives 16 entries.
    uint32_t colors = bits <= 8 ? (colorsUsed ? colorsUsed : 1u << bits) : 0;
    if (colors > 256) return false;
    const uint8_t* palette = image + headerSize;
    // Rows are padded to whole 4-byte words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes.
    size_t rowBytes = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    size_t maskRowBytes = (static_cast<size_t>(width) + 31) / 32 * 4;
    const uint8_t* pixels = palette + colors * 4;
    size_t need = colors * 4 + rowBytes * height + maskRowBytes * height;
    if (static_cast<size_t>(end - palette) < need) return false;
    const uint8_t* mask = pixels + rowBytes * height;

    Surface decoded(width, height, 0);
    for (int32_t row = 0; row < height; ++row) {
        int32_t y = height - 1 - row;  // rows are stored bottom-up
        const uint8_t* src = pixels + rowBytes * row;
        const uint8_t* maskRow = mask + maskRowBytes * row;
        for (int32_t x = 0; x < width; ++x) {
            bool transparent = (maskRow[x / 8] >> (7 - x % 8)) & 1;
            uint32_t b = 0, g = 0, r = 0, a = 255;
            if (bits <= 8) {
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 2 reads byte 1
                // shifted by 4, x = 3 the same byte shifted by 0.
                uint32_t index = (src[x * bits / 8] >> (8 - bits - (x * bits) % 8)) & ((1u << bits) - 1);
                // A short palette can be overrun by an index; looking it up would take pixel bytes
                // for colours.
                if (index >= colors) return false;
                b = palette[index * 4];
                g = palette[index * 4 + 1];
                r = palette[index * 4 + 2];
            } else {
                const uint8_t* p = src + x * (bits / 8);
                b = p[0];
                g = p[1];
                r = p[2];
                if (bits == 32) a = p[3];
            }
            // A monochrome cursor's masked white pixel would invert the screen;
            // a surface has no such mode, so it shows as black instead.
            if (transparent && bits == 1 && (r | g | b)) {
                r = g = b = 0;
                transparent = false;
            }
            // The surface was created with zeros, so a skipped pixel stays fully transparent.
            if (transparent) continue;
            // Surfaces hold premultiplied colour: red 200 at alpha 128 is stored as 100.
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
            decoded.Set(x, y, (a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    out = std::move(decoded);
    hotSpot = type == 2 ? Point{static_cast<int>(Le16(entry + 4)), static_cast<int>(Le16(entry + 6))} : Point{0, 0};
    return true;
}

}  // namespace plat
