#include <algorithm>

#include "platform/drawing/drawing_internal.h"

namespace plat {

namespace {

void FillBand(Dc* dc, long long x, long long y, long long w, long long h, Pixel color) {
    const Rect d = ClippedDeviceRect(dc, x, y, w, h);
    dc->target->Fill(d, color);
    NoteDrawn(dc, d);
}

}  // namespace

bool FillRect(Dc* dc, const Rect& r, ColorRef color) {
    if (!IsLiveDc(dc)) return false;
    // The sides are widened before subtracting, since the distance between two ints may not fit an
    // int.
    FillBand(dc, r.left, r.top, static_cast<long long>(r.right) - r.left, static_cast<long long>(r.bottom) - r.top,
             PixelFromColor(color));
    return true;
}

// thickness pixels inside r on every side.
bool FrameRect(Dc* dc, const Rect& r, ColorRef color, int thickness) {
    if (!IsLiveDc(dc) || thickness <= 0) return false;
    const long long w = static_cast<long long>(r.right) - r.left, h = static_cast<long long>(r.bottom) - r.top;
    // Limits the bands to half the shorter side, rounded up: a side of 6 allows 3, a side of 3
    // allows 2, so the middle row is still covered.
    const long long t = std::min<long long>(thickness, (std::min(w, h) + 1) / 2);
    const Pixel p = PixelFromColor(color);
    FillBand(dc, r.left, r.top, w, t, p);
    FillBand(dc, r.left, r.bottom - t, w, t, p);
    // The side bands leave out the corners, which the top and bottom bands have already painted.
    FillBand(dc, r.left, r.top + t, t, h - 2 * t, p);
    FillBand(dc, r.right - t, r.top + t, t, h - 2 * t, p);
    return true;
}

// The ellipse inscribed in r: a ring of thickness pixels in outline round a
// fill. Edges are smoothed by 4 x 4 samples per pixel and drawn "over" the
// target, so a mark on a transparent surface gets soft, correct alpha.
bool Ellipse(Dc* dc, const Rect& r, ColorRef fill, ColorRef outline, int thickness) {
    if (!IsLiveDc(dc)) return false;
    if (r.right <= r.left || r.bottom <= r.top) return true;
    // In device pixels: the ring keeps its width relative to the ellipse.
    const double left = static_cast<double>(DeviceX(dc, r.left)), top = static_cast<double>(DeviceY(dc, r.top));
    const double w = DeviceX(dc, r.right) - left, h = DeviceY(dc, r.bottom) - top;
    if (w <= 0 || h <= 0) return true;
    Rect d = ClippedDeviceRect(dc, r.left, r.top, static_cast<long long>(r.right) - r.left,
                               static_cast<long long>(r.bottom) - r.top);
    const double cx = left + w / 2;
    const double cy = top + h / 2;
    const double ax = w / 2, ay = h / 2;
    const double t = std::max(thickness, 0) * dc->scale.Factor();
    const double ix = ax - t, iy = ay - t;
    auto inside = [](double dx, double dy, double rx, double ry) {
        return rx > 0 && ry > 0 && (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
    };
    for (int y = d.top; y < d.bottom; ++y) {
        Pixel* row = dc->target->Row(y);
        for (int x = d.left; x < d.right; ++x) {
            unsigned nFill = 0, nRing = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    double dx = x + (sx + 0.5) / 4 - cx, dy = y + (sy + 0.5) / 4 - cy;
                    if (!inside(dx, dy, ax, ay)) continue;
                    if (inside(dx, dy, ix, iy))
                        ++nFill;
                    else
                        ++nRing;
                }
            }
            if (nFill + nRing == 0) continue;
            Pixel f = CoveragePixel(fill, nFill * 255 / 16), o = CoveragePixel(outline, nRing * 255 / 16);
            row[x] = PixelOver(f + o, row[x]);
        }
    }
    NoteDrawn(dc, d);
    return true;
}

}  // namespace plat
