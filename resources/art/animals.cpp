/*
 * Paints a cartoon animal on a round badge, using simple filled and outlined shapes on a cairo
 * context. DrawAnimal is the entry: it paints the plate and badge, then hands the context to the
 * function for the chosen animal, which builds the figure from Blob, Triangle and mostly Face.
 * Shapes are painted back to front, so the order of calls decides what hides what. The helpers end
 * with a fill or stroke that empties the path, and the next shape relies on that, because
 * cairo_arc would otherwise join itself to a leftover point.
 */
#include <cmath>

#include "art/artwork.h"

namespace art {

using resgen::SetRgb;

namespace {

constexpr uint32_t kOutline = 0x1E1208;

void Blob(cairo_t* cr, double x, double y, double rx, double ry, uint32_t color) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The unit circle is already in the path as an ellipse, and cairo_restore does not touch the
    // path. Dropping the scale before the stroke keeps the outline 2.4 wide all round; under the
    // scale it would be thick on one axis and thin on the other.
    cairo_restore(cr);
    SetRgb(cr, color);
    cairo_fill_preserve(cr);
    SetRgb(cr, kOutline);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

void Triangle(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3, uint32_t color) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
    SetRgb(cr, color);
    cairo_fill_preserve(cr);
    SetRgb(cr, kOutline);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Two eyes with a glint, and a smile, around the face's middle (x, y).
void Face(cairo_t* cr, double x, double y, double spread, double size) {
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, x + side * spread, y, size, 0, 2 * M_PI);
        SetRgb(cr, kOutline);
        cairo_fill(cr);
        cairo_arc(cr, x + side * spread + size * 0.35, y - size * 0.35, size * 0.35, 0, 2 * M_PI);
        SetRgb(cr, 0xFFFFFF);
        cairo_fill(cr);
    }
    // Angles grow clockwise on screen because y points down, so 0.2 to 0.8 of pi is the lower part
    // of the circle, a smile. With spread 15 the radius is 8.25 and the lowest point is 16.5 below
    // the eyes.
    cairo_arc(cr, x, y + spread * 0.55, spread * 0.55, 0.2 * M_PI, 0.8 * M_PI);
    SetRgb(cr, kOutline);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Cat(cairo_t* cr) {
    Triangle(cr, 38, 58, 46, 22, 66, 46, 0xF29A3A);
    Triangle(cr, 102, 58, 94, 22, 74, 46, 0xF29A3A);
    Blob(cr, 70, 76, 40, 36, 0xF29A3A);
    for (double side : {-1.0, 1.0})
        for (double dy : {-4.0, 4.0}) {
            // The four whiskers gather in one path and are stroked together. On the left they run
            // from (56, 84) to (30, 76) and from (56, 88) to (30, 92), ending where the head is
            // widest.
            cairo_move_to(cr, 70 + side * 14, 86 + dy * 0.5);
            cairo_line_to(cr, 70 + side * 40, 84 + dy * 2);
        }
    SetRgb(cr, kOutline);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Face(cr, 70, 72, 15, 5);
    Triangle(cr, 66, 80, 74, 80, 70, 85, 0xE8607A);
}

void Dog(cairo_t* cr) {
    Blob(cr, 70, 76, 38, 36, 0xC98B52);
    // The ears come after the head, so they hang over its sides; the cat's are drawn first and
    // stand behind it.
    Blob(cr, 33, 74, 12, 26, 0x7A4B26);
    Blob(cr, 107, 74, 12, 26, 0x7A4B26);
    Blob(cr, 70, 92, 16, 12, 0xF1DEC4);
    Face(cr, 70, 68, 15, 5);
    Blob(cr, 70, 86, 6, 4.5, kOutline);
}

void Rabbit(cairo_t* cr) {
    Blob(cr, 54, 36, 9, 26, 0xEDEDF2);
    Blob(cr, 86, 36, 9, 26, 0xEDEDF2);
    Blob(cr, 54, 38, 4, 16, 0xF5B8C8);
    Blob(cr, 86, 38, 4, 16, 0xF5B8C8);
    Blob(cr, 70, 86, 36, 32, 0xEDEDF2);
    Face(cr, 70, 82, 14, 5);
    Blob(cr, 70, 92, 4, 3, 0xE8607A);
}

void Bear(cairo_t* cr) {
    Blob(cr, 40, 46, 14, 14, 0x8B5A2B);
    Blob(cr, 100, 46, 14, 14, 0x8B5A2B);
    Blob(cr, 70, 78, 40, 36, 0x8B5A2B);
    Blob(cr, 70, 92, 17, 13, 0xD9B48A);
    Face(cr, 70, 70, 16, 5);
    Blob(cr, 70, 87, 6, 4.5, kOutline);
}

void Frog(cairo_t* cr) {
    Blob(cr, 48, 48, 15, 15, 0x5DBB46);
    Blob(cr, 92, 48, 15, 15, 0x5DBB46);
    Blob(cr, 70, 84, 44, 32, 0x5DBB46);
    for (double side : {-1.0, 1.0}) {
        // The eyes sit on the two bumps, too far apart and too high for Face, so they and the wide
        // mouth are drawn here.
        cairo_arc(cr, 70 + side * 22, 48, 7, 0, 2 * M_PI);
        SetRgb(cr, 0xFFFFFF);
        cairo_fill(cr);
        cairo_arc(cr, 70 + side * 22, 49, 4, 0, 2 * M_PI);
        SetRgb(cr, kOutline);
        cairo_fill(cr);
    }
    cairo_arc(cr, 70, 80, 26, 0.15 * M_PI, 0.85 * M_PI);
    SetRgb(cr, kOutline);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
}

void Pig(cairo_t* cr) {
    Triangle(cr, 40, 52, 44, 28, 62, 44, 0xF4A6B8);
    Triangle(cr, 100, 52, 96, 28, 78, 44, 0xF4A6B8);
    Blob(cr, 70, 78, 40, 36, 0xF7B9C6);
    Face(cr, 70, 66, 17, 5);
    // The snout must follow Face: it spans y 79 to 101 and covers the smile, which lies between
    // about 81 and 85, so just the eyes remain of the face.
    Blob(cr, 70, 90, 15, 11, 0xEE8FA6);
    Blob(cr, 64, 90, 3, 4, kOutline);
    Blob(cr, 76, 90, 3, 4, kOutline);
}

void Owl(cairo_t* cr) {
    Triangle(cr, 38, 44, 46, 24, 58, 44, 0x7C5BAA);
    Triangle(cr, 102, 44, 94, 24, 82, 44, 0x7C5BAA);
    Blob(cr, 70, 80, 38, 40, 0x7C5BAA);
    Blob(cr, 70, 96, 22, 20, 0xC7B5E3);
    for (double side : {-1.0, 1.0}) {
        Blob(cr, 70 + side * 16, 62, 13, 13, 0xFFFFFF);
        cairo_arc(cr, 70 + side * 16, 63, 6, 0, 2 * M_PI);
        SetRgb(cr, kOutline);
        cairo_fill(cr);
    }
    Triangle(cr, 64, 74, 76, 74, 70, 84, 0xF2B33A);
}

void Fish(cairo_t* cr) {
    // The tail's tip at x 112 lies under the body, which reaches 114, so the two join without a
    // gap.
    Triangle(cr, 112, 70, 130, 48, 130, 92, 0x2E8BE0);
    Blob(cr, 66, 70, 48, 32, 0x4FB0F0);
    Triangle(cr, 56, 40, 76, 40, 66, 56, 0x2E8BE0);
    cairo_arc(cr, 40, 64, 7, 0, 2 * M_PI);
    SetRgb(cr, 0xFFFFFF);
    cairo_fill(cr);
    cairo_arc(cr, 41, 64, 4, 0, 2 * M_PI);
    SetRgb(cr, kOutline);
    cairo_fill(cr);
    cairo_arc(cr, 30, 78, 7, 0.1 * M_PI, 0.7 * M_PI);
    // The source is still the outline colour set for the pupil; the mouth and the two scale arcs
    // below use it too.
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    for (double x : {70.0, 84.0}) {
        cairo_arc(cr, x, 70, 14, -0.4 * M_PI, 0.4 * M_PI);
        cairo_stroke(cr);
    }
}

}  // namespace

