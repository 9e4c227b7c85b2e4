#pragma once
// Finds the lines of a picture made of flat colour areas (a cartoon, clip art,
// an icon) laid on the page: its lines are where the colours meet, and its own
// dark outlines. A dark area wider than a line is an area to colour, so only
// its edge becomes a line.

#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/picture_reader.h"

namespace tpage {

// What the picture's colours say about it.
struct Colours {
    double colouredShare = 0;  // part of the picture in clear colours, not greys
    double flatShare = 0;      // part lying in areas of one even colour
    double edgeShare = 0;      // part where one colour meets another
};

Colours MeasureColours(const PagePicture& picture);

// A picture with a visible part in colour (more than the odd coloured pen line).
bool HasColour(const Colours& colours);
// Flat colour areas meeting at hard edges, as a cartoon has; a photograph and
// a colour gradient have neither.
bool LooksLikeFlatColour(const Colours& colours);

LineMap TraceColourAreas(const PagePicture& picture);

// The lines of an SVG drawing in colour: the outline of every shape and every
// stroke (picture.outlines), with the drawing's own dark lines.
LineMap TraceShapes(const PagePicture& picture);

// Whether the picture has dark areas wider than a line, which a line drawing
// taken as drawn would give to the child as solid ink.
bool HasWideDarkAreas(const PagePicture& picture);

}  // namespace tpage
