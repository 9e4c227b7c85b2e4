#pragma once
// Reads the Windows bitmap images of the resource pack for the tests: header
// fields, and the colour of any pixel.

#include <cstddef>
#include <cstdint>
#include <optional>

struct BMP_VIEW {
    int nWidth = 0;
    int nHeight = 0;
    int nBits = 0;
    uint32_t dwCompression = 0;
    uint32_t dwColors = 0;  // entries in the colour table
    const uint8_t* lpColors = nullptr;
    const uint8_t* lpPixels = nullptr;
    size_t nStride = 0;

    // 0xRRGGBB of the pixel at (x, y), y from the top.
    uint32_t Rgb(int x, int y) const;
};

// Checks the file header and the info header against the data's size; empty
// when anything is inconsistent.
std::optional<BMP_VIEW> ReadBmp(const uint8_t* lpData, size_t nSize);
