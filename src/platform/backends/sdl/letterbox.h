#pragma once
// Where the frame goes in an output of any size: scaled as large as fits with
// its aspect kept, centred, the rest left black. Also maps output positions
// (pointer, touch) back to frame pixels.

#include "platform/drawing/geometry.h"

namespace plat {

class Letterbox {
public:
    Letterbox(int frameWidth, int frameHeight, int outputWidth, int outputHeight);

    // The part of the output the frame covers.
    const Rect& Target() const { return target_; }
    // The frame pixel under an output position; positions in the bars or
    // outside the output clamp to the nearest edge pixel.
    Point ToFrame(Point output) const;

private:
    int frameWidth_;
    int frameHeight_;
    Rect target_;
};

}  // namespace plat
