#pragma once
// The title under the current page: the title picture of the catalogue's row,
// or, for a page of the family's own that the page maker gave a title, that
// title lettered on the plate in the language the program speaks. The title
// file is read whenever the title is drawn, so that it always goes with the
// page file beside it.

#include "platform/drawing/drawing.h"

void DrawPageTitle(plat::Dc* hdc, int iPage);
