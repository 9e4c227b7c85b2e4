/*
 * Draws the About frame, the printing-options group and the closing screen. The first two are
 * layered: the group stands on the About frame, which stands on the intro panel, so a change to a
 * lower picture shows in those above it. The closing screen paints its own scene from back to
 * front, and later shapes deliberately cover parts of earlier ones. Words are looked up in the
 * current language and then fitted to a width; a font must be selected before text is measured, as
 * the widths depend on it.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/artwork.h"
#include "art/words.h"
#include "common/lettering.h"
#include "common/wood.h"

namespace art {

using resgen::Image;
using resgen::SetRgb;

// The panel is smaller than its picture of 324 x 265, which leaves a margin at the right and
// bottom for the shadow. The shadow ends at (322, 263), the panel at (319.5, 259.5).
void DrawAboutFrame(Image& frame) {
    StandOn(frame, kPanelGround, 18, 20);
    cairo_t* cr = frame.Cr();
    std::unique_ptr<Image> wood = resgen::LayerLike(frame);
    resgen::PaintWood(*wood, 0, 0, 324, 265, true, resgen::kPaleWood, 37);
    resgen::RoundedRect(cr, 4, 5, 318, 258, 18);
    SetRgb(cr, 0x000000, 0.4);
    cairo_fill(cr);
    resgen::RoundedRect(cr, 1.5, 1.5, 318, 258, 18);
    // One path serves the wood, the pale veil and the outline, so the three share exactly the same
    // edge.
    resgen::SetSourceLayer(frame, *wood);
    cairo_fill_preserve(cr);
    // Soften the grain so that the dialog's black text stays easy to read.
    SetRgb(cr, 0xFFF6E0, 0.45);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x2A1608);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    resgen::RoundedRect(cr, 5, 5, 311, 251, 15);
    SetRgb(cr, 0xFFFFFF, 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void DrawPrintOptions(Image& group) {
    StandOn(group, kAboutFrameGround, 36, 62);
    cairo_t* cr = group.Cr();
    const std::string title = Say(Word("printing options", "Printing Options"));
    // The title sits on the group's frame, between its rounded corners.
    const resgen::Fit titleFit = resgen::FitText(cr, {title}, 15, 248 - 40);
    resgen::SelectFont(cr, titleFit.size, true, titleFit.narrow);
    double titleWidth = resgen::TextWidth(cr, title);
    double tx = (248 - titleWidth) / 2;
    // The group's frame, broken where the title sits on it.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 248, 133);
    // The second rectangle is cut out of the first by the even-odd rule, leaving a gap 6 wider
    // than the title on either side. It is drawn from right to left: a title 100 wide has tx 74,
    // and the gap runs from 180 back to 68.
    cairo_rectangle(cr, tx + titleWidth + 6, 0, -(titleWidth + 12), 22);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    resgen::RoundedRect(cr, 5.5, 11.5, 237, 116, 10);
    SetRgb(cr, 0xFFFFFF, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_save(cr);
    cairo_translate(cr, 1, 1);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    resgen::RoundedRect(cr, 5.5, 11.5, 237, 116, 10);
    SetRgb(cr, 0x5A3818);
    cairo_stroke(cr);
    cairo_restore(cr);
    resgen::SelectFont(cr, titleFit.size, true, titleFit.narrow);
    // 124 is half the group's width, and 12 puts the title on the frame's top line at 11.5, inside
    // the gap cut above.
    resgen::MoveToCentred(cr, title, 124, 12);
    SetRgb(cr, 0x2A1608);
    resgen::ShowText(cr, title);
    // Each label starts right of its radio button's round mark; the buttons
    // stand at x 24 of this picture, 24 pixels high, from y 24, 58 and 92.
    // A language's labels end no nearer the group's edge than the English
    // ones do.
    const PictureWord words[] = {
        Word("printing options", "Default"),
        Word("printing options", "Alternate 1 (if Default fails)"),
        Word("printing options", "Alternate 2 (if all else fails)"),
    };
    std::vector<std::string> labels, english;
    for (const PictureWord& word : words) {
        labels.push_back(Say(word));
        english.push_back(word.english);
    }
    // The 190 left for a label is the width of 248 less the 48 where labels start and a margin of
    // 10.
    const resgen::Fit englishFit = resgen::FitText(cr, english, 13, 248 - 48 - 10);
    resgen::SelectFont(cr, englishFit.size, true, englishFit.narrow);
    double englishWidth = 0;
    // The widest English label at its fitted size becomes the limit for the labels in the current
    // language. The English font must still be selected here, or the limit would belong to another
    // size.
    for (const std::string& e : english) englishWidth = std::max(englishWidth, resgen::TextWidth(cr, e));
    const resgen::Fit fit = resgen::FitText(cr, labels, 13, englishWidth);
    for (int i = 0; i < 3; ++i) {
        resgen::SelectFont(cr, fit.size, true, fit.narrow);
        const cairo_text_extents_t caps = resgen::TextExtents(cr, "H");
        // This centres capitals on the radio button. The y_bearing is negative, so subtracting
        // half of it lowers the baseline: for the second label the middle is 24 + 34 + 12 = 70,
        // and capitals 9 high get a baseline at 74.5 and reach up to 65.5.
        cairo_move_to(cr, 48, 24 + 34 * i + 12 - caps.y_bearing / 2);
        SetRgb(cr, 0x000000);
        resgen::ShowText(cr, labels[i]);
    }
}

void DrawEndingScreen(Image& screen) {
    cairo_t* cr = screen.Cr();
    // The gradient ends at y 420; below that cairo goes on with its last colour, most of which the
    // hills cover.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 420);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.36, 0.62, 0.95);
    cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.98, 0.78, 0.62);
    cairo_pattern_add_color_stop_rgb(sky, 1, 1.0, 0.88, 0.62);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // A setting sun with a sleepy smile.
    cairo_arc(cr, 400, 400, 120, 0, 2 * M_PI);
    SetRgb(cr, 0xFFC93C);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0xE88B1E);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, 0x7A3E0C);
    cairo_set_line_width(cr, 6);
    // Arcs through the lower part of the circle make the eyes look closed.
    cairo_arc(cr, 360, 350, 16, M_PI * 0.1, M_PI * 0.9);
    cairo_stroke(cr);
    cairo_arc(cr, 440, 350, 16, M_PI * 0.1, M_PI * 0.9);
    cairo_stroke(cr);
    cairo_arc(cr, 400, 375, 40, M_PI * 0.15, M_PI * 0.85);
    cairo_stroke(cr);
    // Both cheeks share one path. The line cairo adds between them runs along y 385 and back
    // again, so it encloses nothing and the fill shows just two discs.
    cairo_arc(cr, 340, 385, 13, 0, 2 * M_PI);
    cairo_arc(cr, 460, 385, 13, 0, 2 * M_PI);
    SetRgb(cr, 0xF27C4E, 0.5);
    cairo_fill(cr);
    // Rainbow and clouds.
    const uint32_t bows[] = {0xE8413A, 0xF79A2E, 0xF8D63A, 0x5DBB4C, 0x3D8FE0, 0x8C5BC8};
    for (int i = 0; i < 6; ++i) {
        // The radii step by 16, from 330 down to 250, the same as the line width, so the
        // translucent bands touch without overlapping into darker stripes. Their feet at y 470 are
        // hidden by the hills painted later.
        cairo_arc(cr, 400, 470, 330 - i * 16, M_PI, 2 * M_PI);
        SetRgb(cr, bows[i], 0.45);
        cairo_set_line_width(cr, 16);
        cairo_stroke(cr);
    }
    // The three discs and the base are filled as one path, so the slight transparency stays even
    // where they overlap. The sub-paths keep cairo from joining the circles with lines.
    auto cloud = [cr](double x, double y, double s) {
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 20 * s, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 26 * s, y - 14 * s, 26 * s, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 56 * s, y, 20 * s, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_rectangle(cr, x, y - 4 * s, 56 * s, 24 * s);
        SetRgb(cr, 0xFFFFFF, 0.95);
        cairo_fill(cr);
    };
    cloud(70, 200, 1.2);
    cloud(610, 180, 1.4);
    cloud(300, 90, 0.8);
    // Rolling hills with flowers.
    cairo_move_to(cr, 0, 440);
    cairo_curve_to(cr, 150, 380, 300, 420, 400, 450);
    cairo_curve_to(cr, 520, 410, 680, 390, 800, 430);
    cairo_line_to(cr, 800, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    SetRgb(cr, 0x74C64F);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x3F8A2A);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 520);
    cairo_curve_to(cr, 200, 480, 320, 500, 400, 520);
    cairo_curve_to(cr, 520, 490, 650, 480, 800, 510);
    cairo_line_to(cr, 800, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    SetRgb(cr, 0x5BAF3C);
    cairo_fill(cr);
    const uint32_t petals[] = {0xF25C8A, 0xFFFFFF, 0xF7A83B, 0xB26BE0, 0xFFE14D, 0x5AA9F0};
    for (int i = 0; i < 26; ++i) {
        // Flowers advance about 31 in x while the remainder scatters them in y between 470 and
        // 579: the first four stand at 470, 507, 544 and 471.
        double fx = 20 + i * 31 + (i % 3) * 5, fy = 470 + (i * 37 % 110);
        // Leaves room for the board under the Quit button. This drops i = 11 at (371, 547) and i =
        // 14 at (464, 548).
        if (fx > 320 && fx < 480 && fy > 520) continue;
        for (int p = 0; p < 5; ++p) {
            // Adding i turns every flower by a different angle, so they do not look stamped.
            double a = p * 2 * M_PI / 5 + i;
            cairo_arc(cr, fx + 6 * cos(a), fy + 6 * sin(a), 4.5, 0, 2 * M_PI);
            SetRgb(cr, petals[i % 6]);
            cairo_fill(cr);
        }
        cairo_arc(cr, fx, fy, 3.5, 0, 2 * M_PI);
        SetRgb(cr, 0xE8A317);
        cairo_fill(cr);
    }
    // A wooden board for the Quit button at (354, 544).
    std::unique_ptr<Image> wood = resgen::LayerLike(screen);
    // The grain covers 144 x 68, a little more than the board of 140 x 66. The board's shadow, 4
    // lower, ends exactly at the screen's bottom edge of 600.
    resgen::PaintWood(*wood, 330, 530, 144, 68, true, resgen::kWarmWood, 53);
    resgen::RoundedRect(cr, 334, 534, 140, 66, 12);
    SetRgb(cr, 0x000000, 0.3);
    cairo_fill(cr);
    resgen::RoundedRect(cr, 330, 530, 140, 66, 12);
    resgen::SetSourceLayer(screen, *wood);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x2A1608);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Goodbye words, each letter its own colour.
    const std::string bye = Say(Word("closing screen", "Bye-bye!"));
    const resgen::Fit byeFit = resgen::FitText(cr, {bye}, 72, 760);
    // The whole word goes down first with a thick dark outline, which stays visible as a border
    // around the coloured letters drawn over it.
    resgen::OutlinedText(cr, bye, 400, 80, byeFit.size, 0xFFFFFF, 0x2A1608, 7, byeFit.narrow);
    const uint32_t colors[] = {0xE8413A, 0xF7892E, 0xF2C318, 0x4DB346, 0x2E8BE0, 0x8A55D0, 0xE8479A, 0xE8413A};
    resgen::SelectFont(cr, byeFit.size, true, byeFit.narrow);
    // The left edge of the centred word. The loop places each letter half its advance further on,
    // because OutlinedText is given a centre, and then moves x by the full advance.
    double x = 400 - resgen::TextWidth(cr, bye) / 2;
    const std::vector<std::string> letters = resgen::Characters(bye);
    for (size_t i = 0; i < letters.size(); ++i) {
        double adv = resgen::TextWidth(cr, letters[i]);
        // The colours repeat for words longer than the table: a ninth letter is red like the
        // first.
        resgen::OutlinedText(cr, letters[i], x + adv / 2, 80, byeFit.size, colors[i % std::size(colors)], 0x2A1608,
                             1.5, byeFit.narrow);
        x += adv;
    }
    const std::string soon = Say(Word("closing screen", "Come back soon and colour some more!"));
    const resgen::Fit soonFit = resgen::FitText(cr, {soon}, 30, 770);
    resgen::OutlinedText(cr, soon, 400, 145, soonFit.size, 0xFFFFFF, 0x2A1608, 3, soonFit.narrow);
}

}  // namespace art
