/*
 * Moves pictures between a Surface and PNG files by way of a temporary cairo image surface.
 * Writing copies the pixels into cairo first and creates the file only then; cairo's encoder hands
 * its output piece by piece to a callback that writes to the open descriptor. Reading lets cairo
 * decode the file, then copies the pixels out.
 */
#include "platform/drawing/png_file.h"

#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plat {

namespace {

struct Output {
    int fd = -1;
    bool bFailed = false;
};

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
// interrupted by a signal is simply repeated.
cairo_status_t WriteBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Output*>(closure);
    while (length > 0) {
        const ssize_t n = write(out->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            out->bFailed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PngWritten WritePngFile(const std::string& path, const Surface& image) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.Width(), image.Height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return PngWritten::Failed;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Row by row, since cairo's stride may exceed width * 4. RGB24 ignores the top byte, which
    // drops the alpha.
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, image.Row(y), static_cast<size_t>(image.Width()) * 4);
    cairo_surface_mark_dirty(surface);

    // O_EXCL: a picture kept earlier, or one another program just made, stays.
    Output out;
    out.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out.fd < 0) {
        // Read before the cleanup below, which may change errno.
        const bool bExists = errno == EEXIST;
        cairo_surface_destroy(surface);
        return bExists ? PngWritten::Exists : PngWritten::Failed;
    }
    const bool bWritten = cairo_surface_write_to_png_stream(surface, WriteBytes, &out) == CAIRO_STATUS_SUCCESS &&
                          !out.bFailed;
    cairo_surface_destroy(surface);
    // Some write errors are reported only by close, so its result counts too.
    const bool bClosed = close(out.fd) == 0;
    if (bWritten && bClosed) return PngWritten::Written;
    // Reached only once open has created the file, so this removes no earlier picture.
    unlink(path.c_str());
    return PngWritten::Failed;
}

bool ReadPngFile(const std::string& path, Surface& image) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Replaced only after a successful decode; on failure the caller's image is untouched.
    image = Surface(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // Colours stay as cairo holds them, premultiplied: 0x80808080 becomes 0xFF808080.
        for (int x = 0; x < width; ++x) image.Set(x, y, row[x] | 0xFF000000u);
    }
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace plat
