/*
 * Converts between the tool's byte-per-pixel line map and the one-bit page file, using the
 * program's own page format code for both directions.
 */
#include "tools/tintorel_page/page_file.h"

#include <cstddef>

namespace tpage {

std::vector<uint8_t> EncodePage(const LineMap& lines) { return EncodeLineDrawing(lines.data()); }

bool DecodePage(const std::vector<uint8_t>& file, LineMap& lines) {
    PAGE_FILE_HEADER header;
    plat::DibInfo info;
    if (!DecodePageHead(file.data(), file.size(), header, info) || info.bmiHeader.biBitCount != 1) return false;
    // The offset is checked first, so that the subtraction cannot wrap round.
    if (header.bfOffBits > file.size() || file.size() - header.bfOffBits < static_cast<size_t>(LINE_DRAWING_BYTES))
        return false;
    const uint8_t* rows = file.data() + header.bfOffBits;
    lines.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) lines[y * kWidth + x] = IsLineInDrawing(rows, x, y);
    return true;
}

}  // namespace tpage
