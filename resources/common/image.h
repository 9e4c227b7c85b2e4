#pragma once
// A drawing in memory for the generators: a cairo image surface with its
// context, released together.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace resgen {

class Image {
public:
    Image(int width, int height);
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
    // Copies the rectangle (sx, sy, width, height) of src to (0, 0).
    void CopyFrom(Image& src, int sx, int sy);
    void WritePng(const std::string& path);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Colours as 0xRRGGBB.
inline void SetRgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

}  // namespace resgen
