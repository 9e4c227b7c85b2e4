// PDF encoding with cairo's PDF surface.

#include "platform/print/pdf_page.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

namespace plat {
namespace {

// The pump is called after every quarter megabyte, often enough to keep the
// windows painted and rarely enough not to cost anything.
constexpr size_t kPumpEvery = 256 * 1024;

struct PdfSink {
    std::vector<uint8_t>* pdf;
    const JobPump* pump;
    size_t sinceLastPump = 0;
    bool bGivenUp = false;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<PdfSink*>(closure);
    if (sink->bGivenUp) return CAIRO_STATUS_WRITE_ERROR;
    sink->pdf->insert(sink->pdf->end(), data, data + length);
    sink->sinceLastPump += length;
    if (sink->sinceLastPump >= kPumpEvery) {
        sink->sinceLastPump = 0;
        if (*sink->pump && !(*sink->pump)()) {
            sink->bGivenUp = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
    }
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextHandle = std::unique_ptr<cairo_t, ContextDeleter>;

bool IsWhite(Pixel p) { return (p & 0xFFFFFF) == 0xFFFFFF; }

// The smallest rectangle holding every pixel that is not white.
Rect InkBounds(const Surface& raster) {
    Rect ink{raster.Width(), raster.Height(), 0, 0};
    for (int y = 0; y < raster.Height(); ++y) {
        const Pixel* row = raster.Row(y);
        int x = 0;
        while (x < raster.Width() && IsWhite(row[x])) ++x;
        if (x == raster.Width()) continue;
        int right = raster.Width();
        while (IsWhite(row[right - 1])) --right;
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, right), y + 1};
    }
    return ink.IsEmpty() ? Rect{} : ink;
}

bool DrawRaster(cairo_surface_t* document, const Surface& raster, const Paper& paper) {
    ContextHandle cr(cairo_create(document));
    // The paper is white already: only the part of the raster with something
    // on it goes into the document, which saves most of the encoding.
    Rect ink = InkBounds(raster);
    if (!ink.IsEmpty()) {
        // Every pixel the program draws is opaque, so the words read as RGB24.
        auto* first = reinterpret_cast<unsigned char*>(const_cast<Pixel*>(raster.Row(ink.top) + ink.left));
        SurfaceHandle image(cairo_image_surface_create_for_data(first, CAIRO_FORMAT_RGB24, ink.Width(), ink.Height(),
                                                                raster.Width() * 4));
        if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
        cairo_translate(cr.get(), HmmToPoints(paper.left), HmmToPoints(paper.top));
        cairo_scale(cr.get(), 72.0 / kPrinterDpi, 72.0 / kPrinterDpi);
        cairo_set_source_surface(cr.get(), image.get(), ink.left, ink.top);
        // Device pixels stay sharp squares: the frame's edges must not blur.
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr.get(), ink.left, ink.top, ink.Width(), ink.Height());
        cairo_fill(cr.get());
    }
    cairo_show_page(cr.get());
    return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool EncodePdfPage(const Surface& raster, const Paper& paper, std::vector<uint8_t>& pdf, const JobPump& pump) {
    pdf.clear();
    PdfSink sink{&pdf, &pump};
    bool bDrawn = false;
    {
        SurfaceHandle document(cairo_pdf_surface_create_for_stream(WriteToSink, &sink, HmmToPoints(paper.width),
                                                                   HmmToPoints(paper.length)));
        if (cairo_surface_status(document.get()) == CAIRO_STATUS_SUCCESS) {
            bDrawn = DrawRaster(document.get(), raster, paper);
            cairo_surface_finish(document.get());
            bDrawn = bDrawn && cairo_surface_status(document.get()) == CAIRO_STATUS_SUCCESS;
        }
    }
    if (!bDrawn || sink.bGivenUp) {
        pdf.clear();
        return false;
    }
    return true;
}

}  // namespace plat
