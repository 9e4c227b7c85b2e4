#include "tools/tintorel_page/svg_picture.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tools/tintorel_page/library_ptrs.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/page_fit.h"

namespace tpage {

namespace {

// A style sheet of the user's, which outranks the drawing's own styles: every
// shape and every stroke is outlined in the colour given, at a width in page
// pixels whatever the drawing's scale, over the shapes' own fills; filters,
// which would blur the outlines, are left out.
std::string OutlineStyle(const char* colour) {
    return std::string("* { stroke: ") + colour + " !important; stroke-opacity: 1 !important;" +
           " stroke-width: " + std::to_string(kOutlineWidth) + "px !important;" +
           " stroke-dasharray: none !important; vector-effect: non-scaling-stroke !important;" +
           " filter: none !important; marker: none !important; }";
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

ReadResult DrawSvgOutlines(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& outlines) {
    // Drawn twice, outlined in black and in white: where the two differ an
    // outline shows, and where a later shape covers an outline they agree.
    // So every visible edge is found, whatever the colours on either side.
    std::vector<uint32_t> drawn[2];
    const char* colours[2] = {"#000", "#fff"};
    for (int i = 0; i < 2; ++i) {
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
        ContextPtr cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        PagePicture laid;
        ReadResult result = Draw(bytes, cr.get(), laid, OutlineStyle(colours[i]));
        if (result != ReadResult::kRead) return result;
        cairo_surface_flush(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        drawn[i].resize(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                drawn[i][y * kWidth + x] = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
    }
    outlines.assign(drawn[0].size(), 255);
    for (size_t i = 0; i < outlines.size(); ++i) {
        int most = 0;
        for (int shift : {0, 8, 16})
            most = std::max(most, std::abs(static_cast<int>((drawn[0][i] >> shift) & 0xFF) -
                                           static_cast<int>((drawn[1][i] >> shift) & 0xFF)));
        outlines[i] = static_cast<uint8_t>(255 - most);
    }
    return ReadResult::kRead;
}

}  // namespace tpage
