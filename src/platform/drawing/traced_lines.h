#pragma once
// Smooth lines for an 8-bit indexed image shown larger than 1:1. The pixels of
// one index, the lines, are traced once into curves; drawing then shows every
// other pixel's colour in the device pixels under it and the lines as the
// curves, anti-aliased at device resolution. Where a curve leaves part of a
// line pixel uncovered, the colour of the nearest pixel beside it (one of its
// eight neighbours that is not a line) fills that part, so a colour always
// reaches the curve and never crosses it.
//
// Which device pixels show an image pixel: image point (x, y) lands on device
// point (originX + x * scale, originY + y * scale), and a device pixel shows
// the image pixel under its centre (the one before, for a centre right on an
// edge). At a scale of 1 or less, or before any trace, the drawing is exactly
// that pixel's colour, with no curves.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/drawing/geometry.h"

namespace plat {

// An 8-bit indexed image. Pixel (x, y), y counted from the top, is byte
// (bottomUp ? height - 1 - y : y) * stride + x of pixels.
struct IndexImage {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool bottomUp = false;
};

// Where the image lies on the device, as above. scale is any real number.
struct ImagePlacement {
    double scale = 1;
    double originX = 0;
    double originY = 0;
    friend bool operator==(const ImagePlacement&, const ImagePlacement&) = default;
};

// Device pixels to draw into: pixels holds device pixel (bounds.left,
// bounds.top), rows are stride pixels apart, and nothing outside bounds is
// written. Pixels are 0xAARRGGBB words, as the palette's.
struct DeviceTarget {
    uint32_t* pixels = nullptr;
    int stride = 0;
    Rect bounds;
};

// The device pixels that show image pixels [part.left, part.right) x
// [part.top, part.bottom).
Rect DeviceRectOf(const ImagePlacement& placement, const Rect& part);

class TracedLines {
public:
    // A device pixel's colour depends on the image pixels up to this far from
    // the pixel it shows: after pixels change, draw their rectangle grown by
    // this much on every side.
    static constexpr int kReach = 1;

    TracedLines();
    ~TracedLines();
    TracedLines(const TracedLines&) = delete;
    TracedLines& operator=(const TracedLines&) = delete;

    // Traces the pixels of the image that hold lineIndex. The lines must stay
    // as they are until the next trace: drawing may change every other pixel.
    // False when the image is not usable or the trace failed for want of
    // memory; the image is then drawn without curves.
    bool Trace(const IndexImage& image, uint8_t lineIndex);
    // Drops the curves.
    void Clear();
    bool IsTraced() const { return traced_; }
    // The image the lines were traced from (its pixels), or null.
    const uint8_t* TracedPixels() const { return tracedPixels_; }

    // Draws the image's pixels in part (image coordinates, y from the top),
    // through palette (256 entries), into the device pixels of
    // DeviceRectOf(placement, part) that lie in target.bounds. The image must
    // be the one traced, of the same size. Every device pixel comes out the
    // same however the image is cut into parts. Returns the device rectangle
    // written.
    Rect Draw(const IndexImage& image, const uint32_t* palette, const ImagePlacement& placement, const Rect& part,
              const DeviceTarget& target);

private:
    struct Curves;
    struct Raster;

    void MakeRaster(const ImagePlacement& placement);

    bool traced_ = false;
    const uint8_t* tracedPixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    uint8_t lineIndex_ = 0;
    std::unique_ptr<Curves> curves_;
    // The lines' coverage of the device pixels at the last placement drawn.
    std::unique_ptr<Raster> raster_;
};

// The lines traced for the image whose pixels start at pixels, or null: how a
// drawing routine that is handed only the image finds its curves.
TracedLines* FindTracedLines(const void* pixels);

}  // namespace plat
