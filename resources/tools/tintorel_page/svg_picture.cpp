#include "tools/tintorel_page/svg_picture.h"

#include <librsvg/rsvg.h>

#include "tools/tintorel_page/library_ptrs.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/page_fit.h"

namespace tpage {

ReadResult DrawSvg(const std::vector<uint8_t>& bytes, cairo_t* cr, PagePicture& picture) {
    GError* raw = nullptr;
    // From memory, without a base file: librsvg then loads no referenced file.
    ObjectPtr<RsvgHandle> handle(rsvg_handle_new_from_data(bytes.data(), bytes.size(), &raw));
    ErrorPtr error(raw);
    if (!handle) return ReadResult::kDamaged;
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

}  // namespace tpage
