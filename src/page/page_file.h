#pragma once
// Loading, saving and drawing the canvas.

#include "platform/drawing.h"

// 1 when the page is loaded; 0 when not, after telling the user why.
int LoadPage(const char* szFileName);
// 0 when the file cannot be written, else 1.
int SavePage(const char* szFileName);
// Draws the canvas 1:1 at (70, 70). 0 when there is no canvas block.
int DrawPage(plat::Dc* hdc);
