/*
 * Draws a PNG or SVG on a white page, splits it into line and paper pixels, and turns such a line
 * map into the bytes of a one-bit page file and back. The map is what the steps share:
 * RenderPicture fills it, FillSpecks changes it in place and EncodePage reads it. FillSpecks
 * measures the paper areas through LabelRegions, so it belongs after rendering and before
 * encoding. The loops index the map as kWidth * kHeight bytes, so a caller must pass one of that
 * size.
 */
#include "tools/tintorel_page/page_convert.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <memory>

namespace tpage {

namespace {

// When cairo cannot create a surface it hands back one in an error state, not null, and that one
// has to be released too.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

// Only s is lowered, so tail must be given in lower case: "KITE.SVG" ends with ".svg". The length
// test comes first because std::equal reads tail.size() characters from s.
bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Fits a picture of width x height into the page, keeping its proportions.
void FitToPage(cairo_t* cr, double width, double height) {
    // The smaller ratio makes both sides fit: 1320 x 460 gives min(0.5, 1) = 0.5, so 660 x 230
    // with 115 blank rows above and below. The shift is set before the scale so that it counts in
    // page pixels.
    double scale = std::min(kWidth / width, kHeight / height);
    cairo_translate(cr, (kWidth - width * scale) / 2, (kHeight - height * scale) / 2);
    cairo_scale(cr, scale, scale);
}

bool DrawSvg(cairo_t* cr, const std::string& path, std::string& error) {
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(rsvg_handle_new_from_file(path.c_str(), &gerror));
    if (!handle) {
        error = gerror ? gerror->message : "not an SVG picture";
        if (gerror) g_error_free(gerror);
        return false;
    }
    double width = 0, height = 0;
    // An SVG need not have a size in pixels. It then gets the page's own size, which makes the
    // scale 1 and keeps zero out of the divisions in FitToPage.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0 || height <= 0) {
        width = kWidth;
        height = kHeight;
    }
    RsvgRectangle viewport{0, 0, width, height};
    cairo_save(cr);
    FitToPage(cr, width, height);
    bool ok = rsvg_handle_render_document(handle.get(), cr, &viewport, &gerror);
    cairo_restore(cr);
    if (!ok) {
        error = gerror ? gerror->message : "the SVG picture cannot be drawn";
        if (gerror) g_error_free(gerror);
    }
    return ok;
}

bool DrawPng(cairo_t* cr, const std::string& path, std::string& error) {
    SurfacePtr png(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(png.get()));
        return false;
    }
    int width = cairo_image_surface_get_width(png.get()), height = cairo_image_surface_get_height(png.get());
    if (width <= 0 || height <= 0) {
        error = "the PNG picture is empty";
        return false;
    }
    cairo_save(cr);
    FitToPage(cr, width, height);
    cairo_set_source_surface(cr, png.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace

bool RenderPicture(const std::string& path, LineMap& lines, std::string& error) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    ContextPtr cr(cairo_create(surface.get()));
    // The paper is painted first because a new surface is black: bare margins and see-through
    // parts would otherwise count as line.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    bool ok = EndsWith(path, ".svg") ? DrawSvg(cr.get(), path, error) : DrawPng(cr.get(), path, error);
    if (!ok) return false;
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    lines.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < kWidth; ++x) {
            uint32_t p = row[x];
            // The weights add up to 1000, so white stays 255. Pure red gives 76 and becomes line,
            // pure green gives 149 and becomes paper.
            int luma = (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000;
            lines[y * kWidth + x] = luma < 128 ? 1 : 0;
        }
    }
    return true;
}

// A flood fill with its own stack instead of recursion, since one area can hold all 303600 pixels
// of the page. Areas are numbered in the order their first pixel is met, from the top left.
int LabelRegions(const LineMap& lines, std::vector<int>& label) {
    label.assign(lines.size(), 0);
    int count = 0;
    std::vector<int> stack;
    for (int start = 0; start < kWidth * kHeight; ++start) {
        if (lines[start] || label[start]) continue;
        // A pixel is labelled when it is pushed, not when it is popped, so it enters the stack
        // only once.
        label[start] = ++count;
        stack.push_back(start);
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            int x = i % kWidth, y = i / kWidth;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                // Without the column test the left edge would join the row above: pixel 660 is the
                // start of row 1, and 659 the end of row 0.
                if (n[0] < 0 || n[0] >= kWidth || n[1] < 0 || n[1] >= kHeight) continue;
                int j = n[1] * kWidth + n[0];
                if (!lines[j] && !label[j]) {
                    label[j] = count;
                    stack.push_back(j);
                }
            }
        }
    }
    return count;
}

void FillSpecks(LineMap& lines, int minPixels) {
    std::vector<int> label;
    int count = LabelRegions(lines, label);
    // Slot 0 counts the line pixels and is skipped below. The sizes are complete before the first
    // pixel changes, so filling one speck cannot affect another; an area of exactly minPixels
    // stays paper.
    std::vector<int> size(count + 1, 0);
    for (int l : label) ++size[l];
    for (size_t i = 0; i < lines.size(); ++i)
        if (label[i] && size[label[i]] < minPixels) lines[i] = 1;
}

namespace {

constexpr int kRowBytes = (kWidth + 31) / 32 * 4;
constexpr uint32_t kPixelOffset = 14 + 40 + 8;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// The caller makes sure that at + 3 lies inside the data. The top byte is widened first because a
// value of 128 or more shifted by 24 does not fit an int.
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}

}  // namespace

std::vector<uint8_t> EncodePage(const LineMap& lines) {
    std::vector<uint8_t> out;
    uint32_t imageSize = kRowBytes * kHeight;
    out.push_back('T');
    out.push_back('P');
    Put32(out, kPixelOffset + imageSize);
    Put32(out, 0);  // page-clear flag and the reserved word
    Put32(out, kPixelOffset);
    Put32(out, 40);
    Put32(out, kWidth);
    Put32(out, kHeight);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 2);
    Put32(out, 0);
    Put32(out, 0x000000);  // clear bits: line
    Put32(out, 0xFFFFFF);  // set bits: paper
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int b = 0; b < kRowBytes; ++b) {
            uint8_t bits = 0;
            for (int k = 0; k < 8; ++k) {
                int x = b * 8 + k;
                // The column is tested before the map is read, as past column 659 the index would
                // land in the next row. The spare bits are set like paper.
                if (x >= kWidth || !lines[y * kWidth + x]) bits |= 0x80 >> k;
            }
            out.push_back(bits);
        }
    }
    return out;
}

bool DecodePage(const std::vector<uint8_t>& file, LineMap& lines) {
    if (file.size() < kPixelOffset || file[0] != 'T' || file[1] != 'P') return false;
    if (Get32(file, 18) != kWidth || Get32(file, 22) != kHeight || file[28] != 1 || file[29] != 0) return false;
    uint32_t offset = Get32(file, 10);
    // The offset is compared with the size first; otherwise the unsigned subtraction could wrap
    // round and let a short file through. Until this test has passed, lines keeps its old
    // contents.
    if (offset > file.size() || file.size() - offset < static_cast<size_t>(kRowBytes) * kHeight) return false;
    lines.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    for (int row = 0; row < kHeight; ++row) {
        const uint8_t* bits = file.data() + offset + static_cast<size_t>(row) * kRowBytes;
        int y = kHeight - 1 - row;
        for (int x = 0; x < kWidth; ++x) lines[y * kWidth + x] = (bits[x / 8] & (0x80 >> (x % 8))) ? 0 : 1;
    }
    return true;
}

}  // namespace tpage
