#pragma once
// The intro screen: dotted background, the wooden panel with its shadow, the
// title picture and the caption plate.

#include "platform/drawing/drawing.h"

void DrawIntroScreen(plat::Dc* hdc);
int DrawIntroLogo(plat::Dc* hdc, int x, int y);
