#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/drawing/drawing_internal.h"

namespace plat {

namespace {

struct DevicePoint {
    double x;
    double y;
};

// Even-odd fill of the pixels whose centres lie inside the polygon. A pixel
// centre on a left edge is in, on a right or bottom edge out, so the fill of a
// rectangle from (0, 0) to (w, h) covers w x h pixels.
void FillPolygon(Dc* dc, const std::vector<DevicePoint>& points, Pixel color) {
    double top = points[0].y, bottom = points[0].y;
    for (const DevicePoint& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    const Rect clip = DrawableClip(dc);
    int yFirst = static_cast<int>(std::clamp<double>(std::floor(top), clip.top, clip.bottom));
    int yEnd = static_cast<int>(std::clamp<double>(std::ceil(bottom), clip.top, clip.bottom));
    std::vector<double> crossings;
    for (int y = yFirst; y < yEnd; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const DevicePoint& a = points[i];
            const DevicePoint& b = points[(i + 1) % points.size()];
            if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y))
                crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        Pixel* row = dc->target->Row(y);
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Held inside the clip before turning into ints: far crossings do not fit one.
            int from = static_cast<int>(std::clamp<double>(std::ceil(crossings[i] - 0.5), clip.left, clip.right));
            int to = static_cast<int>(std::clamp<double>(std::ceil(crossings[i + 1] - 0.5), clip.left, clip.right));
            for (int x = from; x < to; ++x) row[x] = color;
        }
    }
    NoteDrawn(dc, {clip.left, yFirst, clip.right, yEnd});
}

// A one-pixel line including both end points. Only the part of the major axis
// inside the clip is walked, so far-away end points cost nothing.
void DrawLine(Dc* dc, long long x0, long long y0, long long x1, long long y1, Pixel color) {
    const Rect clip = DrawableClip(dc);
    auto Held = [](long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); };
    NoteDrawn(dc, Rect{Held(std::min(x0, x1), clip.left, clip.right), Held(std::min(y0, y1), clip.top, clip.bottom),
                       Held(std::max(x0, x1) + 1, clip.left, clip.right),
                       Held(std::max(y0, y1) + 1, clip.top, clip.bottom)});
    long long dx = x1 - x0, dy = y1 - y0;
    if (std::llabs(dx) >= std::llabs(dy)) {
        long long from = std::max<long long>(std::min(x0, x1), clip.left);
        long long to = std::min<long long>(std::max(x0, x1), clip.right - 1);
        for (long long x = from; x <= to; ++x) {
            long long y = dx == 0 ? y0 : y0 + std::llround(static_cast<double>(x - x0) * dy / dx);
            if (y >= clip.top && y < clip.bottom) dc->target->Set(static_cast<int>(x), static_cast<int>(y), color);
        }
    } else {
        long long from = std::max<long long>(std::min(y0, y1), clip.top);
        long long to = std::min<long long>(std::max(y0, y1), clip.bottom - 1);
        for (long long y = from; y <= to; ++y) {
            long long x = x0 + std::llround(static_cast<double>(y - y0) * dx / dy);
            if (x >= clip.left && x < clip.right) dc->target->Set(static_cast<int>(x), static_cast<int>(y), color);
        }
    }
}

// Fills the polygon and outlines it, its corners already in device pixels.
void DrawPolygon(Dc* dc, const std::vector<DevicePoint>& device) {
    if (!dc->brush->bNull) FillPolygon(dc, device, dc->brush->color);
    if (!dc->pen->bNull) {
        for (size_t i = 0; i < device.size(); ++i) {
            const DevicePoint& a = device[i];
            const DevicePoint& b = device[(i + 1) % device.size()];
            DrawLine(dc, static_cast<long long>(a.x), static_cast<long long>(a.y), static_cast<long long>(b.x),
                     static_cast<long long>(b.y), dc->pen->color);
        }
    }
}

// The device corner nearest to logical position v on an axis whose logical 0
// lies at grid on the screen and at origin in the target.
double DeviceCorner(const DeviceScale& scale, long long grid, long long origin, double v) {
    // Far beyond any surface, corners are only held in range.
    constexpr double kFar = 4e18;
    const double held = std::clamp(v, -kFar / scale.Factor(), kFar / scale.Factor());
    const double whole = std::floor(held);
    const long long edge = whole == held ? scale.Edge(grid + static_cast<long long>(whole))
                                         : std::llround((static_cast<double>(grid) + held) * scale.Factor());
    return static_cast<double>(origin + edge - scale.Edge(grid));
}

}  // namespace

bool Polygon(Dc* dc, const Point* points, int count) {
    if (!IsLiveDc(dc) || !points || count < 2) return false;
    std::vector<DevicePoint> device(count);
    for (int i = 0; i < count; ++i)
        device[i] = {static_cast<double>(DeviceX(dc, points[i].x)), static_cast<double>(DeviceY(dc, points[i].y))};
    DrawPolygon(dc, device);
    return true;
}

bool Polygon(Dc* dc, const PointF* points, int count) {
    if (!IsLiveDc(dc) || !points || count < 2) return false;
    std::vector<DevicePoint> device(count);
    for (int i = 0; i < count; ++i)
        device[i] = {DeviceCorner(dc->scale, dc->grid.x, dc->origin.x, points[i].x),
                     DeviceCorner(dc->scale, dc->grid.y, dc->origin.y, points[i].y)};
    DrawPolygon(dc, device);
    return true;
}

}  // namespace plat
