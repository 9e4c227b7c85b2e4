#pragma once
// The probe's pictures, shared with the test that checks the screen.

#include "platform/drawing/surface.h"

// Every pixel of the 800 x 600 frame has its own colour: red and green are the
// low bytes of x and y, blue holds their high bits. Any shift or scaling of the
// picture on the screen changes some pixel.
inline plat::Pixel ProbePatternPixel(int x, int y) {
    return plat::MakePixel(x & 0xFF, y & 0xFF, 0x80 | ((x >> 8) << 2) | (y >> 8));
}

inline plat::Surface ProbePattern() {
    plat::Surface s(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) s.Set(x, y, ProbePatternPixel(x, y));
    return s;
}

// A 32 x 32 cursor: an opaque black arrow tip at (0, 0), transparent elsewhere.
inline plat::Surface ProbeCursorPicture() {
    plat::Surface s(32, 32, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= y; ++x) s.Set(x, y, plat::MakePixel(0, 0, 0));
    return s;
}
