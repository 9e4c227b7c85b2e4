#pragma once
// The program's own colours for indices 0-225: the line black, the 224 colours
// of the colour buttons (bank b, position p at index 28 x b + p + 1) and the
// light grey of the page background. Each entry is red, green, blue and a zero
// byte.

#include <cstdint>

inline constexpr int DEFAULT_COLOR_COUNT = 226;

extern const uint8_t DefaultColors[DEFAULT_COLOR_COUNT][4];
