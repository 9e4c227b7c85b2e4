#pragma once
// Wood for the frame, the panels and the buttons' surroundings: grain drawn from
// deterministic noise in picture coordinates, so that pieces cut from one
// drawing join without a seam.

#include <cstdint>

#include "common/image.h"

namespace resgen {

struct WoodTone {
    uint32_t light;
    uint32_t dark;
};

inline constexpr WoodTone kWarmWood{0xD9A066, 0x8A5226};
inline constexpr WoodTone kDarkWood{0x9A5E33, 0x4E2A12};
inline constexpr WoodTone kPaleWood{0xF3D9A8, 0xC99A5E};

// Smooth noise in 0..1 at (x, y), the same for the same seed everywhere.
double Noise(double x, double y, uint32_t seed);
double Fbm(double x, double y, uint32_t seed, int octaves);

// Colour of wood whose grain runs along u, across v.
uint32_t WoodAt(double u, double v, const WoodTone& tone, uint32_t seed);

// Paints the logical rectangle with wood, grain horizontal or vertical, at
// picture coordinates offset by (ox, oy) so that separate images share one
// grain.
void PaintWood(Image& image, double x, double y, double w, double h, bool horizontal, const WoodTone& tone,
               uint32_t seed, double ox = 0, double oy = 0);

uint32_t Mix(uint32_t a, uint32_t b, double t);

}  // namespace resgen
