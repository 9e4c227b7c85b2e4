#pragma once
// Decodes the program's icon and cursor resources (Windows .ico and .cur
// images) into surfaces: the first image of the file, with its AND mask turned
// into transparency (alpha 0). Damaged data gives false, never a read past the
// buffer.

#include <cstddef>
#include <cstdint>

#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"

namespace plat {

// hotSpot: the cursor's hot spot; (0, 0) for an icon.
bool DecodeIconImage(const uint8_t* data, size_t size, Surface& out, Point& hotSpot);

}  // namespace plat
