#pragma once
// Small drawing helpers shared by the buttons and the dialogs.

#include "platform/drawing/drawing.h"
#include "platform/system/resources.h"
#include "platform/window/messages.h"

int BlitNamedBitmap(plat::Dc* hdc, plat::ResName name, int x, int y);
int DrawButtonImage(const plat::DrawItem* lpdis, plat::ResName pressed, plat::ResName released);
plat::Brush* SetDialogColors(plat::Dc* hdc);
