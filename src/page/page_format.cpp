/*
 * Checks the head of a page file and builds whole line-drawing files, copying packed structures to
 * and from raw bytes. Decoding fills the caller's structures first and tests them afterwards;
 * encoding lays out head, two colours and rows in one buffer.
 */
#include "page/page_format.h"

#include <cstring>
#include <iterator>

namespace {

bool FitsTheCanvas(const plat::DibHeader& h) {
    // A negative height, the bitmap form for top-down rows, fails here too, so accepted pages are
    // bottom-up.
    if (h.biSize != sizeof(plat::DibHeader) || h.biWidth != PAGE_WIDTH || h.biHeight != PAGE_HEIGHT ||
        h.biCompression != 0)
        return false;
    if (h.biBitCount == 1) return h.biSizeImage == static_cast<uint32_t>(LINE_DRAWING_BYTES);
    return h.biBitCount == 8 && h.biSizeImage == static_cast<uint32_t>(PAGE_BYTES);
}

}  // namespace

bool DecodePageHead(const uint8_t* lpBytes, size_t nBytes, PAGE_FILE_HEADER& header, plat::DibInfo& info) {
    if (nBytes < PAGE_HEAD_BYTES) return false;
    // Both outputs are overwritten before the test, so a false return from here on leaves rejected
    // data in them.
    std::memcpy(&header, lpBytes, sizeof(header));
    std::memcpy(&info, lpBytes + sizeof(header), sizeof(info));
    return header.bfType == PAGE_SIGNATURE && FitsTheCanvas(info.bmiHeader);
}

std::vector<uint8_t> EncodeLineDrawing(const uint8_t* lpLines) {
    // Clear bits are the lines, set bits the paper.
    const plat::DibColor aColors[] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    PAGE_FILE_HEADER header{};
    header.bfType = PAGE_SIGNATURE;
    // 14 + 40 + 8 = 62, which makes the whole file 62 + 38,640 = 38,702 bytes.
    header.bfOffBits = sizeof(header) + sizeof(plat::DibHeader) + sizeof(aColors);
    header.bfSize = header.bfOffBits + LINE_DRAWING_BYTES;
    plat::DibHeader description{};
    description.biSize = sizeof(description);
    description.biWidth = PAGE_WIDTH;
    description.biHeight = PAGE_HEIGHT;
    description.biPlanes = 1;
    description.biBitCount = 1;
    description.biSizeImage = LINE_DRAWING_BYTES;
    description.biXPelsPerMeter = description.biYPelsPerMeter = 2835;  // 72 dots an inch
    description.biClrUsed = std::size(aColors);

    std::vector<uint8_t> aFile(header.bfOffBits, 0);
    std::memcpy(aFile.data(), &header, sizeof(header));
    std::memcpy(aFile.data() + sizeof(header), &description, sizeof(description));
    std::memcpy(aFile.data() + sizeof(header) + sizeof(description), aColors, sizeof(aColors));
    // Filling with 0xFF makes pixels and spare bits paper, so the loop only has to clear lines.
    aFile.resize(header.bfSize, 0xFF);
    uint8_t* lpRows = aFile.data() + header.bfOffBits;
    for (int y = 0; y < PAGE_HEIGHT; ++y) {
        uint8_t* lpRow = lpRows + static_cast<size_t>(PAGE_HEIGHT - 1 - y) * LINE_ROW_BYTES;
        const uint8_t* lpLine = lpLines + static_cast<size_t>(y) * PAGE_WIDTH;
        // Pixel 10 lies in byte 1 under the mask 0x80 >> 2 = 0x20.
        for (int x = 0; x < PAGE_WIDTH; ++x)
            if (lpLine[x]) lpRow[x >> 3] &= ~(0x80 >> (x & 7));
    }
    return aFile;
}
