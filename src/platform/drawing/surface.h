#pragma once
// A 32-bit pixel surface: the storage behind every bitmap, window and page
// raster. Pixels are 0xAARRGGBB words with premultiplied alpha; everything the
// program draws is opaque (alpha 255). Only controls that are drawn
// transparently over their parent (radio marks, static texts) hold alpha 0 where
// nothing was drawn, and the compositor blends them with "over".

#include <cstdint>
#include <vector>

#include "platform/drawing/geometry.h"

namespace plat {

using Pixel = uint32_t;

constexpr Pixel MakePixel(unsigned r, unsigned g, unsigned b) {
    return 0xFF000000u | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}
constexpr Pixel PixelFromColor(ColorRef c) { return MakePixel(RedOf(c), GreenOf(c), BlueOf(c)); }
constexpr unsigned PixelRed(Pixel p) { return (p >> 16) & 0xFF; }
constexpr unsigned PixelGreen(Pixel p) { return (p >> 8) & 0xFF; }
constexpr unsigned PixelBlue(Pixel p) { return p & 0xFF; }
constexpr unsigned PixelAlpha(Pixel p) { return p >> 24; }

// Colour c covering a pixel by coverage / 255, as a premultiplied pixel.
constexpr Pixel CoveragePixel(ColorRef c, unsigned coverage) {
    return (coverage << 24) | (((RedOf(c) * coverage + 127) / 255) << 16) |
           (((GreenOf(c) * coverage + 127) / 255) << 8) | ((BlueOf(c) * coverage + 127) / 255);
}
// Premultiplied src drawn over dst ("over"): an opaque dst stays opaque, a
// transparent one takes src's alpha.
constexpr Pixel PixelOver(Pixel src, Pixel dst) {
    unsigned inv = 255 - PixelAlpha(src);
    auto mix = [inv](unsigned s, unsigned d) { return s + (d * inv + 127) / 255; };
    return (mix(PixelAlpha(src), PixelAlpha(dst)) << 24) | (mix(PixelRed(src), PixelRed(dst)) << 16) |
           (mix(PixelGreen(src), PixelGreen(dst)) << 8) | mix(PixelBlue(src), PixelBlue(dst));
}

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Pixel fill = MakePixel(0, 0, 0));

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    Pixel* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const Pixel* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    void Set(int x, int y, Pixel p) { Row(y)[x] = p; }
    Pixel* Data() { return pixels_.data(); }
    const Pixel* Data() const { return pixels_.data(); }

    void Fill(const Rect& r, Pixel p);
    // Copies src's rectangle (sx, sy, r.Width(), r.Height()) to r, clipped to both surfaces.
    void Copy(const Rect& r, const Surface& src, int sx, int sy);
    // Draws src over this surface at (x, y), honouring premultiplied alpha.
    void Over(int x, int y, const Surface& src, const Rect& clip);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace plat
