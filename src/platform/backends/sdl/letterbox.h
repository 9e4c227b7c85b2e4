#pragma once
// Where the frame goes in an output of any size: the frame's logical units at
// the largest scale that fits, any real number, centred, the rest left black.
// The frame is made at that scale, so it is copied pixel for pixel. Also maps
// output positions (pointer, touch) back to the frame's logical pixels.

#include "platform/drawing/device_scale.h"
#include "platform/drawing/geometry.h"

namespace plat {

class Letterbox {
public:
    // frameWidth x frameHeight: the frame in logical units.
    Letterbox(int frameWidth, int frameHeight, int outputWidth, int outputHeight);

    DeviceScale Scale() const { return scale_; }
    // The part of the output the frame covers, in device pixels.
    const Rect& Target() const { return target_; }
    // The logical frame pixel under an output position; positions in the bars
    // or outside the output clamp to the nearest edge pixel.
    Point ToFrame(Point output) const;

private:
    int frameWidth_;
    int frameHeight_;
    DeviceScale scale_;
    Rect target_;
};

}  // namespace plat
