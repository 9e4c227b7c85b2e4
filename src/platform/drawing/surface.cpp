/*
 * Implements filling, copying and blending for a pixel surface held as one row-major array. Each
 * operation first clips its rectangle to the surfaces involved, because Row and the pixel writes
 * check no bounds themselves.
 */
#include "platform/drawing/surface.h"

#include <cstring>

namespace plat {

// Negative sizes become 0, and the array is sized from the clamped members, which are declared
// before it and so are set first.
Surface::Surface(int width, int height, Pixel fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

void Surface::Fill(const Rect& r, Pixel p) {
    Rect c = r.Intersect(Bounds());
    for (int y = c.top; y < c.bottom; ++y) {
        Pixel* row = Row(y);
        for (int x = c.left; x < c.right; ++x) row[x] = p;
    }
}

void Surface::Copy(const Rect& r, const Surface& src, int sx, int sy) {
    // Clip the destination to both surfaces, moving the source origin along.
    Rect d = r.Intersect(Bounds());
    // Cutting the destination moves the source by the same amount: with r.left = -5 and sx = 0,
    // copying starts at source column 5.
    Rect s = Rect::FromSize(sx + (d.left - r.left), sy + (d.top - r.top), d.Width(), d.Height());
    Rect sc = s.Intersect(src.Bounds());
    d = Rect::FromSize(d.left + (sc.left - s.left), d.top + (sc.top - s.top), sc.Width(), sc.Height());
    if (d.IsEmpty()) return;
    for (int y = 0; y < d.Height(); ++y)
        std::memcpy(Row(d.top + y) + d.left, src.Row(sc.top + y) + sc.left, sizeof(Pixel) * d.Width());
}

void Surface::Over(int x, int y, const Surface& src, const Rect& clip) {
    Rect d = Rect::FromSize(x, y, src.Width(), src.Height()).Intersect(clip).Intersect(Bounds());
    for (int row = d.top; row < d.bottom; ++row) {
        const Pixel* s = src.Row(row - y) + (d.left - x);
        Pixel* t = Row(row) + d.left;
        for (int i = 0; i < d.Width(); ++i) {
            Pixel sp = s[i];
            unsigned a = PixelAlpha(sp);
            if (a == 255) {
                t[i] = sp;
            } else if (a != 0) {
                // The source is already multiplied by its alpha, so only the target is scaled.
                // Alpha 128 over an opaque pixel gives 128 + 127 = 255, still opaque.
                unsigned inv = 255 - a;
                Pixel tp = t[i];
                unsigned r = PixelRed(sp) + (PixelRed(tp) * inv + 127) / 255;
                unsigned g = PixelGreen(sp) + (PixelGreen(tp) * inv + 127) / 255;
                unsigned b = PixelBlue(sp) + (PixelBlue(tp) * inv + 127) / 255;
                unsigned na = a + (PixelAlpha(tp) * inv + 127) / 255;
                t[i] = (na << 24) | (r << 16) | (g << 8) | b;
            }
        }
    }
}

}  // namespace plat
