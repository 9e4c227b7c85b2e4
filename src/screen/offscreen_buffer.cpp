#include "screen/offscreen_buffer.h"

OFFSCREEN_BUFFER::OFFSCREEN_BUFFER(plat::Dc* hdcReference, int nWidth, int nHeight)
    : hdc(plat::CreateCompatibleDC(hdcReference)),
      hbm(plat::CreateCompatibleBitmap(hdcReference, nWidth, nHeight)),
      cx(nWidth),
      cy(nHeight) {
    plat::SelectObject(hdc, hbm);
}

OFFSCREEN_BUFFER::~OFFSCREEN_BUFFER() {
    // The context goes first, so the bitmap is no longer selected when it is deleted.
    plat::DeleteDC(hdc);
    plat::DeleteObject(hbm);
}

bool OFFSCREEN_BUFFER::Blit(plat::Dc* hdcTarget, int x, int y) {
    return plat::BitBlt(hdcTarget, x, y, cx, cy, hdc, 0, 0, plat::SRCCOPY);
}
