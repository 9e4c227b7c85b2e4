/*
 * Draws the pieces of the first screen in logical units: the dot tile, the wooden panel, the logo
 * and the caption plate. The logo and the plate first copy in the part of the panel ground they
 * stand on, so the wood runs on unbroken around their rounded corners. After that each paints from
 * back to front, later shapes covering earlier ones, so the order of the steps matters.
 */
#include <cmath>
#include <memory>
#include <string>

#include "art/artwork.h"
#include "art/words.h"
#include "common/lettering.h"
#include "common/wood.h"

namespace art {

using resgen::Image;
using resgen::SetRgb;

void DrawDotTile(Image& tile, bool shadow) {
    cairo_t* cr = tile.Cr();
    // One factor for the three channels darkens the colour without changing its hue.
    double k = shadow ? 0.55 : 1.0;
    cairo_set_source_rgb(cr, 1.0 * k, 0.85 * k, 0.29 * k);
    cairo_paint(cr);
    // One dot in the middle and a quarter at each corner: the tiles form a diagonal lattice.
    cairo_set_source_rgb(cr, 0.96 * k, 0.62 * k, 0.11 * k);
    cairo_arc(cr, 4, 4, 1.7, 0, 2 * M_PI);
    cairo_fill(cr);
    // Centred on the corners of an 8 x 8 tile, so the edges cut each dot to a quarter and four
    // tiles laid together make it whole.
    for (int cx = 0; cx <= 8; cx += 8)
        for (int cy = 0; cy <= 8; cy += 8) {
            cairo_arc(cr, cx, cy, 1.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
}

void DrawIntroPanel(Image& panel) {
    resgen::PaintWood(panel, 0, 0, 360, 360, true, resgen::kDarkWood, 23);
    cairo_t* cr = panel.Cr();
    // A bevelled edge: light along the top and left, dark along the bottom and right.
    cairo_set_line_width(cr, 4);
    SetRgb(cr, 0xFFFFFF, 0.28);
    cairo_move_to(cr, 2, 358);
    cairo_line_to(cr, 2, 2);
    cairo_line_to(cr, 358, 2);
    cairo_stroke(cr);
    SetRgb(cr, 0x000000, 0.4);
    cairo_move_to(cr, 358, 2);
    cairo_line_to(cr, 358, 358);
    cairo_line_to(cr, 2, 358);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    SetRgb(cr, 0x1E0E04);
    cairo_rectangle(cr, 0.5, 0.5, 359, 359);
    cairo_stroke(cr);
}

void DrawIntroLogo(Image& logo) {
    // (14, 14) is the logo's place on the panel; it must match where the logo is shown, or the
    // wood grain will not join.
    StandOn(logo, kPanelGround, 14, 14);
    cairo_t* cr = logo.Cr();
    const double w = 332, h = 212;
    resgen::RoundedRect(cr, 1, 1, w - 2, h - 2, 18);
    cairo_save(cr);
    // The clip keeps the scenery inside the rounded card until the restore near the end.
    // Preserving the path lets the sky fill use it again.
    cairo_clip_preserve(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.75, 0.98);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.86, 0.95, 1.0);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Rainbow behind the name.
    const uint32_t bows[] = {0xE8413A, 0xF79A2E, 0xF8D63A, 0x5DBB4C, 0x3D8FE0, 0x8C5BC8};
    for (int i = 0; i < 6; ++i) {
        // Radii run from 150 down to 105 in steps of 9; at 9.5 wide the bands overlap by half a
        // unit, so no sky shows between them.
        cairo_arc(cr, w / 2, 205, 150 - i * 9, M_PI, 2 * M_PI);
        SetRgb(cr, bows[i], 0.55);
        cairo_set_line_width(cr, 9.5);
        cairo_stroke(cr);
    }
    // Sun, clouds and hills.
    cairo_arc(cr, 42, 40, 20, 0, 2 * M_PI);
    SetRgb(cr, 0xFFD93B);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0xE9A21B);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, 42 + 24 * cos(a), 40 + 24 * sin(a));
        cairo_line_to(cr, 42 + 31 * cos(a), 40 + 31 * sin(a));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    SetRgb(cr, 0xF2B52A);
    cairo_stroke(cr);
    // The parts form one path filled once, so their overlaps do not come out denser at 0.95
    // opacity. Each new sub-path keeps cairo from joining an arc to the shape before it with a
    // line.
    auto cloud = [cr](double x, double y, double s) {
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 9 * s, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 11 * s, y - 5 * s, 11 * s, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 24 * s, y, 9 * s, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_rectangle(cr, x, y - 2 * s, 24 * s, 11 * s);
        SetRgb(cr, 0xFFFFFF, 0.95);
        cairo_fill(cr);
    };
    cloud(250, 34, 1.2);
    cloud(112, 26, 0.8);
    // The outline runs down the sides and along the bottom of the card, where the clip hides the
    // outer part of its stroke.
    cairo_move_to(cr, 0, 185);
    cairo_curve_to(cr, 80, 150, 150, 170, 200, 182);
    cairo_curve_to(cr, 250, 160, 300, 160, w, 175);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    SetRgb(cr, 0x6CC24A);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x3F8A2A);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Flowers on the hill.
    const double flowers[][2] = {{30, 190}, {70, 180}, {262, 186}, {300, 178}, {160, 196}};
    const uint32_t petals[] = {0xF25C8A, 0xFFFFFF, 0xF7A83B, 0xB26BE0, 0xFFE14D};
    for (int i = 0; i < 5; ++i) {
        for (int p = 0; p < 5; ++p) {
            double a = p * 2 * M_PI / 5;
            cairo_arc(cr, flowers[i][0] + 4 * cos(a), flowers[i][1] + 4 * sin(a), 3, 0, 2 * M_PI);
            SetRgb(cr, petals[i]);
            cairo_fill(cr);
        }
        cairo_arc(cr, flowers[i][0], flowers[i][1], 2.2, 0, 2 * M_PI);
        SetRgb(cr, 0xE8A317);
        cairo_fill(cr);
    }

    // The name: each letter its own colour, outlined, dancing a little.
    const std::string name = "Tintorel";
    // Indexed by the letter's position, so there must be at least as many colours as letters in
    // the name, now eight.
    const uint32_t colors[] = {0xE8413A, 0xF7892E, 0xF2C318, 0x4DB346, 0x2E8BE0, 0x8A55D0, 0xE8479A, 0xE8413A};
    resgen::SelectFont(cr, 58);
    double total = resgen::TextWidth(cr, name);
    // Centres the name in the 248 units left of the star, then moves it 6 to the right: a width of
    // 200 starts at (248 - 200) / 2 + 6 = 30.
    double x = (w - 84 - total) / 2 + 6;
    for (size_t i = 0; i < name.size(); ++i) {
        std::string letter(1, name[i]);
        double adv = resgen::TextWidth(cr, letter);
        double dy = (i % 2 == 0) ? -3 : 3;
        // Two passes at the same place: the one with 4.5 goes first, so the one with the letter's
        // own colour ends on top.
        resgen::OutlinedText(cr, letter, x + adv / 2, 108 + dy, 58, 0xFFFFFF, 0x2A1608, 4.5);
        resgen::OutlinedText(cr, letter, x + adv / 2, 108 + dy, 58, colors[i], 0x2A1608, 1.2);
        x += adv - 1;
    }
    // The "5" on a star.
    double sx = w - 44, sy = 104;
    cairo_new_path(cr);
    // Ten points 36 degrees apart, alternately on radius 40 and 19, make five tips; the first is
    // straight up, at (288, 64).
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5;
        double r = i % 2 == 0 ? 40 : 19;
        if (i == 0) cairo_move_to(cr, sx + r * cos(a), sy + r * sin(a));
        else cairo_line_to(cr, sx + r * cos(a), sy + r * sin(a));
    }
    cairo_close_path(cr);
    SetRgb(cr, 0xFFD33A);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x2A1608);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    resgen::OutlinedText(cr, "5", sx, sy + 3, 40, 0xE8413A, 0xFFFFFF, 2.5);
    cairo_restore(cr);
    // Drawn after the clip is gone, since the clip runs along the middle of this line and would
    // cut off its outer half.
    resgen::RoundedRect(cr, 1, 1, w - 2, h - 2, 18);
    SetRgb(cr, 0x1E0E04);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void DrawCaptionPlate(Image& plate) {
    StandOn(plate, kPanelGround, 19, 234);
    cairo_t* cr = plate.Cr();
    // The wood is painted on a layer of its own and then used as the source of a fill, which trims
    // it to the rounded plate.
    std::unique_ptr<Image> wood = resgen::LayerLike(plate);
    resgen::PaintWood(*wood, 0, 0, 320, 55, true, resgen::kPaleWood, 31);
    // The shadow is the plate's shape moved by (2, 3), and must come before the plate that covers
    // most of it.
    resgen::RoundedRect(cr, 3, 4, 315, 49, 14);
    SetRgb(cr, 0x000000, 0.35);
    cairo_fill(cr);
    resgen::RoundedRect(cr, 1, 1, 315, 49, 14);
    resgen::SetSourceLayer(plate, *wood);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x2A1608);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    resgen::RoundedRect(cr, 4, 4, 309, 43, 11);
    SetRgb(cr, 0xFFFFFF, 0.45);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // TRANSLATORS: the line under the program's name on the first screen.
    const std::string text = Say(Word("intro", "Colouring fun for little artists"));
    // A translation may be longer than the English, so size and face come from the fit for a width
    // of 280. The same size and face must be selected before the text is centred and shown.
    resgen::Fit fit = resgen::FitText(cr, {text}, 22, 280);
    resgen::SelectFont(cr, fit.size, true, fit.narrow);
    // The plate's middle is 1 + 315 / 2 = 158.5 across and 1 + 49 / 2 = 25.5 down, here rounded
    // up.
    resgen::MoveToCentred(cr, text, 159, 26);
    SetRgb(cr, 0x6B3A12);
    resgen::ShowText(cr, text);
}

}  // namespace art
