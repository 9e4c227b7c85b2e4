// PNG reading and writing through cairo's image surfaces, which hold pixels as
// 0x00RRGGBB words just as the platform's surfaces do (less the alpha byte).

#include "png_file.h"

#include <cairo.h>

using plat::Pixel;
using plat::Surface;

// Copies the pixels row by row into a cairo image of the same size and lets cairo encode it; false
// also when cairo cannot make that image.
bool WritePng(const Surface& surface, const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface.Width(), surface.Height());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < surface.Height(); ++y) {
        // The stride is in bytes and cairo may pad a row, so the row address is worked out on the
        // byte pointer before the cast to words.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        // RGB24 leaves the top byte unused, so 0xFF112233 is stored as 0x00112233.
        for (int x = 0; x < surface.Width(); ++x) row[x] = surface.At(x, y) & 0x00FFFFFFu;
    }
    // Cairo must be told that its pixels were changed directly, before it uses the image again.
    cairo_surface_mark_dirty(image);
    bool bWritten = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return bWritten;
}

// The target surface is replaced only after a successful load, so a failed read leaves it as it
// was.
bool ReadPng(const std::string& path, Surface* surface) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns an error surface, not null, so the status tells and the destroy
    // below suits both outcomes.
    bool bRead = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    if (bRead) {
        cairo_surface_flush(image);
        int width = cairo_image_surface_get_width(image);
        int height = cairo_image_surface_get_height(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        int stride = cairo_image_surface_get_stride(image);
        *surface = Surface(width, height);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            // Puts back the opaque alpha that writing dropped: 0x00112233 becomes 0xFF112233, so
            // whole pixels can be compared.
            for (int x = 0; x < width; ++x) surface->Set(x, y, 0xFF000000u | (row[x] & 0x00FFFFFFu));
        }
    }
    cairo_surface_destroy(image);
    return bRead;
}
