#pragma once
// Colour indices: 0 the lines, 1-224 the colours a child can choose
// (28 x bank + position + 1), 225 the page background.

#include <cstdint>

struct MASTER_COLOR {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

extern MASTER_COLOR MasterColors[256];
// The current fill colour, 1-224.
extern int iCurColor;

// Builds MasterColors and puts them into the canvas's colour table. Returns 1.
int InitColorTable();
