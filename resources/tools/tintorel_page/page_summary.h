#pragma once
// What a parent is told of a page made: how many regions a child can colour,
// how small the smallest is when some are hard to hit, and whether one region
// runs across most of the page through a gap too wide to be closed.

#include <vector>

#include "tools/tintorel_page/gap_closer.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/picture_reader.h"

namespace tpage {

// A region smaller than this many pixels (about 11 x 11) is hard for a child to hit.
inline constexpr int kTinyRegion = 120;

struct Summary {
    int regions = 0;
    int tiny = 0;      // regions smaller than kTinyRegion
    int smallest = 0;  // pixels of the smallest region
    bool runsTogether = false;
};

Summary Summarise(const LineMap& lines, const std::vector<Join>& openGaps, const PagePicture& picture);

}  // namespace tpage
