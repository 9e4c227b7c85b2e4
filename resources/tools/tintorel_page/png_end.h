#pragma once
// Whether a PNG file holds its end. Fed piece by piece, the image loader hands
// back a PNG cut short as if it were whole, the rows it never read left blank;
// a whole PNG's chunks run on to its closing IEND chunk.

#include <cstdint>
#include <vector>

namespace tpage {

bool HasPngEnd(const std::vector<uint8_t>& bytes);

}  // namespace tpage
