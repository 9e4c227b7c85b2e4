/*
 * Collects changed rectangles, cut to the area, first as a list and then as a tile grid when the
 * list is full or one rectangle covers the whole area. Add feeds whichever store is in use, Rects
 * turns it back into rectangles, and Clear returns to the list.
 */
#include "platform/drawing/damage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace plat {

Damage::Damage(int width, int height)
    : width_(width),
      height_(height),
      columns_((width + kTile - 1) / kTile),
      rows_((height + kTile - 1) / kTile),
      tiles_(static_cast<size_t>(columns_) * rows_, 0) {}

void Damage::MarkTiles(const Rect& c) {
    // Right and bottom edges are exclusive: left 10 and right 33 touch tiles 0 to 2, so first is 0
    // and end is 3. An empty rectangle must not get here.
    const int first = c.left / kTile, end = (c.right - 1) / kTile + 1;
    for (int row = c.top / kTile; row <= (c.bottom - 1) / kTile; ++row)
        std::memset(&tiles_[static_cast<size_t>(row) * columns_ + first], 1, static_cast<size_t>(end - first));
}

void Damage::Add(const Rect& r) {
    const Rect c = r.Intersect({0, 0, width_, height_});
    if (c.IsEmpty()) return;
    if (bTiles_) {
        MarkTiles(c);
        return;
    }
    if (rects_.size() < kMaxRects && c.Width() * c.Height() < width_ * height_) {
        rects_.push_back(c);
        return;
    }
    bTiles_ = true;
    // The listed rectangles go into the grid before the list is emptied, so no earlier damage is
    // lost.
    for (const Rect& kept : rects_) MarkTiles(kept);
    rects_.clear();
    MarkTiles(c);
}

void Damage::Clear() {
    rects_.clear();
    if (!bTiles_) return;
    std::fill(tiles_.begin(), tiles_.end(), 0);
    bTiles_ = false;
}

void Damage::Rects(std::vector<Rect>& out) const {
    // In tile mode the list is empty, so this also clears what the caller left in out.
    out = rects_;
    if (!bTiles_) return;
    // One rectangle for each run of marked tiles along a row of tiles, grown
    // downwards while the rows below have the same run: a whole repaint is one.
    std::vector<size_t> above, here;
    // above and here hold indices into out, for the runs of the previous tile row and of this one.
    for (int row = 0; row < rows_; ++row) {
        const uint8_t* tiles = &tiles_[static_cast<size_t>(row) * columns_];
        here.clear();
        for (int column = 0; column < columns_;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns_ && tiles[column]) ++column;
            // Cut to the area because the last column and row of tiles may reach past it.
            const Rect run = Rect{first * kTile, row * kTile, column * kTile, (row + 1) * kTile}.Intersect(
                {0, 0, width_, height_});
            auto same = std::find_if(above.begin(), above.end(), [&](size_t i) {
                return out[i].left == run.left && out[i].right == run.right && out[i].bottom == run.top;
            });
            if (same != above.end()) {
                out[*same].bottom = run.bottom;
                here.push_back(*same);
            } else {
                here.push_back(out.size());
                out.push_back(run);
            }
        }
        std::swap(above, here);
    }
}

}  // namespace plat
