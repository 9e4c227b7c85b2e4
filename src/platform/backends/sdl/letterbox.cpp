/*
 * Computes the centred target rectangle once, then maps output positions back through the same
 * scale and origin.
 */
#include "platform/backends/sdl/letterbox.h"

#include <algorithm>

namespace plat {

Letterbox::Letterbox(int frameWidth, int frameHeight, int outputWidth, int outputHeight)
    : frameWidth_(std::max(frameWidth, 1)), frameHeight_(std::max(frameHeight, 1)) {
    const int w = std::max(outputWidth, 1);
    const int h = std::max(outputHeight, 1);
    scale_ = DeviceScale::ToFit(frameWidth_, frameHeight_, w, h);
    const Rect frame = scale_.ToDevice({0, 0, frameWidth_, frameHeight_});
    const int targetW = std::clamp(frame.Width(), 1, w);
    const int targetH = std::clamp(frame.Height(), 1, h);
    // An 800 x 600 frame in 1920 x 1200 has a target 1600 wide, so left is (1920 - 1600) / 2 =
    // 160.
    target_ = Rect::FromSize((w - targetW) / 2, (h - targetH) / 2, targetW, targetH);
}

Point Letterbox::ToFrame(Point output) const {
    // The logical pixel whose device pixels hold the output pixel.
    auto map = [this](int v, int origin, int frameExtent) {
        // With that target, x = 100 lies in the left bar and clamps to 0; x = 1900 gives 870 and
        // clamps to 799.
        return static_cast<int>(std::clamp<long long>(scale_.UnitOf(v - origin), 0, frameExtent - 1));
    };
    return {map(output.x, target_.left, frameWidth_), map(output.y, target_.top, frameHeight_)};
}

}  // namespace plat
