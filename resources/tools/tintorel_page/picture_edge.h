#pragma once
// A picture whose proportions are not the page's lies on it with plain paper
// added at two sides. Where the picture's own lines run to its edge there, the
// edge becomes a line: else the added paper would join the regions that the
// lines run up to (the sky and the ground of a drawing whose ground line
// reaches the sheet's edge).

#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/picture_reader.h"

namespace tpage {

void CloseAtPictureEdge(LineMap& lines, const PagePicture& picture, double lineWidth);

}  // namespace tpage
