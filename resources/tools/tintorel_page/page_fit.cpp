/*
 * Works out one scale and offset for a picture, sets them on the cairo context and records the
 * page pixels covered.
 */
#include "tools/tintorel_page/page_fit.h"

#include <algorithm>
#include <cmath>

#include "tools/tintorel_page/page_file.h"

namespace tpage {

void FitToPage(cairo_t* cr, double width, double height, PagePicture& picture) {
    double fit = std::min(kWidth / width, kHeight / height), fill = std::max(kWidth / width, kHeight / height);
    // For 1000 x 700, fit is 0.657 and fill 0.66, within the margin, so the picture grows 462 high
    // and loses one pixel at top and bottom.
    double scale = fill <= fit * (1 + kNearProportions) ? fill : fit;
    double left = (kWidth - width * scale) / 2, top = (kHeight - height * scale) / 2;
    // Moved before scaling, so that left and top count in page pixels.
    cairo_translate(cr, left, top);
    cairo_scale(cr, scale, scale);
    // A small tolerance so that a picture filling the page exactly is not cut by rounding.
    constexpr double kSlack = 1e-6;
    picture.left = std::clamp(static_cast<int>(std::ceil(left - kSlack)), 0, kWidth);
    picture.top = std::clamp(static_cast<int>(std::ceil(top - kSlack)), 0, kHeight);
    picture.right = std::clamp(static_cast<int>(std::floor(left + width * scale + kSlack)), picture.left, kWidth);
    picture.bottom = std::clamp(static_cast<int>(std::floor(top + height * scale + kSlack)), picture.top, kHeight);
}

}  // namespace tpage
