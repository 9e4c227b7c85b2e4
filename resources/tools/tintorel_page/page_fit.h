#pragma once
// Lays a picture of any size on the page: scaled to fit with its proportions
// kept, and centred.

#include <cairo.h>

#include "tools/tintorel_page/picture_reader.h"

namespace tpage {

// Sets cr to draw a picture of width x height in its own units onto the page,
// and notes in picture the page pixels it covers whole.
void FitToPage(cairo_t* cr, double width, double height, PagePicture& picture);

}  // namespace tpage
