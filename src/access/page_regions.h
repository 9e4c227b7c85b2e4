#pragma once
// The regions of the page as the fill colours them: each area of pixels
// that are not line, joined through their sides as the fill spreads, with
// the point deepest inside it (farthest from the lines and the page's edges),
// where a click on the region is surest to land.

#include <cstdint>
#include <vector>

#include "platform/drawing/geometry.h"

struct PAGE_REGION {
    plat::Point pt;  // on the page, from its top-left corner
    int nDepth = 0;  // how far pt lies from the nearest line or edge, in whole pixels
    int nPixels = 0;
};

// The regions of an 8-bit page laid out as the canvas is (nWidth x nHeight
// indices, rows bottom-up, index 0 the lines), in the order of their first
// pixel from the top-left, row by row.
std::vector<PAGE_REGION> FindPageRegions(const uint8_t* lpPixels, int nWidth, int nHeight);
