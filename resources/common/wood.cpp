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

namespace {

// The corners of the lattice cell a noise value was last taken in: neighbouring
// pixels mostly share a cell, so the hashes are kept for the next one.
struct Cell {
    int xi = 0, yi = 0;
    uint32_t seed = 0;
    bool known = false;
    double a = 0, b = 0, c = 0, d = 0;
};

int Floor(double v) {
    int i = static_cast<int>(v);
    return v < i ? i - 1 : i;
}

double NoiseIn(double x, double y, uint32_t seed, Cell& cell) {
    const int xi = Floor(x), yi = Floor(y);
    if (!cell.known || cell.xi != xi || cell.yi != yi || cell.seed != seed)
        cell = {xi, yi, seed, true, Hash(xi, yi, seed), Hash(xi + 1, yi, seed), Hash(xi, yi + 1, seed),
                Hash(xi + 1, yi + 1, seed)};
    const double fx = Smooth(x - xi), fy = Smooth(y - yi);
    const double a = cell.a, b = cell.b, c = cell.c, d = cell.d;
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double FbmIn(double x, double y, uint32_t seed, int octaves, Cell* cells) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * NoiseIn(x, y, seed + i * 101, cells[i]);
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

}  // namespace

double Noise(double x, double y, uint32_t seed) {
    Cell cell;
    return NoiseIn(x, y, seed, cell);
}

double Fbm(double x, double y, uint32_t seed, int octaves) {
    Cell cells[8];
    return FbmIn(x, y, seed, std::min(octaves, 8), cells);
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
    // Each of the three noises keeps its own cells from one call to the next.
    thread_local Cell bendCells[3], streakCells[3], toneCells[2];
    // Growth rings: bands across the grain, bent by slow noise along it.
    double bend = 3.2 * FbmIn(u * 0.006, v * 0.02, seed, 3, bendCells);
    double rings = v * 0.11 + bend;
    double t = rings - std::floor(rings);
    const double sine = std::sin(M_PI * t), square = sine * sine;
    double ring = square * square * square;
    // Fine streaks: long along the grain, thin across it.
    double streak = FbmIn(u * 0.02, v * 0.6, seed + 7, 3, streakCells);
    double shade =
        0.15 + 0.45 * ring + 0.45 * (streak - 0.5) + 0.15 * FbmIn(u * 0.003, v * 0.003, seed + 13, 2, toneCells);
    return Mix(tone.light, tone.dark, shade);
}

void PaintWood(Image& image, double x, double y, double w, double h, bool horizontal, const WoodTone& tone,
               uint32_t seed, double ox, double oy) {
    ForEachPixel(image, x, y, w, h, [&](double u, double v) {
        const double wx = u + ox, wy = v + oy;
        return 0xFF000000u | (horizontal ? WoodAt(wx, wy, tone, seed) : WoodAt(wy, wx, tone, seed));
    });
}

}  // namespace resgen
