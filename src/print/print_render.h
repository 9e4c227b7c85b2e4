#pragma once
// The three ways of putting the page on the printer's page: turned upright,
// framed in black and centred on the printable area.

#include <cstdint>

#include "platform/drawing/drawing.h"

// Turns the canvas a quarter turn anticlockwise into lpDibClear, W rows of H
// bytes, with the page background made white.
void RotateCanvas();
// Mode 0: one stretched indexed image with a 4-pixel frame. 0 when there is no canvas.
int RenderDefault(plat::Dc* hDC, int16_t xPage, int16_t yPage);
// Modes 1 and 2 (2 when nPrintMode is 2, else 1): two framed halves drawn on
// screen-compatible surfaces, then stretched whole or sent as 1,000 tiles.
int RenderAlternate(plat::Dc* hDC, int16_t xPage, int16_t yPage);
