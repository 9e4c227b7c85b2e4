/*
 * Turns a bitmap held in memory into a view that points into the caller's bytes, so those must
 * outlive it. ReadBmp checks sizes and palette indices once; Rgb checks nothing and needs x and y
 * inside the image.
 */
#include "bmp_reader.h"

namespace {

uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

}  // namespace

uint32_t BMP_VIEW::Rgb(int x, int y) const {
    // Rows are stored bottom first, so y = 0 reads the last one.
    const uint8_t* row = lpPixels + nStride * static_cast<size_t>(nHeight - 1 - y);
    const uint8_t* bgr = nBits == 8 ? lpColors + 4 * row[x] : row + 3 * x;
    return (bgr[2] << 16) | (bgr[1] << 8) | bgr[0];
}

std::optional<BMP_VIEW> ReadBmp(const uint8_t* lpData, size_t nSize) {
    if (nSize < 54 || lpData[0] != 'B' || lpData[1] != 'M' || Le32(lpData + 2) != nSize || Le32(lpData + 14) != 40)
        return std::nullopt;
    BMP_VIEW v;
    v.nWidth = static_cast<int32_t>(Le32(lpData + 18));
    v.nHeight = static_cast<int32_t>(Le32(lpData + 22));
    v.nBits = Le16(lpData + 28);
    v.dwCompression = Le32(lpData + 30);
    v.dwColors = Le32(lpData + 46);
    // A count of zero means a full table: 256 entries at 8 bits.
    if (v.dwColors == 0 && v.nBits <= 8) v.dwColors = 1u << v.nBits;
    if (Le16(lpData + 26) != 1 || v.nWidth <= 0 || v.nHeight <= 0 || (v.nBits != 8 && v.nBits != 24)) return std::nullopt;
    uint32_t offBits = Le32(lpData + 10);
    // Rows are padded to four bytes: 5 pixels at 24 bits take 15 bytes, stored as 16.
    v.nStride = (static_cast<size_t>(v.nWidth) * v.nBits + 31) / 32 * 4;
    size_t colorBytes = v.nBits == 8 ? 4 * v.dwColors : 0;
    if (offBits < 54 + colorBytes || offBits > nSize || nSize - offBits < v.nStride * v.nHeight) return std::nullopt;
    v.lpColors = lpData + 54;
    v.lpPixels = lpData + offBits;
    // Every index must name an entry of the table.
    if (v.nBits == 8)
        for (int y = 0; y < v.nHeight; ++y)
            for (int x = 0; x < v.nWidth; ++x)
                if (v.lpPixels[v.nStride * y + x] >= v.dwColors) return std::nullopt;
    return v;
}
