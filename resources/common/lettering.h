#pragma once
// Lettering in the program's face (Liberation Sans Bold), with outlines and
// shadows for buttons and signs.

#include <string>

#include "common/image.h"

namespace resgen {

void SelectFont(cairo_t* cr, double size, bool bold = true);
// Width of text at the current font.
double TextWidth(cairo_t* cr, const std::string& text);
// Moves to the baseline start that centres text's capitals on (cx, cy).
void MoveToCentred(cairo_t* cr, const std::string& text, double cx, double cy);
// Largest size up to maxSize at which text fits in width.
double FitSize(cairo_t* cr, const std::string& text, double maxSize, double width, bool bold = true);

// Filled text with a dark outline, centred on (cx, cy).
void OutlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, uint32_t fill,
                  uint32_t outline, double outlineWidth);

}  // namespace resgen
