#pragma once
// The wooden frame of the colouring screen and the page title on its plate.

#include "platform/drawing/drawing.h"

void DrawBorders(plat::Dc* hdc);
void DrawTitle(plat::Dc* hdc, int nRow);
