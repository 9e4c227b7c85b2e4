#pragma once
// Which screen the main window shows, and the flag that keeps input out while
// a dialog or a print job runs.

#include "platform/drawing/geometry.h"

enum SCREEN_STATE : int {
    SCREEN_COLORING = 0,
    SCREEN_LEAVING_INTRO = 1,
    SCREEN_INTRO = 2,
    SCREEN_START = 3,
    SCREEN_PICKER = 4,  // who is colouring? (children sharing the program)
};

extern int nScreenState;
extern int bBusy;
// The last known mouse position in the main window.
extern plat::Point ptMouse;
