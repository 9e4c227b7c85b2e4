#pragma once
// Draws a picture that the image loaders read (PNG, JPEG, GIF, BMP, TIFF, WebP
// and whatever others are installed) onto the page.
//
// The size the picture claims is taken first, as the loader tells it before it
// makes room for the pixels; a picture of more than kMaxPicturePixels ends the
// reading there and then. One larger than twice the page is read at a reduced
// size where the loader can (JPEG) and reduced as soon as it is read otherwise,
// so nothing after the loader holds more than a few megabytes.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "tools/tintorel_page/picture_reader.h"

namespace tpage {

// What a file says of its picture before the picture is read: its kind, as the
// loaders tell it from the contents, and its size. It is written as soon as it
// is known, so that it can be kept where it outlasts work stopped midway.
struct PictureClaim {
    bool svg = false;
    int64_t width = 0, height = 0;
};

// Draws the picture in bytes onto cr, fitted to the page. An SVG is not drawn
// here: claim.svg says so, and the result is kNotAPicture. Runs as the work of
// RunLimited (limited_run.h): a picture too large ends the work at once.
ReadResult DrawRaster(const std::vector<uint8_t>& bytes, cairo_t* cr, PagePicture& picture, PictureClaim& claim);

}  // namespace tpage
