#pragma once
// The program's pictures drawn at the display's scale from the drawings the
// build makes their bitmaps from, with the words of the language in force:
// the platform's picture source while the program runs.

#include <string>

#include "platform/drawing/device_scale.h"
#include "platform/drawing/picture_source.h"

class DRAWN_PICTURES final : public plat::PictureSource {
public:
    // Starts drawing what the named picture is cut from, for the picture
    // standing at place on the screen at scale, while the program does other
    // things (makes its window).
    void Prepare(const std::string& name, plat::DeviceScale scale, plat::Point place);
    bool DrawPicture(const std::string& name, double scale, double offsetX, double offsetY,
                     plat::Surface* pixels) override;
    bool DrawCursor(const std::string& name, int size, plat::Surface* pixels) override;
    bool DrawIcon(const std::string& name, int size, plat::Surface* pixels) override;
};

extern DRAWN_PICTURES DrawnPictures;
