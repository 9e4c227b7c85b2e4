#pragma once
// Clicking by resting the pointer: when it has stayed within a few pixels of
// where it came to rest for the dwell time, it clicks there. Moving farther
// starts the wait again from the new place; after a click (the dwell's own,
// or a real one) nothing happens until the pointer moves away.
//
// A DWELL knows nothing of windows or of the clock: the times it is given are
// milliseconds on any clock that counts up.

#include <cstdint>

#include "platform/drawing/geometry.h"

class DWELL {
public:
    // How far the pointer may wander and still be at rest, in screen pixels.
    static constexpr int kStill = 5;

    void Move(plat::Point pt, uint32_t dwNow);
    // A click was made at pt.
    void Clicked(plat::Point pt);
    // Input is held off: the wait starts again when it comes back.
    void Hold(uint32_t dwNow);
    // How far the wait has come, 0 to 1000, or -1 when nothing is waiting.
    int Progress(uint32_t dwNow, uint32_t dwDwellMs) const;
    // Where the pointer is (where a click would land).
    plat::Point Pointer() const { return pt_; }

private:
    enum class STATE { AWAY, RESTING, CLICKED };
    static bool Near(plat::Point a, plat::Point b);

    STATE state_ = STATE::AWAY;
    plat::Point ptRest_;  // where the rest began, or where the click was
    plat::Point pt_;
    uint32_t dwSince_ = 0;
};
