#pragma once
// The intro screen: dotted background, the wooden panel with its shadow, the
// title picture and the caption plate.

#include "platform/drawing/drawing.h"

// The wooden panel's corner on the screen.
inline constexpr int kIntroPanelX = 216;
inline constexpr int kIntroPanelY = 120;

void DrawIntroScreen(plat::Dc* hdc);
int DrawIntroLogo(plat::Dc* hdc, int x, int y);
