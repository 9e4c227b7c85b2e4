#include "tools/tintorel_page/raster_picture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/tintorel_page/library_ptrs.h"
#include "tools/tintorel_page/limited_run.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/page_fit.h"
#include "tools/tintorel_page/picture_limits.h"
#include "tools/tintorel_page/png_end.h"
#include "tools/tintorel_page/tiff_size.h"

namespace tpage {

namespace {

// Pictures larger than this are read reduced to it: the page is drawn from
// them with a good filter, and twice its size in each direction keeps the
// finest lines as they would be from the whole picture.
constexpr int kReadWidth = 2 * kWidth, kReadHeight = 2 * kHeight;
// The loaders are given the file in pieces, as they would read it.
constexpr size_t kPiece = 64 * 1024;

bool IsFormat(GdkPixbufFormat* format, const char* kind) {
    if (!format) return false;
    const StringPtr name(gdk_pixbuf_format_get_name(format));
    return name && std::strcmp(name.get(), kind) == 0;
}

bool IsSvg(GdkPixbufFormat* format) { return IsFormat(format, "svg"); }

// The loader tells the size before it makes room for the pixels: the moment to
// refuse a picture too large, or to ask for it reduced. Some loaders (WebP)
// make room for the whole picture whatever is asked, so a refused one ends the
// work here rather than tell the loader to stop.
void OnSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    PictureClaim& claim = *static_cast<PictureClaim*>(data);
    claim.svg = IsSvg(gdk_pixbuf_loader_get_format(loader));
    claim.width = width;
    claim.height = height;
    if (claim.svg) {
        // Drawn by DrawSvg at the page's size, not by the loader at its own.
        gdk_pixbuf_loader_set_size(loader, 0, 0);
        return;
    }
    if (claim.width * claim.height > kMaxPicturePixels) FinishWork();
    double scale = std::min({1.0, static_cast<double>(kReadWidth) / width, static_cast<double>(kReadHeight) / height});
    if (scale < 1)
        gdk_pixbuf_loader_set_size(loader, std::max(1, static_cast<int>(std::lround(width * scale))),
                                   std::max(1, static_cast<int>(std::lround(height * scale))));
}

// The loaders' pixels, straight RGB or RGBA, as a premultiplied cairo surface.
SurfacePtr SurfaceFromPixbuf(GdkPixbuf* pixbuf) {
    int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    int channels = gdk_pixbuf_get_n_channels(pixbuf), rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const guchar* in = pixels + static_cast<size_t>(y) * rowstride;
        uint32_t* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x, in += channels) {
            uint32_t a = alpha ? in[3] : 255;
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            out[x] = a << 24 | pre(in[0]) << 16 | pre(in[1]) << 8 | pre(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

ReadResult LoadProblem(const GError* error, const std::vector<uint8_t>& bytes, PictureClaim& claim) {
    if (error && error->domain == GDK_PIXBUF_ERROR && error->code == GDK_PIXBUF_ERROR_UNKNOWN_TYPE)
        return ReadResult::kNotAPicture;
    if (error && error->domain == GDK_PIXBUF_ERROR && error->code == GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY)
        return ReadResult::kTooLarge;
    uint64_t width = 0, height = 0;
    if (claim.width == 0 && ReadTiffSize(bytes, width, height)) {
        claim.width = static_cast<int64_t>(std::min<uint64_t>(width, INT32_MAX));
        claim.height = static_cast<int64_t>(std::min<uint64_t>(height, INT32_MAX));
    }
    return ReadResult::kDamaged;
}

}  // namespace

ReadResult DrawRaster(const std::vector<uint8_t>& bytes, cairo_t* cr, PagePicture& picture, PictureClaim& claim) {
    if (bytes.empty()) return ReadResult::kNotAPicture;
    ObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(OnSizePrepared), &claim);
    GError* raw = nullptr;
    bool written = true;
    for (size_t at = 0; at < bytes.size() && written && !claim.svg; at += kPiece) {
        written = gdk_pixbuf_loader_write(loader.get(), bytes.data() + at, std::min(kPiece, bytes.size() - at), &raw);
        claim.svg = claim.svg || IsSvg(gdk_pixbuf_loader_get_format(loader.get()));
    }
    // Closing also finishes a loader given only the start of an SVG, which fails; that is not a problem.
    bool closed = gdk_pixbuf_loader_close(loader.get(), written && !claim.svg ? &raw : nullptr);
    ErrorPtr error(raw);
    claim.svg = claim.svg || IsSvg(gdk_pixbuf_loader_get_format(loader.get()));
    if (claim.svg) return ReadResult::kNotAPicture;
    if (!written || !closed) return LoadProblem(error.get(), bytes, claim);
    GdkPixbuf* loaded = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!loaded || (IsFormat(gdk_pixbuf_loader_get_format(loader.get()), "png") && !HasPngEnd(bytes)))
        return ReadResult::kDamaged;

    // A photograph taken with the camera turned is stored sideways with a note to turn it.
    ObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_apply_embedded_orientation(loaded));
    if (!pixbuf) return ReadResult::kDamaged;
    SurfacePtr surface = SurfaceFromPixbuf(pixbuf.get());
    if (!surface) return ReadResult::kTooLarge;
    cairo_save(cr);
    FitToPage(cr, gdk_pixbuf_get_width(pixbuf.get()), gdk_pixbuf_get_height(pixbuf.get()), picture);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    return ReadResult::kRead;
}

}  // namespace tpage
