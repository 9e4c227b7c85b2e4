// PDF encoding with cairo's PDF surface.

#include "platform/print/pdf_page.h"

#include <cairo-pdf.h>
#include <cairo.h>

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

bool DrawRaster(cairo_surface_t* document, const Surface& raster, const Paper& paper) {
    ContextHandle cr(cairo_create(document));
    if (raster.Width() > 0 && raster.Height() > 0) {
        // Every pixel the program draws is opaque, so the words read as RGB24.
        SurfaceHandle image(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<Pixel*>(raster.Data())), CAIRO_FORMAT_RGB24, raster.Width(),
            raster.Height(), raster.Width() * 4));
        if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
        cairo_translate(cr.get(), HmmToPoints(paper.left), HmmToPoints(paper.top));
        cairo_scale(cr.get(), 72.0 / kPrinterDpi, 72.0 / kPrinterDpi);
        cairo_set_source_surface(cr.get(), image.get(), 0, 0);
        // Device pixels stay sharp squares: the frame's edges must not blur.
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr.get(), 0, 0, raster.Width(), raster.Height());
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
