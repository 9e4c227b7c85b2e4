/*
 * Holds the shared screen state, which begins at SCREEN_START and not busy.
 */
#include "core/screen_state.h"

int nScreenState = SCREEN_START;
int bBusy = 0;
plat::Point ptMouse;
