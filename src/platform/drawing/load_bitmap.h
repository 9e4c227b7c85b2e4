#pragma once
// Bitmaps decoded from the program's resources.

#include "platform/drawing/drawing.h"
#include "platform/system/resources.h"

namespace plat {

// Decodes a bitmap resource (a Windows bitmap image, 1, 8 or 24 bits per pixel)
// into a new bitmap. Null when missing or undecodable. Every call decodes anew.
// The bitmap keeps its resource name, so that copies of it at another scale
// can show the picture drawn afresh (picture_source.h).
Bitmap* LoadBitmap(Instance* instance, ResName name);
// How many bitmap decodes have run, so tests can show a path decodes nothing.
long BitmapDecodeCount();

}  // namespace plat
