/*
 * Wraps a cairo image surface and one context for it, offering pixel reads, a copy between images
 * and PNG output. Drawing goes through the context while reads go straight to surface memory, so a
 * read flushes pending drawing first. RoundedRect only adds a path; the caller fills or strokes
 * it.
 */
#include "common/image.h"

#include <cmath>
#include <stdexcept>

namespace resgen {

Image::Image(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // A context made on a failed surface carries that surface's error, so one check covers both.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create a drawing surface");
}

Image::~Image() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

uint32_t Image::Argb(int x, int y) {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

uint32_t Image::Rgb(int x, int y) { return Argb(x, y) & 0xFFFFFF; }

void Image::CopyFrom(Image& src, int sx, int sy) {
    cairo_save(cr_);
    // SOURCE replaces the pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr_, src.Surface(), -sx, -sy);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Image::WritePng(const std::string& path) {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace resgen
