#pragma once
// The highlight: thick two-tone rings (dark and light, so that they show on
// every colour and on the wood) round what the child is on, gently pulsing,
// and the ring that fills up round a resting pointer. They are drawn with the
// ordinary drawing calls in a window of their own that lies over every other
// (an overlay, which the mouse passes through), so they never touch the page
// or any window below them, and come out at the screen's resolution as
// everything else does.

#include <cstdint>
#include <vector>

#include "platform/drawing/geometry.h"
#include "platform/window/window.h"

struct HIGHLIGHT_RING {
    plat::Rect rc;        // what it goes round
    bool bRound = false;  // round, or a rectangle with rounded corners
    friend bool operator==(const HIGHLIGHT_RING&, const HIGHLIGHT_RING&) = default;
};

class HIGHLIGHT {
public:
    // How far out from what it goes round a ring may reach.
    static constexpr int kReach = 10;

    // Makes the overlay window, whose timers go to onTimer (with the
    // timer's id); Overlay() is null when it cannot be made.
    explicit HIGHLIGHT(void (*onTimer)(uintptr_t nId));
    ~HIGHLIGHT();
    HIGHLIGHT(const HIGHLIGHT&) = delete;
    HIGHLIGHT& operator=(const HIGHLIGHT&) = delete;

    plat::Window* Overlay() const { return hWnd_; }
    void Show(std::vector<HIGHLIGHT_RING> aRings);
    const std::vector<HIGHLIGHT_RING>& Rings() const { return aRings_; }
    // Time has passed: the rings breathe in and out a little, or, with
    // bResting, come to rest where they began.
    void Pulse(uint32_t dwNow, bool bResting = false);
    // The ring round a resting pointer at pt, filled nPermille of the way
    // round; a negative nPermille shows none.
    void ShowDwell(plat::Point pt, int nPermille);

private:
    static plat::LResult Proc(plat::Window* hWnd, uint32_t message, plat::WParam wParam, plat::LParam lParam);
    void Paint();
    void Repaint(const plat::Rect& rc);
    void RepaintRing(const HIGHLIGHT_RING& ring);
    plat::Rect DwellBounds() const;

    plat::Window* hWnd_ = nullptr;
    void (*onTimer_)(uintptr_t nId) = nullptr;
    std::vector<HIGHLIGHT_RING> aRings_;
    int nPulse_ = 0;
    plat::Point ptDwell_;
    int nDwell_ = -1;
};
