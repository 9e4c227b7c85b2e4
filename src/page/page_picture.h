#pragma once
// A page as a picture to keep: every pixel in its colour from the page's own
// colour table, drawn at a whole number of times the page's size. This is
// where the page's outlines are drawn for the picture, so a smoother drawing
// of the lines comes in here alone.

#include "page/page_file.h"
#include "platform/drawing/surface.h"

plat::Surface PagePicture(const PAGE_PICTURE& page, int nScale);
