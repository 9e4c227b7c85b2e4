#pragma once
// The Clear command and its diamond wipe.

#include "platform/window/window.h"

int OnClear(plat::Window* hWnd);
// 1 when the whole page has been wiped; 0 when the wipe had to stop early (no
// memory for its queue), leaving the page only partly clean.
int ClearWipe();
