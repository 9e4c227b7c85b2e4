#pragma once
// Turns a black-and-white picture (PNG or SVG) into a colouring page: a one-bit
// 660 x 460 page file whose clear bits are the lines and set bits the paper.

#include <cstdint>
#include <string>
#include <vector>

namespace tpage {

inline constexpr int kWidth = 660;
inline constexpr int kHeight = 460;

// One byte per pixel, top row first: 1 for a line pixel, 0 for paper.
using LineMap = std::vector<uint8_t>;

// Renders the picture scaled to fit the page, centred on white paper, and
// splits it into lines (dark) and paper (light). False with a reason when the
// picture cannot be read.
bool RenderPicture(const std::string& path, LineMap& lines, std::string& error);

// Paper areas smaller than minPixels (specks between lines that nearly touch)
// become line: too small to click, they would only look like dirt after a fill.
void FillSpecks(LineMap& lines, int minPixels);

std::vector<uint8_t> EncodePage(const LineMap& lines);
// Reads a one-bit page file back; false when it is not one.
bool DecodePage(const std::vector<uint8_t>& file, LineMap& lines);

// Labels the 4-connected paper areas: label[i] is 0 on lines, else 1..count.
int LabelRegions(const LineMap& lines, std::vector<int>& label);

}  // namespace tpage
