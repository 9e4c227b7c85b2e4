#include "tools/tintorel_page/picture_edge.h"

#include <algorithm>
#include <cmath>

namespace tpage {

namespace {

// A line meets the edge when it comes this close to it.
constexpr int kEdgeBand = 2;

struct Side {
    bool paperBeyond;
    int x0, y0, x1, y1;  // the band along the side, inside the picture; right and bottom exclusive
};

bool HasLine(const LineMap& lines, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (lines[y * kWidth + x]) return true;
    return false;
}

}  // namespace

void CloseAtPictureEdge(LineMap& lines, const PagePicture& picture, double lineWidth) {
    const int l = picture.left, t = picture.top, r = picture.right, b = picture.bottom;
    if (r - l <= 2 * kEdgeBand || b - t <= 2 * kEdgeBand) return;
    const int w = std::clamp(static_cast<int>(std::lround(lineWidth)), 2, kEdgeBand * 3);
    const Side sides[4] = {{l > 0, l, t, l + kEdgeBand, b},
                           {r < kWidth, r - kEdgeBand, t, r, b},
                           {t > 0, l, t, r, t + kEdgeBand},
                           {b < kHeight, l, b - kEdgeBand, r, b}};
    for (int i = 0; i < 4; ++i) {
        const Side& s = sides[i];
        if (!s.paperBeyond || !HasLine(lines, s.x0, s.y0, s.x1, s.y1)) continue;
        // The line is laid along the inside of the edge, as wide as the drawing's own.
        int x0 = i == 1 ? r - w : l, x1 = i == 0 ? l + w : r;
        int y0 = i == 3 ? b - w : t, y1 = i == 2 ? t + w : b;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) lines[y * kWidth + x] = 1;
    }
}

}  // namespace tpage
