/*
 * Computes the colour of wood point by point from hashed lattice values. Noise blends the four
 * hashes around a point, Fbm adds several scales of it, WoodAt turns rings and streaks into a mix
 * of two tones, and PaintWood stores the result in the surface. No state is kept between calls, so
 * a colour depends only on position, tone and seed.
 */
#include "common/wood.h"

#include <algorithm>
#include <cmath>

namespace resgen {

namespace {

// Unsigned arithmetic wraps, so negative coordinates hash as well as others. The low 24 bits are
// scaled to 0..1, both ends included.
double Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

// The slope is 0 at both ends, so neighbouring noise cells meet without a crease.
double Smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

double Noise(double x, double y, uint32_t seed) {
    // floor, not a bare cast: -0.5 belongs to cell -1 with fraction 0.5.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = Smooth(x - xi), fy = Smooth(y - yi);
    double a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
    double c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double Fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise(x, y, seed + i * 101);
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    // Keeps the sum in 0..1: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875.
    return sum / norm;
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    uint32_t out = 0;
    for (int s = 16; s >= 0; s -= 8) {
        double ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << s;
    }
    return out;
}

uint32_t WoodAt(double u, double v, const WoodTone& tone, uint32_t seed) {
    // Growth rings: bands across the grain, bent by slow noise along it.
    double bend = 3.2 * Fbm(u * 0.006, v * 0.02, seed, 3);
    double rings = v * 0.11 + bend;
    double t = rings - std::floor(rings);
    // The sixth power thins the dark bands: 1 at t = 0.5, but only 0.125 at t = 0.25.
    double ring = std::pow(std::sin(M_PI * t), 6.0);
    // Fine streaks: long along the grain, thin across it.
    double streak = Fbm(u * 0.02, v * 0.6, seed + 7, 3);
    double shade = 0.15 + 0.45 * ring + 0.45 * (streak - 0.5) + 0.15 * Fbm(u * 0.003, v * 0.003, seed + 13, 2);
    return Mix(tone.light, tone.dark, shade);
}

void PaintWood(Image& image, int x, int y, int w, int h, bool horizontal, const WoodTone& tone, uint32_t seed, int ox,
               int oy) {
    // Pixels are written directly, so cairo must finish its drawing first and be told of the
    // change afterwards.
    cairo_surface_flush(image.Surface());
    unsigned char* data = cairo_image_surface_get_data(image.Surface());
    int stride = cairo_image_surface_get_stride(image.Surface());
    for (int py = std::max(0, y); py < std::min(image.Height(), y + h); ++py) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + py * stride);
        for (int px = std::max(0, x); px < std::min(image.Width(), x + w); ++px) {
            double wx = px + ox, wy = py + oy;
            uint32_t c = horizontal ? WoodAt(wx, wy, tone, seed) : WoodAt(wy, wx, tone, seed);
            row[px] = 0xFF000000u | c;
        }
    }
    cairo_surface_mark_dirty(image.Surface());
}

}  // namespace resgen
