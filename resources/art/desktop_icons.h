#pragma once
// The program's icon for the desktop's icon theme: PNG pictures at the theme's
// standard sizes and one scalable SVG, all from the same vector drawing.

#include <string>

namespace art {

inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes tintorel5-<size>.png for each size and tintorel5.svg into dir.
void WriteDesktopIcons(const std::string& dir);

}  // namespace art
