/*
 * Paints each region of a line map in its own tint and returns the result as PNG bytes. PreviewPng
 * labels the regions, asks Tint for a colour for each label and has cairo hand the encoded file to
 * Append piece by piece.
 */
#include "tools/tintorel_page/page_preview.h"

#include <cairo.h>

#include <cmath>

#include "tools/tintorel_page/library_ptrs.h"
#include "tools/tintorel_page/regions.h"

namespace tpage {

namespace {

// The program's line colour.
constexpr uint32_t kLine = 0x000000;

// A light tint for region n: hues a golden angle apart, every other one a
// little darker, so that no two regions numbered near each other look alike.
uint32_t Tint(int n) {
    constexpr double kGoldenAngle = 137.50776, kSaturation = 0.8;
    const double kLightness = n % 2 ? 0.8 : 0.88;
    // The hue is in sixths of the colour circle, 0 up to 6. Region 1 gets 2.29 with lightness 0.8,
    // so chroma is 0.32 and second 0.093; case 2 with m = 0.64 then gives red 163, green 245, blue
    // 187.
    double hue = std::fmod(n * kGoldenAngle, 360.0) / 60.0;
    double chroma = (1 - std::fabs(2 * kLightness - 1)) * kSaturation;
    double second = chroma * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = chroma, g = second; break;
        case 1: r = second, g = chroma; break;
        case 2: g = chroma, b = second; break;
        case 3: g = second, b = chroma; break;
        case 4: r = second, b = chroma; break;
        default: r = chroma, b = second; break;
    }
    double m = kLightness - chroma / 2;
    auto channel = [m](double v) { return static_cast<uint32_t>(std::lround((v + m) * 255)); };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Cairo may call this many times for one file, so each piece goes at the end.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<uint8_t> PreviewPng(const LineMap& lines) {
    std::vector<int> label;
    LabelRegions(lines, label);
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < kHeight; ++y) {
        // Rows are found by the stride, which cairo chooses and which may be wider than the
        // pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < kWidth; ++x) {
            int region = label[y * kWidth + x];
            row[x] = region ? Tint(region) : kLine;
        }
    }
    // Cairo must be told that the pixels were changed behind its back before it reads them again.
    cairo_surface_mark_dirty(surface.get());
    std::vector<uint8_t> png;
    if (cairo_surface_write_to_png_stream(surface.get(), Append, &png) != CAIRO_STATUS_SUCCESS) return {};
    return png;
}

}  // namespace tpage
