#include "platform/drawing/device_scale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace plat {

namespace {

// Edges are taken to 1/4096 of a pixel, as the pictures' phases are.
constexpr double kEdgeSteps = 4096;

int HeldInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

DeviceScale DeviceScale::ToFit(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return DeviceScale();
    const double byWidth = static_cast<double>(outputWidth) / frameWidth;
    const double byHeight = static_cast<double>(outputHeight) / frameHeight;
    return DeviceScale(std::min(byWidth, byHeight));
}

long long DeviceScale::Edge(long long v) const {
    if (IsOne()) return v;
    // Far beyond any surface, edges are only held in range.
    constexpr double kFar = 4e18;
    // An edge half way across a pixel (1.5 v at an odd v, say) goes to the
    // pixel's far side however the product rounds, as the pictures' own
    // drawings put it (resgen::PixelsOf): a picture and the place it is
    // copied to then hold the same pixels.
    const double edge = std::round(static_cast<double>(v) * factor_ * kEdgeSteps) / kEdgeSteps;
    return static_cast<long long>(std::clamp(std::floor(edge + 0.5), -kFar, kFar));
}

long long DeviceScale::UnitOf(long long d) const {
    if (IsOne()) return d;
    // A first guess from the inverse, then the exact answer by the edges
    // themselves, so that rounding in either direction cannot disagree.
    long long u = static_cast<long long>(std::floor((static_cast<double>(d) + 0.5) / factor_));
    while (Edge(u) > d) --u;
    while (Edge(u + 1) <= d) ++u;
    return u;
}

Rect DeviceScale::ToDevice(const Rect& logical) const {
    if (IsOne()) return logical;
    return {HeldInt(Edge(logical.left)), HeldInt(Edge(logical.top)), HeldInt(Edge(logical.right)),
            HeldInt(Edge(logical.bottom))};
}

Rect DeviceScale::UnitsMeeting(const Rect& device) const {
    if (IsOne() || device.IsEmpty()) return device;
    return {HeldInt(UnitOf(device.left)), HeldInt(UnitOf(device.top)), HeldInt(UnitOf(device.right - 1) + 1),
            HeldInt(UnitOf(device.bottom - 1) + 1)};
}

}  // namespace plat
