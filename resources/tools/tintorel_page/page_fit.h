#pragma once
// Lays a picture of any size on the page: scaled to fit with its proportions
// kept, and centred. A picture whose proportions are near the page's fills it
// to its edges, so that lines drawn to the sheet's edge reach the page's edge:
// it loses at most kNearProportions of its width or height, half at each side.

#include <cairo.h>

#include "tools/tintorel_page/picture_reader.h"

namespace tpage {

inline constexpr double kNearProportions = 0.04;

// Sets cr to draw a picture of width x height in its own units onto the page,
// and notes in picture the page pixels it covers whole.
void FitToPage(cairo_t* cr, double width, double height, PagePicture& picture);

}  // namespace tpage
