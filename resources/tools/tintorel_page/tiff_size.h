#pragma once
// The size a TIFF file gives its first picture, read from its header. The
// image loader refuses a TIFF too large for its arithmetic before it tells its
// size, as if the file were broken; this tells such a picture from a damaged one.

#include <cstdint>
#include <vector>

namespace tpage {

// False when bytes hold no TIFF header with a width and height.
bool ReadTiffSize(const std::vector<uint8_t>& bytes, uint64_t& width, uint64_t& height);

}  // namespace tpage
