#pragma once
// The flood fill and its point queue.

#include "platform/window/window.h"

// The click on the main window.
int OnPictureClick(plat::Window* hWnd, plat::WParam wParam, plat::LParam lParam);
void FloodFill(int x0, int y0, int c);
