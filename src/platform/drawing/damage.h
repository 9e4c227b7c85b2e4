#pragma once
// Where drawing has changed an area, kept as a grid of 16 x 16 tiles. The
// window manager marks what is drawn on the windows in screen tiles, and
// composes and presents only those: the front of a fill is a ring whose
// bounding box is most of the page, and tiles keep it to the ring.

#include <cstdint>
#include <vector>

#include "platform/drawing/geometry.h"

namespace plat {

class Damage {
public:
    static constexpr int kTile = 16;

    Damage(int width, int height);

    // Marks every tile that r touches; the part of r outside the area is ignored.
    void Add(const Rect& r);
    void AddAll() { Add({0, 0, width_, height_}); }
    void Clear();
    bool IsEmpty() const { return bEmpty_; }
    // The marked tiles, cut to the area: one rectangle for each run of marked
    // tiles along a row of tiles, top to bottom, left to right.
    void Runs(std::vector<Rect>& out) const;

private:
    int width_;
    int height_;
    int columns_;
    int rows_;
    std::vector<uint8_t> tiles_;  // rows_ x columns_, 1 where marked
    bool bEmpty_ = true;
};

}  // namespace plat
