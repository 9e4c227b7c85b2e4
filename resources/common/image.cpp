/*
 * Wraps a Cairo surface with its context, and settles which whole pixels a rectangle in logical
 * units covers. The constructors put scale and offset into the context's matrix, so drawing code
 * uses the same units at any size. LayerLike makes a second image on the same pixel grid, and
 * SetSourceLayer then lays it back pixel on pixel. ClipToPixelsOf takes its rectangle from
 * PixelsOf, so both agree on the edges. InBands spreads work on rows over a few threads.
 */
#include "common/image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

namespace resgen {

namespace {

cairo_t* ContextFor(cairo_surface_t* surface, double scale, double offsetX, double offsetY) {
    cairo_t* cr = cairo_create(surface);
    // Cairo returns a context even for a surface that failed and reports the failure in its
    // status, so this one check covers both.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create a drawing surface");
    if (scale != 1.0 || offsetX != 0.0 || offsetY != 0.0) {
        cairo_matrix_t m;
        cairo_matrix_init(&m, scale, 0, 0, scale, offsetX, offsetY);
        cairo_set_matrix(cr, &m);
    }
    return cr;
}

}  // namespace

Image::Image(int width, int height) : Image(width, height, 1.0, 0.0, 0.0) {}

Image::Image(int width, int height, double scale, double offsetX, double offsetY)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(ContextFor(surface_, scale, offsetX, offsetY)) {}

// Draws straight into the caller's pixels, which are not copied and must outlive the image. Rows
// must be packed, width * 4 bytes apart.
Image::Image(uint32_t* pixels, int width, int height, double scale, double offsetX, double offsetY)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32,
                                                   width, height, width * 4)),
      cr_(ContextFor(surface_, scale, offsetX, offsetY)) {}

Image::~Image() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// The flush brings pending drawing into memory before it is read. x and y are not checked and must
// lie inside the image. Colours are premultiplied by alpha, as Cairo stores them.
uint32_t Image::Argb(int x, int y) {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

// Dropping alpha leaves the premultiplied colour, as if the picture lay on black; an untouched
// pixel reads as 0.
uint32_t Image::Rgb(int x, int y) { return Argb(x, y) & 0xFFFFFF; }

void Image::WritePng(const std::string& path) {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

// Takes one scale, xx, for both directions, so the canvas must not be rotated or stretched
// unevenly.
std::unique_ptr<Image> LayerLike(Image& canvas) {
    cairo_matrix_t m;
    cairo_get_matrix(canvas.Cr(), &m);
    return std::make_unique<Image>(canvas.Width(), canvas.Height(), m.xx, m.x0, m.y0);
}

void SetSourceLayer(Image& canvas, Image& layer) {
    cairo_t* cr = canvas.Cr();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Set in device space: the pattern stays locked to the pixels it was set in.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer.Surface(), 0, 0);
    // Gives the caller its own units back; the source just set is not affected.
    cairo_set_matrix(cr, &m);
}

// The span is half-open: right and bottom are the first pixels outside.
PixelSpan PixelsOf(cairo_t* cr, double x, double y, double w, double h) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // A pixel belongs when its centre lies in (edge, far edge], the edges
    // taken to 1/4096 of a pixel: the rule of the program's device grid
    // (plat::DeviceScale::Edge), so that a picture drawn for a place fills
    // exactly the pixels the place has, also where an edge falls half way
    // across a pixel.
    auto first = [](double edge) {
        // An edge at 10.5 gives 11: as a left edge it leaves pixel 10 out, as a right edge it
        // takes it in, so neighbours neither overlap nor leave a gap. Without the rounding,
        // 10.49999 would give 10.
        return static_cast<int>(std::floor(std::round(edge * 4096) / 4096 + 0.5));
    };
    // Far edges come from x + w and not from a rounded width, so a neighbour that starts there
    // gets the same number.
    PixelSpan span{first(m.xx * x + m.x0), first(m.yy * y + m.y0), first(m.xx * (x + w) + m.x0),
                   first(m.yy * (y + h) + m.y0)};
    // Within the clip, which ClipToPixelsOf keeps on whole pixels, and the surface.
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // The extents come in logical units and are turned back into pixels; lround removes the small
    // errors of the two conversions.
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    cairo_surface_t* target = cairo_get_target(cr);
    span.left = std::max({span.left, static_cast<int>(std::lround(x1)), 0});
    span.top = std::max({span.top, static_cast<int>(std::lround(y1)), 0});
    span.right = std::min({span.right, static_cast<int>(std::lround(x2)), cairo_image_surface_get_width(target)});
    span.bottom = std::min({span.bottom, static_cast<int>(std::lround(y2)), cairo_image_surface_get_height(target)});
    // A place outside the clip or surface becomes an empty span instead of one with negative size.
    span.right = std::max(span.right, span.left);
    span.bottom = std::max(span.bottom, span.top);
    return span;
}

void ClipToPixelsOf(cairo_t* cr, double x, double y, double w, double h) {
    const PixelSpan span = PixelsOf(cr, x, y, w, h);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    // Drops a path the caller may have left, which would otherwise join the clip. The clip narrows
    // the one in force, so callers save and restore around it.
    cairo_new_path(cr);
    cairo_rectangle(cr, span.left, span.top, span.right - span.left, span.bottom - span.top);
    cairo_clip(cr);
    cairo_set_matrix(cr, &m);
}

// Calls rows on parts that together cover top to bottom once, and returns when all are done. With
// more than one band the calls run at the same time, so rows must not write data that another band
// uses.
void InBands(int top, int bottom, int width, const std::function<void(int, int)>& rows) {
    // A band of fewer pixels than this costs more to hand to a thread than to draw.
    constexpr long long kPixelsPerBand = 1 << 13;
    constexpr unsigned kMaxThreads = 4;
    const long long pixels = static_cast<long long>(bottom - top) * std::max(width, 0);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // 140 by 140 pixels give 19600 / 8192 = 2 bands; 800 by 600 would give 58 and is held to the
    // cores, at most 4.
    const int bands = static_cast<int>(std::clamp<long long>(pixels / kPixelsPerBand, 1, std::min(cores, kMaxThreads)));
    if (bands <= 1) {
        if (bottom > top) rows(top, bottom);
        return;
    }
    std::vector<std::thread> helpers;
    // Rounded up, so the last band may be shorter: 10 rows in 4 bands give steps of 3, 3, 3 and 1.
    const int step = (bottom - top + bands - 1) / bands;
    for (int first = top + step; first < bottom; first += step)
        helpers.emplace_back(rows, first, std::min(first + step, bottom));
    // The calling thread draws the first band itself while the helpers do the rest.
    rows(top, std::min(top + step, bottom));
    for (std::thread& helper : helpers) helper.join();
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps Cairo from drawing a line from an earlier point to the first arc. Each later arc is
    // joined to the one before by a straight line, which makes the sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace resgen
