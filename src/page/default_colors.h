#pragma once
// The program's built-in colours, indices 0-225: 0 the line colour, 1-224 the
// selectable colours (28 per bank), 225 the page background. The colour table of
// every page and the pictures of the colour buttons are both made from this one
// table, so what a button shows is what the fill paints.

#include <cstdint>

struct DEFAULT_COLOR {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t zero;
};

inline constexpr int NUM_DEFAULT_COLORS = 226;

extern const DEFAULT_COLOR DefaultColors[NUM_DEFAULT_COLORS];
