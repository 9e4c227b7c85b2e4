#pragma once
// The Clear command and its diamond wipe.

#include "platform/window.h"

int OnClear(plat::Window* hWnd);
void ClearWipe();
