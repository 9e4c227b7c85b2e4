#include <cmath>

#include "art/artwork.h"

namespace art {

using resgen::SetRgb;

namespace {

// A crayon lying along the angle a (radians), its tip at (tx, ty), in 32-unit space.
void Crayon(cairo_t* cr, double tx, double ty, double a, uint32_t color) {
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, a);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 6, -2.8);
    cairo_line_to(cr, 19, -2.8);
    cairo_line_to(cr, 19, 2.8);
    cairo_line_to(cr, 6, 2.8);
    cairo_close_path(cr);
    SetRgb(cr, color);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x1E1208);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_rectangle(cr, 9, -2.8, 2, 5.6);
    cairo_rectangle(cr, 14.5, -2.8, 2, 5.6);
    SetRgb(cr, 0x000000, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void DrawIcon(cairo_t* cr, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / 32, size / 32);
    // A round sunny badge with three crayons across it.
    cairo_arc(cr, 16, 16, 14.8, 0, 2 * M_PI);
    cairo_pattern_t* face = cairo_pattern_create_radial(12, 11, 2, 16, 16, 15);
    cairo_pattern_add_color_stop_rgb(face, 0, 1, 0.97, 0.7);
    cairo_pattern_add_color_stop_rgb(face, 1, 1, 0.78, 0.2);
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    SetRgb(cr, 0x1E1208);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Fanned out from a point below the middle, tips up.
    const double angles[] = {-0.42, 0, 0.42};
    const uint32_t colors[] = {0xE8413A, 0x2E8BE0, 0x4DB346};
    for (int i : {0, 2, 1}) {
        double a = angles[i];
        Crayon(cr, 16 + 21 * std::sin(a), 28.5 - 21 * std::cos(a), M_PI / 2 + a, colors[i]);
    }
    cairo_restore(cr);
}

void DrawCursorShape(resgen::Image& cursor) {
    cairo_t* cr = cursor.Cr();
    // A crayon pointing up and to the left; the black point ends at pixel (0, 0).
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 10, 3);
    cairo_line_to(cr, 25, 18);
    cairo_line_to(cr, 18, 25);
    cairo_line_to(cr, 3, 10);
    cairo_close_path(cr);
    SetRgb(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x000000);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 7, 2);
    cairo_line_to(cr, 2, 7);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 10.5, 3.5);
    cairo_line_to(cr, 3.5, 10.5);
    cairo_move_to(cr, 14, 7);
    cairo_line_to(cr, 7, 14);
    cairo_move_to(cr, 21, 14);
    cairo_line_to(cr, 14, 21);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
}

}  // namespace art
