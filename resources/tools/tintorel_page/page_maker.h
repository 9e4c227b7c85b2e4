#pragma once
// Chooses how a picture becomes a page, by what it is: a line drawing (drawn,
// scanned or an SVG of black lines), a picture of flat colour areas (a cartoon,
// clip art, an icon), an SVG in colour, or a photograph, which has no lines.

#include <vector>

#include "tools/tintorel_page/gap_closer.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/picture_reader.h"

namespace tpage {

enum class Made {
    kPage,
    kPhoto,    // all the greys of a photograph, and no flat colour areas
    kNoLines,  // nothing dark enough to be a line, nor colours that meet
};

struct MadePage {
    Made made = Made::kNoLines;
    LineMap lines;
    std::vector<Join> openGaps;  // gaps in the lines too wide to be closed
};

MadePage MakePage(const PagePicture& picture);

}  // namespace tpage
