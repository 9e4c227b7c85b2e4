#pragma once
// The one-bit page file the tool writes, in the program's own page format
// (page/page_format.h): 660 x 460, clear bits the lines and set bits the paper,
// rows bottom-up.

#include <cstdint>
#include <vector>

#include "page/page_format.h"

namespace tpage {

inline constexpr int kWidth = PAGE_WIDTH;
inline constexpr int kHeight = PAGE_HEIGHT;

// One byte per pixel, top row first: 1 for a line pixel, 0 for paper.
using LineMap = std::vector<uint8_t>;

std::vector<uint8_t> EncodePage(const LineMap& lines);
// Reads a one-bit page file back as the program would read it; false when it
// is not one.
bool DecodePage(const std::vector<uint8_t>& file, LineMap& lines);

}  // namespace tpage
