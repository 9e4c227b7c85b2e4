/*
 * Turns pointer positions and times into a wait that Progress only reads; the caller reports the
 * click through Clicked.
 */
#include "access/dwell.h"

#include <algorithm>

bool DWELL::Near(plat::Point a, plat::Point b) {
    const int dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy <= kStill * kStill;
}

void DWELL::Move(plat::Point pt, uint32_t dwNow) {
    pt_ = pt;
    // ptRest_ stays put here, so slow drift adds up until it counts as moving away.
    if (state_ != STATE::AWAY && Near(pt, ptRest_)) return;
    state_ = STATE::RESTING;
    ptRest_ = pt;
    dwSince_ = dwNow;
}

void DWELL::Clicked(plat::Point pt) {
    state_ = STATE::CLICKED;
    ptRest_ = pt_ = pt;
}

void DWELL::Hold(uint32_t dwNow) {
    if (state_ == STATE::RESTING) dwSince_ = dwNow;
}

int DWELL::Progress(uint32_t dwNow, uint32_t dwDwellMs) const {
    if (state_ != STATE::RESTING) return -1;
    // The 32-bit difference stays right when the clock wraps; 64 bits keep the product below from
    // overflowing.
    const uint64_t nWaited = dwNow - dwSince_;
    return static_cast<int>(std::min<uint64_t>(1000, nWaited * 1000 / std::max<uint32_t>(dwDwellMs, 1)));
}
