#pragma once
// Lettering in the program's face (Liberation Sans Bold), with outlines and
// shadows for buttons and signs. A word too long for its place at a good size
// is set in the narrow cut of the face (Liberation Sans Narrow Bold) instead.
//
// Texts are measured and laid out at scale 1 whatever the scale they are
// drawn at, so that a picture drawn at another scale letters every word at
// the same place and size, only sharper.

#include <string>
#include <vector>

#include "common/image.h"

namespace resgen {

// Throws unless fontconfig has both cuts of the face, so that no machine
// draws the pictures in a stand-in face.
void RequireFaces();
// Takes both cuts from these font files instead of asking fontconfig for the
// faces by name (for drawing while the program runs). False when either file
// cannot be read as a face; the faces by name stay in use then.
bool UseFaceFiles(const std::string& bold, const std::string& narrowBold);

void SelectFont(cairo_t* cr, double size, bool bold = true, bool narrow = false);
// Width of text at the current font.
double TextWidth(cairo_t* cr, const std::string& text);
// The extents of text at the current font.
cairo_text_extents_t TextExtents(cairo_t* cr, const std::string& text);
// Moves to the baseline start that centres text's capitals on (cx, cy).
void MoveToCentred(cairo_t* cr, const std::string& text, double cx, double cy);
// Draws text from the current point, or adds its outline to the path.
void ShowText(cairo_t* cr, const std::string& text);
void TextPath(cairo_t* cr, const std::string& text);
// A size and cut at which a text fits its place.
struct Fit {
    double size;
    bool narrow;
};
// The largest size at which every one of texts fits in width: in the ordinary
// cut down to three quarters of maxSize, else in the narrow cut down to half
// of it. Throws when even that is too wide, so that no picture shows a word
// cut off.
Fit FitText(cairo_t* cr, const std::vector<std::string>& texts, double maxSize, double width, bool bold = true);
// The height of the capitals at the current font, in whole pixels as the
// hinting sets them: the letter height a reader sees.
double LetterHeight(cairo_t* cr);
// A button's word in a language, next to its English (set by FitText in
// width): in width at the largest size, in the ordinary cut when that reaches
// kLeastLetterHeight of the English letter height, else in the narrow cut
// when that does; otherwise on the button's whole face (wholeWidth) at the
// smallest size that reaches it, so that the word keeps as far from the
// face's edge as it can. Throws when none does, so that a shorter word is
// chosen with the translation.
inline constexpr double kLeastLetterHeight = 0.85;
Fit FitButtonWord(cairo_t* cr, const std::string& word, const std::string& english, double maxSize, double width,
                  double wholeWidth);

// The characters of a UTF-8 text, each as its own UTF-8 string.
std::vector<std::string> Characters(const std::string& text);

// Filled text with a dark outline, centred on (cx, cy).
void OutlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, uint32_t fill,
                  uint32_t outline, double outlineWidth, bool narrow = false);

}  // namespace resgen
