#include "platform/backends/sdl/letterbox.h"

#include <algorithm>

namespace plat {

Letterbox::Letterbox(int frameWidth, int frameHeight, int outputWidth, int outputHeight)
    : frameWidth_(std::max(frameWidth, 1)), frameHeight_(std::max(frameHeight, 1)) {
    int w = std::max(outputWidth, 1);
    int h = std::max(outputHeight, 1);
    // Compare the aspects in integers: the wider of the two decides which side fills.
    long long byWidth = static_cast<long long>(w) * frameHeight_;
    long long byHeight = static_cast<long long>(h) * frameWidth_;
    int targetW = w;
    int targetH = h;
    if (byWidth > byHeight)
        targetW = static_cast<int>(byHeight / frameHeight_);
    else
        targetH = static_cast<int>(byWidth / frameWidth_);
    targetW = std::max(targetW, 1);
    targetH = std::max(targetH, 1);
    target_ = Rect::FromSize((w - targetW) / 2, (h - targetH) / 2, targetW, targetH);
}

Point Letterbox::ToFrame(Point output) const {
    // The frame pixel whose picture covers the centre of the output pixel.
    // Positions left of or above the target give negative values and clamp to 0.
    auto map = [](int v, int origin, int extent, int frameExtent) {
        long long f = (2LL * (v - origin) + 1) * frameExtent / (2LL * extent);
        return static_cast<int>(std::clamp<long long>(f, 0, frameExtent - 1));
    };
    return {map(output.x, target_.left, target_.Width(), frameWidth_),
            map(output.y, target_.top, target_.Height(), frameHeight_)};
}

}  // namespace plat
