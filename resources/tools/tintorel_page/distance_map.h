#pragma once
// How far every pixel of the page lies from the nearest line pixel, and the
// shapes that follow from it: lines made thicker, and the parts of the lines
// that are wider than a line (filled shapes), found by how large a disc fits.

#include <vector>

#include "tools/tintorel_page/page_file.h"

namespace tpage {

// The straight distance from each pixel to the nearest pixel where map holds
// value (0 on such pixels); a large number when there is none.
std::vector<float> DistanceTo(const LineMap& map, uint8_t value);

// Every pixel within radius of a line pixel.
LineMap Thicken(const LineMap& lines, double radius);

// The line pixels that a disc of the given radius, lying wholly on lines,
// covers: the filled parts, without the lines narrower than the disc.
LineMap WideParts(const LineMap& lines, double radius);

// Hollows the parts wider than a disc of radius out to a rim rimWidth wide: a
// filled shape becomes its outline, an area to colour.
void HollowWideParts(LineMap& lines, double radius, double rimWidth);

}  // namespace tpage
