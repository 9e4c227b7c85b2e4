#include "tools/tintorel_page/svg_picture.h"

#include <librsvg/rsvg.h>

#include <string>

#include "tools/tintorel_page/library_ptrs.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/page_fit.h"

namespace tpage {

namespace {

// A style sheet of the user's, which outranks the drawing's own styles: no
// shape is filled, every shape and stroke is outlined in black at a width in
// page pixels whatever the drawing's scale; masks and filters, which would
// hide or blur the outlines, are left out.
std::string OutlineStyle() {
    return "* { fill: none !important; stroke: #000 !important; stroke-opacity: 1 !important;"
           " stroke-width: " + std::to_string(kOutlineWidth) + "px !important;"
           " stroke-dasharray: none !important; vector-effect: non-scaling-stroke !important;"
           " mask: none !important; filter: none !important; marker: none !important; }";
}

ReadResult Draw(const std::vector<uint8_t>& bytes, cairo_t* cr, PagePicture& picture, const std::string& style) {
    GError* raw = nullptr;
    // From memory, without a base file: librsvg then loads no referenced file.
    ObjectPtr<RsvgHandle> handle(rsvg_handle_new_from_data(bytes.data(), bytes.size(), &raw));
    ErrorPtr error(raw);
    if (!handle) return ReadResult::kDamaged;
    if (!style.empty() &&
        !rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(style.data()), style.size(), &raw)) {
        error.reset(raw);
        return ReadResult::kDamaged;
    }
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0 || height <= 0) {
        width = kWidth;
        height = kHeight;
    }
    RsvgRectangle viewport{0, 0, width, height};
    cairo_save(cr);
    FitToPage(cr, width, height, picture);
    bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &raw);
    error.reset(raw);
    cairo_restore(cr);
    picture.vector = true;
    return drawn ? ReadResult::kRead : ReadResult::kDamaged;
}

}  // namespace

ReadResult DrawSvg(const std::vector<uint8_t>& bytes, cairo_t* cr, PagePicture& picture) {
    return Draw(bytes, cr, picture, "");
}

ReadResult DrawSvgOutlines(const std::vector<uint8_t>& bytes, cairo_t* cr) {
    PagePicture laid;
    return Draw(bytes, cr, laid, OutlineStyle());
}

}  // namespace tpage
