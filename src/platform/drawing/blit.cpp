#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/drawing/drawing_internal.h"

namespace plat {

namespace {

// The source rectangle that feeds the clipped destination d of a 1:1 copy whose
// logical destination starts at (x, y) and source at (sx, sy), cut to the
// source surface; d shrinks with it. Both sides are at the same scale.
Rect MatchSource(const Dc* dst, int x, int y, const Dc* src, int sx, int sy, Rect* d) {
    long long dx = DeviceX(src, sx) - DeviceX(dst, x);
    long long dy = DeviceY(src, sy) - DeviceY(dst, y);
    const Rect b = src->target->Bounds();
    long long left = std::max<long long>(d->left + dx, b.left);
    long long top = std::max<long long>(d->top + dy, b.top);
    long long right = std::min<long long>(d->right + dx, b.right);
    long long bottom = std::min<long long>(d->bottom + dy, b.bottom);
    if (right <= left || bottom <= top) {
        *d = {};
        return {};
    }
    *d = {static_cast<int>(left - dx), static_cast<int>(top - dy), static_cast<int>(right - dx),
          static_cast<int>(bottom - dy)};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

// One channel of four pixels mixed by the weights fx, fy (0-256).
unsigned MixChannel(Pixel a, Pixel b, Pixel c, Pixel d, int shift, unsigned fx, unsigned fy) {
    auto ch = [shift](Pixel p) { return (p >> shift) & 0xFF; };
    unsigned top = ch(a) * (256 - fx) + ch(b) * fx;
    unsigned bottom = ch(c) * (256 - fx) + ch(d) * fx;
    return (top * (256 - fy) + bottom * fy + (1u << 15)) >> 16;
}

// A copy between contexts at different scales (a picture made at one scale
// shown in a window at another): every destination pixel takes the source
// filtered at the place its centre comes from, reading only the source
// rectangle's own device pixels.
bool ResampleBlit(Dc* dst, int x, int y, int w, int h, Dc* src, int sx, int sy) {
    const Rect d = ClippedDeviceRect(dst, x, y, w, h);
    if (d.IsEmpty()) return true;
    const Rect part = Rect{static_cast<int>(DeviceX(src, sx)), static_cast<int>(DeviceY(src, sy)),
                           static_cast<int>(DeviceX(src, static_cast<long long>(sx) + w)),
                           static_cast<int>(DeviceY(src, static_cast<long long>(sy) + h))}
                          .Intersect(src->target->Bounds());
    if (part.IsEmpty()) return true;
    Surface snapshot;
    const Surface* source = src->target;
    if (source == dst->target) {
        snapshot = *source;
        source = &snapshot;
    }
    // Where, in source pixels (centres at .5), a destination centre comes from.
    const double ss = src->scale.Factor();
    auto sourceX = [&](int px) { return DeviceX(src, sx) + (LogicalX(dst, px) - x) * ss - 0.5; };
    auto sourceY = [&](int py) { return DeviceY(src, sy) + (LogicalY(dst, py) - y) * ss - 0.5; };
    struct Tap {
        int first, second;
        unsigned weight;  // of the second, 0-256
    };
    auto tap = [](double at, int lo, int hi) {
        at = std::clamp(at, static_cast<double>(lo), static_cast<double>(hi - 1));
        int first = static_cast<int>(std::floor(at));
        int second = std::min(first + 1, hi - 1);
        return Tap{first, second, static_cast<unsigned>(std::lround((at - first) * 256))};
    };
    std::vector<Tap> columns(d.Width());
    for (int i = 0; i < d.Width(); ++i) columns[i] = tap(sourceX(d.left + i), part.left, part.right);
    for (int py = d.top; py < d.bottom; ++py) {
        const Tap row = tap(sourceY(py), part.top, part.bottom);
        const Pixel* upper = source->Row(row.first);
        const Pixel* lower = source->Row(row.second);
        Pixel* t = dst->target->Row(py) + d.left;
        for (int i = 0; i < d.Width(); ++i) {
            const Tap& c = columns[i];
            const Pixel a = upper[c.first], b = upper[c.second], e = lower[c.first], f = lower[c.second];
            t[i] = (MixChannel(a, b, e, f, 24, c.weight, row.weight) << 24) |
                   (MixChannel(a, b, e, f, 16, c.weight, row.weight) << 16) |
                   (MixChannel(a, b, e, f, 8, c.weight, row.weight) << 8) | MixChannel(a, b, e, f, 0, c.weight, row.weight);
        }
    }
    NoteDrawn(dst, d);
    return true;
}

// StretchBlt where either side is scaled: each destination pixel's centre, in
// logical units, is stretched to a logical source position and read from the
// source pixel there.
bool ScaledStretch(Dc* dst, int x, int y, int w, int h, Dc* src, int sx, int sy, int sw, int sh, const Rect& d) {
    Surface snapshot;
    const Surface* source = src->target;
    if (source == dst->target) {
        snapshot = *source;
        source = &snapshot;
    }
    auto sourceAt = [](double logical, long long sourceDevice0, double ss) {
        return static_cast<long long>(std::floor(sourceDevice0 + logical * ss));
    };
    const double ss = src->scale.Factor();
    std::vector<int> columns(d.Width());
    for (int i = 0; i < d.Width(); ++i) {
        const double u = (LogicalX(dst, d.left + i) - x) * sw / w;
        const long long c = sourceAt(u, DeviceX(src, sx), ss);
        columns[i] = u >= 0 && u < sw && c >= 0 && c < source->Width() ? static_cast<int>(c) : -1;
    }
    for (int row = d.top; row < d.bottom; ++row) {
        const double v = (LogicalY(dst, row) - y) * sh / h;
        const long long r = sourceAt(v, DeviceY(src, sy), ss);
        if (v < 0 || v >= sh || r < 0 || r >= source->Height()) continue;
        const Pixel* s = source->Row(static_cast<int>(r));
        Pixel* t = dst->target->Row(row) + d.left;
        for (int i = 0; i < d.Width(); ++i)
            if (columns[i] >= 0) t[i] = s[columns[i]];
    }
    NoteDrawn(dst, d);
    return true;
}

// A copy of a resource picture onto a context at another scale: the part it
// reads drawn by the picture source on the device pixels it lands on. False
// when the source cannot draw it.
bool DrawnPictureBlit(Dc* dst, int x, int y, int w, int h, Dc* src, int sx, int sy) {
    const Bitmap* bitmap = src->bitmap;
    if (src->origin.x != 0 || src->origin.y != 0) return false;
    const long long left = std::max<long long>(sx, 0), top = std::max<long long>(sy, 0);
    const long long right = std::min<long long>(static_cast<long long>(sx) + w, bitmap->logicalWidth);
    const long long bottom = std::min<long long>(static_cast<long long>(sy) + h, bitmap->logicalHeight);
    if (right <= left || bottom <= top) return true;
    const long long lx = x + (left - sx), ly = y + (top - sy);
    const Rect d = ClippedDeviceRect(dst, lx, ly, right - left, bottom - top);
    if (d.IsEmpty()) return true;
    const long long deviceLeft = DeviceX(dst, lx), deviceTop = DeviceY(dst, ly);
    const long long width = DeviceX(dst, lx + right - left) - deviceLeft;
    const long long height = DeviceY(dst, ly + bottom - top) - deviceTop;
    if (width <= 0 || height <= 0 || width * height > kMaxBitmapPixels) return false;
    // How far the part's corner lies off the screen's device grid.
    const double s = dst->scale.Factor();
    const long long placeX = dst->grid.x + lx, placeY = dst->grid.y + ly;
    const double phaseX = static_cast<double>(placeX) * s - static_cast<double>(dst->scale.Edge(placeX));
    const double phaseY = static_cast<double>(placeY) * s - static_cast<double>(dst->scale.Edge(placeY));
    const Rect part{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    const Surface* drawn = DrawnPicturePart(bitmap->picture, part, dst->scale, phaseX, phaseY, static_cast<int>(width),
                                            static_cast<int>(height));
    if (!drawn) return false;
    dst->target->Copy(d, *drawn, static_cast<int>(d.left - deviceLeft), static_cast<int>(d.top - deviceTop));
    NoteDrawn(dst, d);
    return true;
}

}  // namespace

bool PatBlt(Dc* dc, int x, int y, int w, int h, uint32_t rop) {
    if (!IsLiveDc(dc) || (rop != WHITENESS && rop != BLACKNESS)) return false;
    long long left = x, top = y, width = w, height = h;
    if (width < 0) left += width, width = -width;
    if (height < 0) top += height, height = -height;
    Rect d = ClippedDeviceRect(dc, left, top, width, height);
    dc->target->Fill(d, rop == WHITENESS ? MakePixel(255, 255, 255) : MakePixel(0, 0, 0));
    NoteDrawn(dc, d);
    return true;
}

bool BitBlt(Dc* dst, int x, int y, int w, int h, Dc* src, int sx, int sy, uint32_t rop) {
    if (rop == WHITENESS || rop == BLACKNESS) return PatBlt(dst, x, y, w, h, rop);
    if (rop != SRCCOPY || !IsLiveDc(dst) || !IsLiveDc(src) || w <= 0 || h <= 0) return false;
    if (!(dst->scale == src->scale)) {
        if (src->bitmap && !src->bitmap->picture.empty() && src->scale.IsOne() &&
            DrawnPictureBlit(dst, x, y, w, h, src, sx, sy))
            return true;
        return ResampleBlit(dst, x, y, w, h, src, sx, sy);
    }
    Rect d = ClippedDeviceRect(dst, x, y, w, h);
    Rect s = MatchSource(dst, x, y, src, sx, sy, &d);
    if (d.IsEmpty()) return true;
    Surface& target = *dst->target;
    const Surface& source = *src->target;
    // A copy within one surface may overlap: walk the rows away from the overlap.
    bool bUpward = &target == &source && d.top > s.top;
    size_t bytes = sizeof(Pixel) * d.Width();
    for (int k = 0; k < d.Height(); ++k) {
        int row = bUpward ? d.Height() - 1 - k : k;
        std::memmove(target.Row(d.top + row) + d.left, source.Row(s.top + row) + s.left, bytes);
    }
    NoteDrawn(dst, d);
    return true;
}

// Nearest neighbour: destination offset i takes source offset (i * sw) / w, so
// an enlargement by a whole factor repeats every source pixel exactly that often.
bool StretchBlt(Dc* dst, int x, int y, int w, int h, Dc* src, int sx, int sy, int sw, int sh, uint32_t rop) {
    if (rop == WHITENESS || rop == BLACKNESS) return PatBlt(dst, x, y, w, h, rop);
    if (w == sw && h == sh) return BitBlt(dst, x, y, w, h, src, sx, sy, rop);
    if (rop != SRCCOPY || !IsLiveDc(dst) || !IsLiveDc(src) || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    Rect d = ClippedDeviceRect(dst, x, y, w, h);
    if (d.IsEmpty()) return true;
    if (!dst->scale.IsOne() || !src->scale.IsOne()) return ScaledStretch(dst, x, y, w, h, src, sx, sy, sw, sh, d);
    // Reading and writing one surface: stretch from a snapshot of it.
    Surface snapshot;
    const Surface* source = src->target;
    if (source == dst->target) {
        snapshot = *source;
        source = &snapshot;
    }
    const long long x0 = static_cast<long long>(x) + dst->origin.x;
    const long long y0 = static_cast<long long>(y) + dst->origin.y;
    const long long sx0 = static_cast<long long>(sx) + src->origin.x;
    const long long sy0 = static_cast<long long>(sy) + src->origin.y;
    std::vector<int> columns(d.Width());
    for (int i = 0; i < d.Width(); ++i) {
        long long c = sx0 + ScaleIndex(d.left + i - x0, sw, w);
        columns[i] = c >= 0 && c < source->Width() ? static_cast<int>(c) : -1;
    }
    for (int row = d.top; row < d.bottom; ++row) {
        long long r = sy0 + ScaleIndex(row - y0, sh, h);
        if (r < 0 || r >= source->Height()) continue;
        const Pixel* s = source->Row(static_cast<int>(r));
        Pixel* t = dst->target->Row(row) + d.left;
        for (int i = 0; i < d.Width(); ++i)
            if (columns[i] >= 0) t[i] = s[columns[i]];
    }
    NoteDrawn(dst, d);
    return true;
}

Surface Resampled(const Surface& picture, DeviceScale scale) {
    if (scale.IsOne() || picture.Width() <= 0 || picture.Height() <= 0) return picture;
    Dc* from = CreateCompatibleDC(nullptr);
    Dc* to = CreateCompatibleDC(nullptr);
    Bitmap* source = CreateBitmapFromSurface(Surface(picture), 32);
    const int w = static_cast<int>(std::max(scale.Edge(picture.Width()), 1LL));
    const int h = static_cast<int>(std::max(scale.Edge(picture.Height()), 1LL));
    Bitmap* scaled = CreateScaledBitmap(Surface(w, h, 0), scale, picture.Width(), picture.Height(), 32);
    Surface out;
    if (from && to && source && scaled) {
        SelectObject(from, source);
        SelectObject(to, scaled);
        ResampleBlit(to, 0, 0, picture.Width(), picture.Height(), from, 0, 0);
        out = scaled->surface;
    }
    DeleteDC(from);
    DeleteDC(to);
    if (source) DeleteObject(source);
    if (scaled) DeleteObject(scaled);
    return out;
}

bool DrawOver(Dc* dc, int x, int y, const Surface& picture) {
    if (!IsLiveDc(dc)) return false;
    // Resampled at the context's scale first (premultiplied, so edges stay clean).
    return DrawOverScaled(dc, x, y, picture.Width(), picture.Height(), Resampled(picture, dc->scale));
}

bool DrawOverScaled(Dc* dc, int x, int y, int w, int h, const Surface& scaled) {
    if (!IsLiveDc(dc) || w <= 0 || h <= 0 || scaled.Width() <= 0 || scaled.Height() <= 0) return false;
    const Rect d = ClippedDeviceRect(dc, x, y, w, h);
    if (d.IsEmpty()) return true;
    dc->target->Over(static_cast<int>(DeviceX(dc, x)), static_cast<int>(DeviceY(dc, y)), scaled, d);
    NoteDrawn(dc, d);
    return true;
}

}  // namespace plat
