#pragma once
// Loading, saving and drawing the canvas.

#include "platform/drawing/drawing.h"
#include "platform/window/window.h"

// 1 when the page is loaded; 0 when not, after telling the user why. A file
// that is not a whole 660 x 460 page leaves the canvas as it was.
int LoadPage(const char* szFileName);
// 0 when the page could not be written, the old file then staying as it was;
// else 1.
int SavePage(const char* szFileName);
// Draws the canvas 1:1 at (70, 70). 0 when there is no canvas block.
int DrawPage(plat::Dc* hdc);
// Draws the canvas straight onto the window, as the animations show their
// frames.
int DrawPageOnWindow(plat::Window* hWnd);
