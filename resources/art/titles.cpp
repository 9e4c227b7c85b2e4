#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/artwork.h"
#include "art/words.h"
#include "common/lettering.h"

namespace art {

namespace {

// Row r of the titles picture. The six pages use rows 1, 8, 11, 30, 31 and 0;
// the others name pages a family may add.
// TRANSLATORS: the page titles are lettered in capitals on a small plate.
const PictureWord kTitles[51] = {
    Word("page title", "TULIP"),
    Word("page title", "KITE"),
    Word("page title", "APPLE"),
    Word("page title", "BALLOON"),
    Word("page title", "BOAT"),
    Word("page title", "BUTTERFLY"),
    Word("page title", "CASTLE"),
    Word("page title", "CAT"),
    Word("page title", "DUCK"),
    Word("page title", "CLOWN"),
    Word("page title", "DINOSAUR"),
    Word("page title", "EGG"),
    Word("page title", "DOG"),
    Word("page title", "DRAGON"),
    Word("page title", "ELEPHANT"),
    Word("page title", "FISH"),
    Word("page title", "FLOWER"),
    Word("page title", "FROG"),
    Word("page title", "GIRAFFE"),
    Word("page title", "HORSE"),
    Word("page title", "HOUSE"),
    Word("page title", "LION"),
    Word("page title", "MONKEY"),
    Word("page title", "MOUSE"),
    Word("page title", "PENGUIN"),
    Word("page title", "PIG"),
    Word("page title", "PIRATE"),
    Word("page title", "RABBIT"),
    Word("page title", "ROBOT"),
    Word("page title", "ROCKET"),
    Word("page title", "OWL"),
    Word("page title", "OCTOPUS"),
    Word("page title", "SHIP"),
    Word("page title", "SNAIL"),
    Word("page title", "SNOWMAN"),
    Word("page title", "STAR"),
    Word("page title", "SUN"),
    Word("page title", "TEDDY"),
    Word("page title", "TIGER"),
    Word("page title", "TRAIN"),
    Word("page title", "TREE"),
    Word("page title", "TRUCK"),
    Word("page title", "TURTLE"),
    Word("page title", "UNICORN"),
    Word("page title", "WHALE"),
    Word("page title", "ZEBRA"),
    Word("page title", "BEE"),
    Word("page title", "BIRD"),
    Word("page title", "CAR"),
    Word("page title", "COW"),
    Word("page title", "CROWN"),
};

constexpr int kRowHeight = 10;
// The plate shows the strip whole; the lettering keeps clear of its ends.
constexpr double kMaxWidth = 136;

// How a title is set: size and cut of the face, the space between letters,
// and the baseline within the row.
struct TitleSetting {
    double size;
    bool narrow;
    double spacing;
    int baseline;
};

double SpacedWidth(cairo_t* cr, const std::vector<std::string>& letters, double spacing) {
    double width = 0;
    for (const std::string& letter : letters) width += resgen::TextWidth(cr, letter) + spacing;
    return width - spacing;
}

void ShowLetters(cairo_t* cr, const std::vector<std::string>& letters, double x, double baseline, double spacing) {
    for (const std::string& letter : letters) {
        cairo_move_to(cr, x, baseline);
        resgen::ShowText(cr, letter);
        x += resgen::TextWidth(cr, letter) + spacing;
    }
}

// Whether the title, set so, inks only its own row: it is drawn on a scratch
// picture and its inked pixels are looked at, accents and tails included.
bool StaysInRow(const std::vector<std::string>& letters, const TitleSetting& set) {
    constexpr int kMargin = 20;
    resgen::Image scratch(140 + 2 * kMargin, kRowHeight + 2 * kMargin);
    cairo_t* cr = scratch.Cr();
    resgen::SelectFont(cr, set.size, true, set.narrow);
    resgen::SetRgb(cr, kInk);
    const double x = std::round((140 - SpacedWidth(cr, letters, set.spacing)) / 2);
    ShowLetters(cr, letters, kMargin + x, kMargin + set.baseline, set.spacing);
    for (int y = 0; y < scratch.Height(); ++y)
        for (int px = 0; px < scratch.Width(); ++px) {
            const bool inRow = y >= kMargin && y < kMargin + kRowHeight && px >= kMargin && px < kMargin + 140;
            if (!inRow && (scratch.Argb(px, y) >> 24) != 0) return false;
        }
    return true;
}

// The largest setting at which the title stays inside its row: letter-spaced
// capitals at 10.5 pixels on baseline 9, else the baseline moved (accents
// above the capitals, tails below), less space, the narrow cut, then smaller
// sizes.
TitleSetting Setting(cairo_t* cr, const std::string& text, const std::vector<std::string>& letters) {
    for (double size = 10.5; size >= 7; size -= 0.5)
        for (bool narrow : {false, true})
            for (double spacing : {1.0, 0.0}) {
                resgen::SelectFont(cr, size, true, narrow);
                if (SpacedWidth(cr, letters, spacing) > kMaxWidth) continue;
                for (int baseline : {9, 10, 8, 7})
                    if (StaysInRow(letters, {size, narrow, spacing, baseline})) return {size, narrow, spacing, baseline};
            }
    throw std::runtime_error("the page title \"" + text + "\" does not fit its row; a shorter wording is needed");
}

}  // namespace

void DrawTitles(resgen::Image& titles) {
    cairo_t* cr = titles.Cr();
    resgen::SetRgb(cr, kPlateColor);
    cairo_paint(cr);
    resgen::SetRgb(cr, kInk);
    // Only the rows the image shows are set; at scale 1 that is all of them.
    double x1, top, x2, bottom;
    cairo_clip_extents(cr, &x1, &top, &x2, &bottom);
    const int first = std::max(0, static_cast<int>(std::floor(top / kRowHeight)));
    const int end = std::min(51, static_cast<int>(std::ceil(bottom / kRowHeight)));
    for (int row = first; row < end; ++row) {
        const std::string text = Say(kTitles[row]);
        const std::vector<std::string> letters = resgen::Characters(text);
        const TitleSetting set = Setting(cr, text, letters);
        resgen::SelectFont(cr, set.size, true, set.narrow);
        const double x = std::round((140 - SpacedWidth(cr, letters, set.spacing)) / 2);
        ShowLetters(cr, letters, x, row * kRowHeight + set.baseline, set.spacing);
    }
}

}  // namespace art
