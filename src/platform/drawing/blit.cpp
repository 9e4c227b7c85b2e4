#include <cstring>
#include <vector>

#include "platform/drawing/drawing_internal.h"

namespace plat {

namespace {

// The source rectangle that feeds the clipped destination d of a 1:1 copy whose
// logical destination starts at (x, y) and source at (sx, sy), cut to the
// source surface; d shrinks with it.
Rect MatchSource(const Dc* dst, int x, int y, const Dc* src, int sx, int sy, Rect* d) {
    long long dx = static_cast<long long>(sx) + src->origin.x - (static_cast<long long>(x) + dst->origin.x);
    long long dy = static_cast<long long>(sy) + src->origin.y - (static_cast<long long>(y) + dst->origin.y);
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

}  // namespace plat