void DrawAnimal(resgen::Image& image, int animal) {
    cairo_t* cr = image.Cr();
    // The ground of the tile: the plate colour, then a round sunny badge.
    SetRgb(cr, kPlateColor);
    cairo_paint(cr);
    cairo_save(cr);
    // The order matches the switch below: the first ground belongs to the cat, the last to the
    // dog. A new animal needs an entry in both and a larger kAnimals. Numbers past the end wrap,
    // so 8 gives the cat again.
    const uint32_t grounds[kAnimals] = {0xFFE08A, 0xBDE6F7, 0xC9EBB8, 0xF8CFA8, 0xF9D2E0, 0xD9F2C4, 0xE4DAF2, 0xFFF2B0};
    cairo_arc(cr, 70, 70, 66, 0, 2 * M_PI);
    SetRgb(cr, grounds[animal % kAnimals]);
    cairo_fill_preserve(cr);
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (animal % kAnimals) {
        case 0: Cat(cr); break;
        case 1: Fish(cr); break;
        case 2: Frog(cr); break;
        case 3: Bear(cr); break;
        case 4: Pig(cr); break;
        case 5: Rabbit(cr); break;
        case 6: Owl(cr); break;
        default: Dog(cr); break;
    }
    cairo_restore(cr);
}

}  // namespace art
