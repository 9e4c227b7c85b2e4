/*
 * Packs a line map into the bytes of a one-bit page file and unpacks it again. EncodePage writes a
 * fixed header and then the rows; DecodePage checks the header fields it depends on before it
 * touches the caller's map. Both turn the values round, as a 1 in the map is a clear bit in the
 * file.
 */
#include "tools/tintorel_page/page_file.h"

#include <cstddef>

namespace tpage {

namespace {

// A row is padded to a multiple of 4 bytes: (660 + 31) / 32 * 4 = 84, which leaves 12 spare bits.
// The pixels take 84 * 460 = 38640 bytes, the whole file 38702.
constexpr int kRowBytes = (kWidth + 31) / 32 * 4;
constexpr uint32_t kPixelOffset = 14 + 40 + 8;

// Low byte first, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}

}  // namespace

std::vector<uint8_t> EncodePage(const LineMap& lines) {
    std::vector<uint8_t> out;
    uint32_t imageSize = kRowBytes * kHeight;
    out.push_back('T');
    out.push_back('P');
    Put32(out, kPixelOffset + imageSize);
    Put32(out, 0);  // page-clear flag and the reserved word
    Put32(out, kPixelOffset);
    Put32(out, 40);
    Put32(out, kWidth);
    Put32(out, kHeight);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 2);
    Put32(out, 0);
    Put32(out, 0x000000);  // clear bits: line
    Put32(out, 0xFFFFFF);  // set bits: paper
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int b = 0; b < kRowBytes; ++b) {
            uint8_t bits = 0;
            for (int k = 0; k < 8; ++k) {
                int x = b * 8 + k;
                if (x >= kWidth || !lines[y * kWidth + x]) bits |= 0x80 >> k;
            }
            out.push_back(bits);
        }
    }
    return out;
}

bool DecodePage(const std::vector<uint8_t>& file, LineMap& lines) {
    // The size is tested first, so the header bytes read below, up to 29, exist.
    if (file.size() < kPixelOffset || file[0] != 'T' || file[1] != 'P') return false;
    if (Get32(file, 18) != kWidth || Get32(file, 22) != kHeight || file[28] != 1 || file[29] != 0) return false;
    uint32_t offset = Get32(file, 10);
    if (offset > file.size() || file.size() - offset < static_cast<size_t>(kRowBytes) * kHeight) return false;
    lines.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    for (int row = 0; row < kHeight; ++row) {
        const uint8_t* bits = file.data() + offset + static_cast<size_t>(row) * kRowBytes;
        int y = kHeight - 1 - row;
        // The leftmost pixel is the highest bit: column 10 is in byte 1 under the mask 0x80 >> 2 =
        // 0x20.
        for (int x = 0; x < kWidth; ++x) lines[y * kWidth + x] = (bits[x / 8] & (0x80 >> (x % 8))) ? 0 : 1;
    }
    return true;
}

}  // namespace tpage
