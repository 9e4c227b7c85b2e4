#pragma once
// A page as a picture to keep, drawn at a whole number of times the page's
// size: every pixel of a region in its colour from the page's own colour
// table, and the page's lines as the smooth curves traced from them, as the
// screen shows them at that scale.

#include "page/page_file.h"
#include "platform/drawing/surface.h"

plat::Surface PagePicture(const PAGE_PICTURE& page, int nScale);
