#include <cmath>
#include <string>

#include "art/artwork.h"
#include "common/lettering.h"

namespace art {

namespace {

// Row r of the titles picture. The six pages use rows 1, 8, 11, 30, 31 and 0;
// the others name pages a family may add.
const char* const kTitles[51] = {
    "TULIP",   "KITE",     "APPLE",   "BALLOON", "BOAT",      "BUTTERFLY", "CASTLE",  "CAT",     "DUCK",
    "CLOWN",   "DINOSAUR", "EGG",     "DOG",     "DRAGON",    "ELEPHANT",  "FISH",    "FLOWER",  "FROG",
    "GIRAFFE", "HORSE",    "HOUSE",   "LION",    "MONKEY",    "MOUSE",     "PENGUIN", "PIG",     "PIRATE",
    "RABBIT",  "ROBOT",    "ROCKET",  "OWL",     "OCTOPUS",   "SHIP",      "SNAIL",   "SNOWMAN", "STAR",
    "SUN",     "TEDDY",    "TIGER",   "TRAIN",   "TREE",      "TRUCK",     "TURTLE",  "UNICORN", "WHALE",
    "ZEBRA",   "BEE",      "BIRD",    "CAR",     "COW",       "CROWN"};

}  // namespace

void DrawTitles(resgen::Image& titles) {
    cairo_t* cr = titles.Cr();
    resgen::SetRgb(cr, kPlateColor);
    cairo_paint(cr);
    resgen::SelectFont(cr, 10.5);
    resgen::SetRgb(cr, kInk);
    for (int row = 0; row < 51; ++row) {
        std::string text = kTitles[row];
        // Letter-spaced capitals read better at this size.
        double spacing = 1.0;
        double width = 0;
        for (char c : text) width += resgen::TextWidth(cr, std::string(1, c)) + spacing;
        width -= spacing;
        double x = std::round((140 - width) / 2);
        for (char c : text) {
            std::string letter(1, c);
            cairo_move_to(cr, x, row * 10 + 9);
            cairo_show_text(cr, letter.c_str());
            x += resgen::TextWidth(cr, letter) + spacing;
        }
    }
}

}  // namespace art
