/*
 * Turns a picture file into page pixels by way of a child process. ReadPicture opens the file,
 * sets up a DrawnPage in shared memory and has RunLimited run DrawPage, which tries the raster
 * loaders first and the SVG reader second. The child writes its claim, result and pixels straight
 * into that page, so what it learned before being stopped is still there. ReadPicture then weighs
 * the claim, the way the run ended and the result, in that order, before it copies pixels out.
 */
#include "tools/tintorel_page/picture_reader.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <new>

#include "tools/tintorel_page/library_ptrs.h"
#include "tools/tintorel_page/limited_run.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/picture_file.h"
#include "tools/tintorel_page/picture_limits.h"
#include "tools/tintorel_page/raster_picture.h"
#include "tools/tintorel_page/svg_picture.h"

namespace tpage {

namespace {

// What the child hands back, in memory shared with it.
struct DrawnPage {
    ReadResult result;
    bool drawn;  // the pixels below are the page
    PictureClaim claim;
    int left, top, right, bottom;
    bool vector;
    uint32_t pixels[kWidth * kHeight];
    uint8_t outlines[kWidth * kHeight];
};

// Only s is lowered, so tail must be given in lower case: "A.SVG" ends with ".svg".
bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The work of the child: the file read, the picture drawn on white paper.
void DrawPage(const PictureFile& file, bool namedSvg, DrawnPage& page) {
    std::vector<uint8_t> bytes;
    page.result = file.ReadAll(bytes);
    if (page.result != ReadResult::kRead) return;

    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    ContextPtr cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    PagePicture picture;
    // The kind of picture comes from the file's contents, not its name.
    // Where the loaders have no SVG reader, the name tells.
    page.result = DrawRaster(bytes, cr.get(), picture, page.claim);
    if (page.result == ReadResult::kNotAPicture && (page.claim.svg || namedSvg)) {
        // Noted before drawing starts, so that ReadPicture can answer kTooComplicated if the
        // limits stop DrawSvg.
        page.claim.svg = true;
        page.result = DrawSvg(bytes, cr.get(), picture);
    }
    if (page.result != ReadResult::kRead) return;
    if (picture.vector) {
        std::vector<uint8_t> outlines;
        page.result = DrawSvgOutlines(bytes, outlines);
        if (page.result != ReadResult::kRead) return;
        std::copy(outlines.begin(), outlines.end(), page.outlines);
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < kHeight; ++y) {
        // Rows are stride bytes apart, which may be more than kWidth words; the top byte of an
        // RGB24 word is unused and is masked off.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < kWidth; ++x) page.pixels[y * kWidth + x] = row[x] & 0xFFFFFF;
    }
    page.left = picture.left;
    page.top = picture.top;
    page.right = picture.right;
    page.bottom = picture.bottom;
    page.vector = picture.vector;
    // Set last: result is kRead as soon as the file is read, so only this flag shows that the
    // pixels were all copied.
    page.drawn = true;
}

}  // namespace

ReadResult ReadPicture(const std::string& path, PagePicture& picture) {
    PictureFile file;
    ReadResult opened = file.Open(path);
    if (opened != ReadResult::kRead) return opened;

    SharedMemory shared(sizeof(DrawnPage));
    if (!shared.data()) return ReadResult::kTooLarge;
    DrawnPage& page = *new (shared.data()) DrawnPage{};
    RunEnd end = RunLimited([&] { DrawPage(file, EndsWith(path, ".svg"), page); },
                            {kMaxReadTime, kMaxReadMemory});

    picture.fileWidth = page.claim.width;
    picture.fileHeight = page.claim.height;
    // Comes before the run's end is looked at, because OnSizePrepared stops the work with result
    // still kRead. A claim of 10,000 x 6,000 is 60,000,000 pixels and is refused; an SVG is
    // exempt, being drawn at the page's size.
    if (!page.claim.svg && page.claim.width * page.claim.height > kMaxPicturePixels)
        return ReadResult::kTooManyPixels;
    if (end == RunEnd::kFinished) {
        if (page.result != ReadResult::kRead) return page.result;
        if (!page.drawn) return ReadResult::kDamaged;
        picture.pixels.assign(page.pixels, page.pixels + kWidth * kHeight);
        picture.left = page.left;
        picture.top = page.top;
        picture.right = page.right;
        picture.bottom = page.bottom;
        picture.vector = page.vector;
        if (page.vector) picture.outlines.assign(page.outlines, page.outlines + kWidth * kHeight);
        return ReadResult::kRead;
    }
    // A loader or librsvg that crashed met a file it could not make sense of.
    if (end == RunEnd::kCrashed) return ReadResult::kDamaged;
    return page.claim.svg ? ReadResult::kTooComplicated : ReadResult::kTooLarge;
}

}  // namespace tpage
