#pragma once
// The place where an 8-bit picture shown 1:1 in logical units becomes device
// pixels at a scale other than 1: the colouring page's first drawing, its
// changed tiles and every frame of a fill and a wipe all come through here.
// A picture whose lines were traced (the page's, `TracedLines`) shows its
// colours under those lines drawn as smooth curves at device resolution; a
// device pixel then depends on the picture pixels up to `TracedLines::kReach`
// from its own. Any other picture's pixels are enlarged to the device pixels
// their logical units cover.
//
// Plain types only: the picture's indices, row stride, storage order and
// colour table, the part to draw, and the device target with its scale.

#include <cstdint>

#include "platform/drawing/device_scale.h"
#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"

namespace plat {

struct IndexedPicture {
    const uint8_t* bits = nullptr;  // the stored rows, storage row firstStored first
    long long stride = 0;           // bytes from one stored row to the next
    bool bottomUp = false;          // storage row 0 is the bottom row
    int width = 0;
    int height = 0;
    // The storage rows bits holds: [firstStored, endStored).
    long long firstStored = 0;
    long long endStored = 0;
    const Pixel* palette = nullptr;  // 256 opaque pixels
};

struct ScaledTarget {
    Pixel* pixels = nullptr;  // device row 0
    int stride = 0;           // pixels from one device row to the next
    Rect clip;                // the device pixels that may be written
    DeviceScale scale;
    // Picture pixel (i, j) covers device columns [Edge(at.x + i), Edge(at.x +
    // i + 1)) + shift.x and the rows alike.
    Point at;
    Point shift;
};

// Draws part (picture pixels, counted from the top-left corner whatever the
// storage order) of picture into target. Returns the device pixels written.
Rect EnlargeIndexedPicture(const IndexedPicture& picture, const Rect& part, const ScaledTarget& target);

}  // namespace plat
