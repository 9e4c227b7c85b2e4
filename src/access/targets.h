#pragma once
// What a child who cannot aim and click points at instead: the targets of the
// window in front, in groups, each with what its ring goes round and the
// point where a click on it lands. Acting on a target is a click at that
// point, so the targets are all a screen has to give: the colouring screen
// gives the page's regions, the colours, the banks and the commands; the
// children's screen its tiles; any other window (a dialog, a message box,
// the print window) its buttons. A new screen of the main window adds its
// own case to ScreenTargets.

#include <vector>

#include "platform/drawing/geometry.h"
#include "platform/window/window.h"

struct ACCESS_TARGET {
    plat::Rect rc;        // what the ring goes round, on the screen
    plat::Point pt;       // where the click lands, on the screen
    bool bRound = false;  // a round ring, or one with rounded corners
    friend bool operator==(const ACCESS_TARGET&, const ACCESS_TARGET&) = default;
};

struct ACCESS_GROUP {
    std::vector<ACCESS_TARGET> aTargets;  // in the order a child goes through them
    // What one ring goes round to show the group as a whole; empty: each
    // target's own ring.
    plat::Rect rcWhole{};
    friend bool operator==(const ACCESS_GROUP&, const ACCESS_GROUP&) = default;
};

using ACCESS_SCREEN = std::vector<ACCESS_GROUP>;

// The groups of the colouring screen, in the order Tab goes through them.
enum COLORING_GROUP : int { GROUP_REGIONS = 0, GROUP_COLORS = 1, GROUP_BANKS = 2, GROUP_COMMANDS = 3 };

// The targets of the top-level window hWnd as it is now; none while it shows
// nothing to act on.
ACCESS_SCREEN ScreenTargets(plat::Window* hWnd);

// The page has changed (loaded, or moved to): its regions are found again
// when they are next asked for.
void ForgetPageRegions();

// n targets in reading order, cut into rows of about the same length when
// there are more than a child takes in at a glance: the lengths of the rows.
std::vector<int> RowLengths(int nTargets);
