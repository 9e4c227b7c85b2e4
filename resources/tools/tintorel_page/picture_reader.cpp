/*
 * Reads a picture file and leaves it as page-sized 0xRRGGBB pixels, scaled and centred on white.
 * ReadPicture first checks that the file can be opened, then finds its kind, and hands it to
 * DrawSvg or DrawRaster, which draw on the same cairo page. FitToPage sets the scale for both and
 * notes in the PagePicture which part of the page the picture covers. The pixels are copied out
 * only after drawing has succeeded, so the picture is complete only when the result is kRead.
 */
#include "tools/tintorel_page/picture_reader.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/tintorel_page/page_file.h"

namespace tpage {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
// g_object_unref takes any GObject, so this one deleter serves both the SVG handle and the
// pixbufs.
struct ObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using ObjectPtr = std::unique_ptr<T, ObjectDeleter>;
// unique_ptr does not call its deleter on null, so the pointer can be filled whether or not a call
// reported an error.
struct ErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Fits a picture of width x height into the page, keeping its proportions,
// and notes the pixels it covers whole.
void FitToPage(cairo_t* cr, double width, double height, PagePicture& picture) {
    double scale = std::min(kWidth / width, kHeight / height);
    double left = (kWidth - width * scale) / 2, top = (kHeight - height * scale) / 2;
    cairo_translate(cr, left, top);
    cairo_scale(cr, scale, scale);
    // A small tolerance so that a picture filling the page exactly is not cut by rounding.
    constexpr double kSlack = 1e-6;
    // The start is rounded up and the end down, so partly covered edge pixels, blended with the
    // white paper, stay out. For 1000 x 460 the scale is 0.66 and the picture spans 78.2 to 381.8
    // down the page: top = 79, bottom = 381, with bottom itself not included. A very thin picture
    // can give an empty range, left equal to right.
    picture.left = std::clamp(static_cast<int>(std::ceil(left - kSlack)), 0, kWidth);
    picture.top = std::clamp(static_cast<int>(std::ceil(top - kSlack)), 0, kHeight);
    picture.right = std::clamp(static_cast<int>(std::floor(left + width * scale + kSlack)), picture.left, kWidth);
    picture.bottom = std::clamp(static_cast<int>(std::floor(top + height * scale + kSlack)), picture.top, kHeight);
}

ReadResult DrawSvg(cairo_t* cr, const std::string& path, PagePicture& picture) {
    GError* raw = nullptr;
    ObjectPtr<RsvgHandle> handle(rsvg_handle_new_from_file(path.c_str(), &raw));
    ErrorPtr error(raw);
    if (!handle) return ReadResult::kDamaged;
    double width = 0, height = 0;
    // Without a usable size the drawing is given the page's, which also keeps FitToPage from
    // dividing by zero.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0 || height <= 0) {
        width = kWidth;
        height = kHeight;
    }
    RsvgRectangle viewport{0, 0, width, height};
    cairo_save(cr);
    FitToPage(cr, width, height, picture);
    bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &raw);
    // raw is still null after a good load, so it can serve the second call; error then owns
    // whatever that call reported.
    error.reset(raw);
    cairo_restore(cr);
    return drawn ? ReadResult::kRead : ReadResult::kDamaged;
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
        // Rows are found by rowstride, not width * channels, because the loader may pad them.
        const guchar* in = pixels + static_cast<size_t>(y) * rowstride;
        uint32_t* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x, in += channels) {
            uint32_t a = alpha ? in[3] : 255;
            // cairo expects colours already multiplied by their alpha. Adding 127 rounds to the
            // nearest value: 100 at alpha 130 is 13127 / 255 = 51, where plain division would give
            // 50.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            out[x] = a << 24 | pre(in[0]) << 16 | pre(in[1]) << 8 | pre(in[2]);
        }
    }
    // cairo has to be told that the pixels were written behind its back, or it may draw from what
    // it knew before.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

ReadResult DrawRaster(cairo_t* cr, const std::string& path, PagePicture& picture) {
    GError* raw = nullptr;
    ObjectPtr<GdkPixbuf> loaded(gdk_pixbuf_new_from_file(path.c_str(), &raw));
    ErrorPtr error(raw);
    if (!loaded) {
        // Error codes are only unique within their domain, so both are compared.
        if (error && error->domain == GDK_PIXBUF_ERROR && error->code == GDK_PIXBUF_ERROR_UNKNOWN_TYPE)
            return ReadResult::kNotAPicture;
        if (error && error->domain == GDK_PIXBUF_ERROR && error->code == GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY)
            return ReadResult::kTooLarge;
        return ReadResult::kDamaged;
    }
    // A photograph taken with the camera turned is stored sideways with a note to turn it.
    ObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_apply_embedded_orientation(loaded.get()));
    if (!pixbuf) return ReadResult::kDamaged;
    SurfacePtr surface = SurfaceFromPixbuf(pixbuf.get());
    if (!surface) return ReadResult::kTooLarge;
    cairo_save(cr);
    // The size is taken from the turned pixbuf: a quarter turn swaps width and height, and those
    // of the loaded one would give the wrong proportions.
    FitToPage(cr, gdk_pixbuf_get_width(pixbuf.get()), gdk_pixbuf_get_height(pixbuf.get()), picture);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    return ReadResult::kRead;
}

// Sorts out the plain file problems before a loader sees the path. Folders are caught by stat
// because opening one for reading can succeed, and the trial fopen is needed because stat works
// without permission to read the file itself.
ReadResult CheckFile(const std::string& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return errno == EACCES ? ReadResult::kNoPermission : ReadResult::kNotFound;
    if (S_ISDIR(st.st_mode)) return ReadResult::kIsFolder;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return errno == EACCES ? ReadResult::kNoPermission : ReadResult::kNotFound;
    std::fclose(f);
    return ReadResult::kRead;
}

}  // namespace

ReadResult ReadPicture(const std::string& path, PagePicture& picture) {
    ReadResult result = CheckFile(path);
    if (result != ReadResult::kRead) return result;
    // The kind of picture comes from the file's contents, not its name.
    // Where the loaders have no SVG reader, the name tells.
    GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path.c_str(), nullptr, nullptr);
    bool svg = EndsWith(path, ".svg");
    // A known format overrules the name, so a PNG called kite.svg is still drawn as a raster
    // picture. The name string is a copy to be freed here; the format belongs to the library.
    if (format) {
        gchar* name = gdk_pixbuf_format_get_name(format);
        svg = std::strcmp(name, "svg") == 0;
        g_free(name);
    } else if (!svg) {
        return ReadResult::kNotAPicture;
    }

    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    ContextPtr cr(cairo_create(surface.get()));
    // White goes under the picture so that margins and see-through parts come out as paper; the
    // new surface is black.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    picture.vector = svg;
    result = svg ? DrawSvg(cr.get(), path, picture) : DrawRaster(cr.get(), path, picture);
    if (result != ReadResult::kRead) return result;
    // Drawing may still be pending inside cairo, so it is flushed before the bytes are read
    // directly.
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    picture.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        // The top byte of an RGB24 pixel is unused and its value is not defined, so it is masked
        // off.
        for (int x = 0; x < kWidth; ++x) picture.pixels[y * kWidth + x] = row[x] & 0xFFFFFF;
    }
    return ReadResult::kRead;
}

}  // namespace tpage
