#pragma once
// How the layout's logical units become device pixels. The layout, its hit
// tests and its timings are in logical units of the 800 x 600 screen; pixels
// are made at the scale the display shows them at, any real number.
//
// Logical edge v lies on device edge round(v * s). Shapes that meet in logical
// units therefore meet in device pixels with no gap and no overlap, every
// logical pixel covers a whole number of device pixels (at s < 1 some cover
// none), and at s = 1 every coordinate stays what it was.

#include "platform/drawing/geometry.h"

namespace plat {

class DeviceScale {
public:
    constexpr DeviceScale() = default;
    // factor > 0; anything else counts as 1.
    explicit DeviceScale(double factor) : factor_(factor > 0 ? factor : 1.0) {}

    // The largest scale at which a frame of frameWidth x frameHeight logical
    // units fits an output of outputWidth x outputHeight pixels.
    static DeviceScale ToFit(int frameWidth, int frameHeight, int outputWidth, int outputHeight);

    double Factor() const { return factor_; }
    bool IsOne() const { return factor_ == 1.0; }

    // The device edge of logical edge v.
    long long Edge(long long v) const;
    // The logical unit whose device pixels hold device pixel d: the largest u
    // with Edge(u) <= d.
    long long UnitOf(long long d) const;
    // The device pixels of a logical rectangle.
    Rect ToDevice(const Rect& logical) const;
    // The logical units whose device pixels meet a device rectangle.
    Rect UnitsMeeting(const Rect& device) const;

    friend bool operator==(const DeviceScale&, const DeviceScale&) = default;

private:
    double factor_ = 1.0;
};

}  // namespace plat
