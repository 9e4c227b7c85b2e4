#pragma once
// A drawing in memory for the pictures: a cairo image surface with its
// context, released together.
//
// A picture is drawn in its own logical units (those of the 800 x 600
// screen). At scale 1 they are the image's pixels; an image made for another
// scale maps them through device = scale * logical + offset, so that the same
// drawing gives the picture at any resolution. Wood and other pixel-by-pixel
// drawing goes through ForEachPixel, which honours that mapping.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace resgen {

class Image {
public:
    Image(int width, int height);
    // width x height device pixels showing logical (x, y) at
    // (scale * x + offsetX, scale * y + offsetY).
    Image(int width, int height, double scale, double offsetX, double offsetY);
    // The same over pixels the caller owns (premultiplied 0xAARRGGBB rows of
    // width words), which must outlive the image.
    Image(uint32_t* pixels, int width, int height, double scale, double offsetX, double offsetY);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_t* Cr() { return cr_; }
    cairo_surface_t* Surface() { return surface_; }
    // Opaque 0xRRGGBB of a pixel (alpha ignored), after flushing drawing.
    uint32_t Rgb(int x, int y);
    uint32_t Argb(int x, int y);
    void WritePng(const std::string& path);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A blank image of canvas's pixels that maps logical units as canvas does
// now: a layer (wood, say) drawn in the canvas's units and then put through
// a shape on it with SetSourceLayer.
std::unique_ptr<Image> LayerLike(Image& canvas);
// Makes layer, pixel for pixel, the source of drawing on canvas.
void SetSourceLayer(Image& canvas, Image& layer);

// The device pixels of the logical rectangle (x, y, w, h) under the current
// mapping of cr: those whose centres lie inside it, a centre on an edge going
// with the rectangle before it, as on the program's device grid.
struct PixelSpan {
    int left, top, right, bottom;
};
PixelSpan PixelsOf(cairo_t* cr, double x, double y, double w, double h);
// Limits drawing on cr to the pixels of the logical rectangle, whole pixels
// only, so that what is drawn pixel by pixel and with cairo meets the same edge.
void ClipToPixelsOf(cairo_t* cr, double x, double y, double w, double h);

// Sets every pixel of the logical rectangle (x, y, w, h) inside cr's clip to
// paint(u, v), where (u, v) is the pixel's place in logical units: the pixel's
// centre less half a unit, so that at scale 1 u and v are the pixel's own
// column and row. paint may run on several threads at once.
template <class Paint>
void ForEachPixel(Image& image, double x, double y, double w, double h, Paint paint);

// Runs rows(first, end) over bands of the rows [top, bottom) of pixels
// of the given width, on a few threads at once when there are enough of them
// to be worth it; returns when all are done.
void InBands(int top, int bottom, int width, const std::function<void(int, int)>& rows);

// Colours as 0xRRGGBB.
inline void SetRgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

template <class Paint>
void ForEachPixel(Image& image, double x, double y, double w, double h, Paint paint) {
    cairo_t* cr = image.Cr();
    const PixelSpan span = PixelsOf(cr, x, y, w, h);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_surface_flush(image.Surface());
    unsigned char* data = cairo_image_surface_get_data(image.Surface());
    const int stride = cairo_image_surface_get_stride(image.Surface());
    InBands(span.top, span.bottom, span.right - span.left, [&](int first, int end) {
        for (int py = first; py < end; ++py) {
            uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(py) * stride);
            const double v = (py + 0.5 - m.y0) / m.yy - 0.5;
            for (int px = span.left; px < span.right; ++px) row[px] = paint((px + 0.5 - m.x0) / m.xx - 0.5, v);
        }
    });
    cairo_surface_mark_dirty(image.Surface());
}

}  // namespace resgen
