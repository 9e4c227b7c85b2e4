#pragma once
// Small drawing helpers shared by the buttons and the dialogs.

#include "platform/drawing.h"
#include "platform/messages.h"
#include "platform/resources.h"

int BlitNamedBitmap(plat::Dc* hdc, plat::ResName name, int x, int y);
int DrawButtonImage(const plat::DrawItem* lpdis, plat::ResName pressed, plat::ResName released);
plat::Brush* SetDialogColors(plat::Dc* hdc);
