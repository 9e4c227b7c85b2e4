#pragma once
// Pictures drawn again at the display's scale. The resource bitmaps are made
// at scale 1; a program that can draw its pictures from their own drawings
// gives a source here. A copy of such a bitmap onto a context at another
// scale then shows the part it copies drawn at that scale, on exactly the
// device pixels it lands on, in place of the scale-1 pixels filtered.

#include <string>

#include "platform/drawing/surface.h"

namespace plat {

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Draws the named picture over pixels so that its logical (x, y) falls on
    // device (scale * x + offsetX, scale * y + offsetY). False when it cannot;
    // the picture is then filtered from its bitmap.
    virtual bool DrawPicture(const std::string& name, double scale, double offsetX, double offsetY,
                             Surface* pixels) = 0;
    // The cursor or icon of that name on a transparent ground of size x size
    // pixels, its 32 units scaled to them.
    virtual bool DrawCursor(const std::string& name, int size, Surface* pixels) = 0;
    virtual bool DrawIcon(const std::string& name, int size, Surface* pixels) = 0;
};

// The source in use, or null for none. It must live until another is set;
// setting one lets go of everything the old one drew.
void SetPictureSource(PictureSource* source);
PictureSource* CurrentPictureSource();

}  // namespace plat
