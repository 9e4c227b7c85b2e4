#pragma once
// Where drawing has changed an area. The window manager marks what is drawn
// on the windows, in screen coordinates, and composes and presents only that.
//
// The rectangles drawn are kept as they are, as long as there are not many:
// a frame of a fill draws the few dozen runs of page tiles its front crossed,
// a bank change its 29 buttons. Past that (a dialog drawing its text glyph by
// glyph, a whole repaint) they are kept as a grid of 16 x 16 tiles instead.

#include <cstdint>
#include <vector>

#include "platform/drawing/geometry.h"

namespace plat {

class Damage {
public:
    static constexpr int kTile = 16;
    static constexpr size_t kMaxRects = 256;

    Damage(int width, int height);

    // Marks r; the part of r outside the area is ignored.
    void Add(const Rect& r);
    void AddAll() { Add({0, 0, width_, height_}); }
    void Clear();
    // Rectangles that together cover everything marked, inside the area. They
    // may overlap.
    void Rects(std::vector<Rect>& out) const;

private:
    void MarkTiles(const Rect& r);

    int width_;
    int height_;
    int columns_;
    int rows_;
    std::vector<Rect> rects_;
    // Once there are too many rectangles: rows_ x columns_ tiles, 1 where marked.
    bool bTiles_ = false;
    std::vector<uint8_t> tiles_;
};

}  // namespace plat
