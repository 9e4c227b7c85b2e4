#pragma once
// An off-screen drawing surface for one drawing: a screen is composed here and
// reaches the window in one copy, so no half-drawn state is ever seen.

#include "platform/drawing/drawing.h"

class OFFSCREEN_BUFFER {
public:
    OFFSCREEN_BUFFER(plat::Dc* hdcReference, int nWidth, int nHeight);
    virtual ~OFFSCREEN_BUFFER();
    OFFSCREEN_BUFFER(const OFFSCREEN_BUFFER&) = delete;
    OFFSCREEN_BUFFER& operator=(const OFFSCREEN_BUFFER&) = delete;

    bool Blit(plat::Dc* hdcTarget, int x, int y);

    plat::Dc* hdc = nullptr;
    plat::Bitmap* hbm = nullptr;
    int cx = 0;
    int cy = 0;
};
