// PNG reading and writing through cairo's image surfaces.

#include "golden_frame.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {

// Lets every early return below release its surface, including one that cairo handed back in an
// error state.
struct SurfaceCloser {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, SurfaceCloser>;

// Golden pictures lie in the source tree, so an update overwrites the checked-in files; frames
// that differ go to the build tree instead.
std::string GoldenPath(const std::string& name) {
    return std::string(TINTOREL_SOURCE_DIR) + "/tests/dialogs/golden/" + name + ".png";
}

bool WritePng(const plat::Surface& frame, const plat::Rect& area, const std::string& path) {
    CairoSurface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.Width(), area.Height()));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
    // Cairo wants a flush before its pixels are touched directly and a dirty mark afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < area.Height(); ++y) {
        // The stride counts bytes and may include padding, so the row is found on the byte pointer
        // before the cast to pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < area.Width(); ++x) row[x] = frame.At(area.left + x, area.top + y) & 0xFFFFFF;
    }
    cairo_surface_mark_dirty(image.get());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return cairo_surface_write_to_png(image.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string CompareWithGolden(const plat::Surface& frame, const plat::Rect& area, const std::string& name) {
    std::string path = GoldenPath(name);
    // Only the variable's presence counts, so even an empty value or 0 rewrites the picture and
    // skips the comparison.
    if (std::getenv("TINTOREL_UPDATE_GOLDEN")) return WritePng(frame, area, path) ? "" : "cannot write " + path;

    std::string actual = std::string(TINTOREL_BINARY_DIR) + "/golden-actual/" + name + ".png";
    CairoSurface golden(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(golden.get()) != CAIRO_STATUS_SUCCESS) {
        WritePng(frame, area, actual);
        return "no golden picture " + path + " (TINTOREL_UPDATE_GOLDEN=1 writes it)";
    }
    int width = cairo_image_surface_get_width(golden.get());
    int height = cairo_image_surface_get_height(golden.get());
    // The loop below takes its limits from the golden picture, so a size mismatch must return
    // first or it would read the wrong part of the frame.
    if (width != area.Width() || height != area.Height()) {
        WritePng(frame, area, actual);
        std::ostringstream out;
        out << name << ": golden is " << width << "x" << height << ", frame part " << area.Width() << "x"
            << area.Height();
        return out.str();
    }
    const unsigned char* data = cairo_image_surface_get_data(golden.get());
    int stride = cairo_image_surface_get_stride(golden.get());
    long differing = 0;
    plat::Point first{-1, -1};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // The top byte carries no colour: 0xFF102030 and 0x00102030 count as equal.
            if ((row[x] & 0xFFFFFF) == (frame.At(area.left + x, area.top + y) & 0xFFFFFF)) continue;
            // Keeps the first difference in row order, relative to the area: with area.left at
            // 100, a reported x of 5 is frame column 105.
            if (differing++ == 0) first = {x, y};
        }
    }
    if (differing == 0) return "";
    WritePng(frame, area, actual);
    std::ostringstream out;
    out << name << ": " << differing << " pixels differ, the first at (" << first.x << ", " << first.y
        << "); the frame is in " << actual;
    return out.str();
}
