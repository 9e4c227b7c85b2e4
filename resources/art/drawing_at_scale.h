#pragma once
// The program's pictures drawn while it runs, at the scale the screen shows
// them at, from the same drawings the build makes the bitmaps from. Plain
// types only, so that the program needs none of the drawing library's headers.

#include <cstdint>
#include <string>

#include "art/words.h"

namespace art {

// The words of the pictures come from the translator given (SetTranslator).

// Makes the faces of the lettering ready from their font files. False when
// they cannot be read; nothing can be drawn then.
bool PrepareLettering();

// Whether name is one of the pictures; its size in logical units.
bool PictureSize(const std::string& name, int* width, int* height);
// Draws the named picture over pixels (premultiplied 0xAARRGGBB, width x
// height, rows of width words), its logical (x, y) falling on device
// (scale * x + offsetX, scale * y + offsetY), with the words of the
// catalogue in force. False when there is no such picture or it cannot be
// drawn.
bool DrawPicture(const std::string& name, double scale, double offsetX, double offsetY, uint32_t* pixels, int width,
                 int height);
// Starts drawing, on a thread of its own, the ground the named picture is cut
// from at its origin (the panel for the intro's panel, the frame for its top
// band), for the picture drawn at that mapping later, which then takes it when
// it is done. Nothing for other pictures.
void PrepareGroundOf(const std::string& name, double scale, double offsetX, double offsetY);
// The edit cursor and the program's icon at size x size pixels, their 32
// units scaled to it, on a transparent ground.
bool DrawCursor(const std::string& name, int size, uint32_t* pixels);
bool DrawIcon(const std::string& name, int size, uint32_t* pixels);

}  // namespace art
