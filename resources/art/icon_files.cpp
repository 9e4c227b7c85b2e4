/*
 * Encodes a 32 x 32 image as an icon or cursor file holding that one image. Both writers build the
 * body first (header, palette, colour rows, mask), because the directory that goes in front must
 * state its length. The colour rows and the mask use the same opacity test, so they agree on which
 * pixels show.
 */
#include "art/icon_files.h"

#include <vector>

#include "common/dib_writer.h"
#include "common/little_endian.h"

namespace art {

using resgen::PutLe16;
using resgen::PutLe32;

namespace {

constexpr int kSize = 32;

// Type 1 is an icon and 2 a cursor.
void PutDirectory(std::vector<uint8_t>& out, int type, int colors, int hotX, int hotY, int bits, uint32_t bytes) {
    PutLe16(out, 0);
    PutLe16(out, type);
    PutLe16(out, 1);
    out.push_back(kSize);
    out.push_back(kSize);
    out.push_back(colors);
    out.push_back(0);
    // An icon gives planes and bit count here, a cursor its hot spot.
    PutLe16(out, type == 1 ? 1 : hotX);
    PutLe16(out, type == 1 ? bits : hotY);
    PutLe32(out, bytes);
    // The image starts after the 6 byte header and the one 16 byte entry, 22 bytes in.
    PutLe32(out, 22);
}

void PutInfoHeader(std::vector<uint8_t>& out, int bits, uint32_t colors) {
    PutLe32(out, 40);
    PutLe32(out, kSize);
    PutLe32(out, kSize * 2);  // the colour image and the mask
    PutLe16(out, 1);
    PutLe16(out, bits);
    PutLe32(out, 0);
    PutLe32(out, 0);
    PutLe32(out, 0);
    PutLe32(out, 0);
    PutLe32(out, colors);
    PutLe32(out, 0);
}

bool Opaque(resgen::Image& image, int x, int y) { return (image.Argb(x, y) >> 24) >= 128; }

// Writes rows bottom up, a set bit meaning transparent, the leftmost pixel in the highest bit: x =
// 10 is bit 0x20 of byte 1. The 4 bytes of a row already meet the format's 32 bit alignment, so no
// padding follows.
void PutMask(std::vector<uint8_t>& out, resgen::Image& image) {
    for (int y = kSize - 1; y >= 0; --y)
        for (int byte = 0; byte < 4; ++byte) {
            uint8_t bits = 0;
            for (int b = 0; b < 8; ++b)
                if (!Opaque(image, byte * 8 + b, y)) bits |= 0x80 >> b;
            out.push_back(bits);
        }
}

// The colour of a pixel without premultiplication.
uint32_t Straight(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 0) return 0;
    uint32_t out = 0;
    // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    for (int s = 16; s >= 0; s -= 8) out |= std::min(255u, (((argb >> s) & 0xFF) * 255 + a / 2) / a) << s;
    return out;
}

}  // namespace

void WriteIcon(const std::string& path, resgen::Image& image) {
    resgen::Image flat(kSize, kSize);
    cairo_t* cr = flat.Cr();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Transparent pixels must be black: where the mask keeps the screen, the colour is
            // XORed onto it, and black changes nothing.
            uint32_t c = Opaque(image, x, y) ? Straight(image.Argb(x, y)) : 0;
            resgen::SetRgb(cr, c);
            cairo_rectangle(cr, x, y, 1, 1);
            cairo_fill(cr);
        }
    resgen::IndexedImage indexed = resgen::Quantize(flat, {0x000000});
    // The header promises 256 entries and the pixels follow directly, so a shorter palette would
    // shift them.
    indexed.palette.resize(256, 0);
    std::vector<uint8_t> body;
    PutInfoHeader(body, 8, 256);
    for (uint32_t c : indexed.palette) PutLe32(body, c & 0xFFFFFF);
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; ++x) body.push_back(indexed.indices[y * kSize + x]);
    PutMask(body, image);
    std::vector<uint8_t> out;
    // A colour count of 0 stands for 256, which does not fit in the byte.
    PutDirectory(out, 1, 0, 0, 0, 8, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    resgen::WriteFileBytes(path, out);
}

void WriteCursor(const std::string& path, resgen::Image& image, int hotX, int hotY) {
    std::vector<uint8_t> body;
    PutInfoHeader(body, 1, 2);
    PutLe32(body, 0x000000);
    PutLe32(body, 0xFFFFFF);
    for (int y = kSize - 1; y >= 0; --y)
        for (int byte = 0; byte < 4; ++byte) {
            uint8_t bits = 0;
            for (int b = 0; b < 8; ++b) {
                int x = byte * 8 + b;
                uint32_t c = Straight(image.Argb(x, y));
                int brightness = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
                // 382 is half of the largest sum, 765: grey 128 sums to 384 and turns white, grey
                // 127 to 381 and stays black.
                if (Opaque(image, x, y) && brightness > 382) bits |= 0x80 >> b;
            }
            body.push_back(bits);
        }
    PutMask(body, image);
    std::vector<uint8_t> out;
    PutDirectory(out, 2, 2, hotX, hotY, 1, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    resgen::WriteFileBytes(path, out);
}

}  // namespace art
