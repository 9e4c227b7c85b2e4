#pragma once
// Finds the lines of a drawing laid on the page: a drawing on paper, clean or
// scanned (grey paper, noise, light that falls off across the sheet).

#include <vector>

#include "tools/tintorel_page/gap_closer.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/picture_reader.h"

namespace tpage {

// What the picture's tones say about it, with the light evened out.
struct Tones {
    int ink = 0;             // the usual grey of the lines, 0..255
    int paper = 255;         // the usual grey of the paper
    double darkestPaper = 1; // the darkest paper light as a part of the lightest
    double inkShare = 0;     // part of the picture darker than half-way from paper to ink
    double midtoneShare = 0; // part of the picture far from both the ink and the paper grey
};

Tones MeasureTones(const PagePicture& picture);

// A drawing has lines clearly darker than its paper.
bool HasLines(const Tones& tones);
// A drawing is two tones, ink and paper; a photograph is all the greys between.
bool LooksLikeDrawing(const Tones& tones);

// The lines of a drawing: the threshold lies half-way between the ink and the
// paper grey. In a picture made of pixels dust is removed, small breaks in the
// lines are closed, gaps up to kMostGapClosed joined (the wider ones seen go
// to openGaps) and filled shapes kept as their outlines; an SVG drawing is
// taken exactly as drawn. The picture's edge is closed where lines run to it
// beside added paper, and paper specks too small to colour are filled in.
LineMap TraceDrawing(const PagePicture& picture, std::vector<Join>& openGaps);

// The lines' usual width: a line w pixels wide and n long has w x n pixels and
// about 2 x n sides that touch paper.
double LineWidth(const LineMap& lines);

}  // namespace tpage
