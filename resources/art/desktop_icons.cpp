/*
 * Draws the one vector icon as a PNG at each listed size and once as an SVG, and throws if cairo
 * reports that the SVG could not be drawn or written.
 */
#include "art/desktop_icons.h"

#include <cairo-svg.h>

#include <memory>
#include <stdexcept>

#include "art/artwork.h"
#include "common/image.h"

namespace art {

namespace {

struct SurfaceCloser {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextCloser {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// The scalable icon's own size; the drawing is vector, so it only sets the
// picture's natural size.
constexpr int kSvgSize = 128;

void WriteSvgIcon(const std::string& path) {
    std::unique_ptr<cairo_surface_t, SurfaceCloser> surface(
        cairo_svg_surface_create(path.c_str(), kSvgSize, kSvgSize));
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    {
        std::unique_ptr<cairo_t, ContextCloser> cr(cairo_create(surface.get()));
        DrawIcon(cr.get(), kSvgSize);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot draw " + path);
    }
    // Finishing completes the output file but returns nothing, so a failed write shows only in the
    // surface's status, which must be read after this call. The context is already gone by then,
    // closed with its block.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteDesktopIcons(const std::string& dir) {
    for (int size : kDesktopIconSizes) {
        resgen::Image icon(size, size);
        DrawIcon(icon.Cr(), size);
        icon.WritePng(dir + "/tintorel5-" + std::to_string(size) + ".png");
    }
    WriteSvgIcon(dir + "/tintorel5.svg");
}

}  // namespace art
