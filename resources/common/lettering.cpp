#include "common/lettering.h"

#include <algorithm>

namespace resgen {

void SelectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

void MoveToCentred(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centre on the capital height, so lower-case tails do not lift the line.
    cairo_text_extents_t caps;
    cairo_text_extents(cr, "H", &caps);
    cairo_move_to(cr, cx - e.x_advance / 2, cy - caps.y_bearing / 2);
}

double FitSize(cairo_t* cr, const std::string& text, double maxSize, double width, bool bold) {
    double size = maxSize;
    for (;;) {
        SelectFont(cr, size, bold);
        if (TextWidth(cr, text) <= width || size <= 6) return size;
        size -= 0.5;
    }
}

void OutlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, uint32_t fill,
                  uint32_t outline, double outlineWidth) {
    cairo_save(cr);
    SelectFont(cr, size);
    MoveToCentred(cr, text, cx, cy);
    cairo_text_path(cr, text.c_str());
    SetRgb(cr, outline);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetRgb(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace resgen
