#pragma once
// Closes the gaps a drawn line leaves where it should meet another (a pen
// lifted too soon, a line gone pale in a scan): a line's end that faces
// another line's end, or another line, across a little paper is joined to it.

#include <vector>

#include "tools/tintorel_page/page_file.h"

namespace tpage {

// Gaps up to this wide are closed: 2 % of the page's width.
inline constexpr double kMostGapClosed = kWidth * 0.02;
// Wider gaps up to this are looked for but left open, to tell the parent of them.
inline constexpr double kMostGapSeen = kWidth * 0.08;

// A straight join from a line's end (x0, y0) to the line it faces (x1, y1)
// across gap pixels of paper.
struct Join {
    int x0, y0, x1, y1;
    double gap;
};

// Joins every line end to the line it faces when the gap is at most
// kMostGapClosed, each end at most once, the narrowest gaps first; returns the
// wider gaps seen (up to kMostGapSeen) that were left open.
std::vector<Join> CloseGaps(LineMap& lines, double lineWidth);

// Draws a join as a line lineWidth wide.
void DrawJoin(LineMap& lines, const Join& join, double lineWidth);

}  // namespace tpage
