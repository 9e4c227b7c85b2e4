#pragma once
// Draws an SVG drawing onto the page as vectors, at the page's size.
//
// The drawing is read from its bytes alone, with no file or folder it belongs
// to, so it reaches no other file: pictures, texts and styles it names in other
// files (an <image> beside it, an <xi:include>, an external entity) are left
// out, and only what the file itself holds (data: pictures in it) is drawn.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "tools/tintorel_page/picture_reader.h"

namespace tpage {

ReadResult DrawSvg(const std::vector<uint8_t>& bytes, cairo_t* cr, PagePicture& picture);

// The visible outlines of the same drawing, laid on the page alike: the edge of
// every shape and every stroke as a line kOutlineWidth page pixels wide,
// whatever the drawing's colours and line widths, where no later shape covers
// it; one grey a pixel, 0 on an outline and 255 elsewhere.
inline constexpr double kOutlineWidth = 2;
ReadResult DrawSvgOutlines(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& outlines);

}  // namespace tpage
