/*
 * Draws the buttons in their released and pressed or selected looks. A button first gets the piece
 * of background it stands on, then shadow, body, shading and its label or symbol, so its picture
 * can be placed on the screen without a visible edge. Push and undo buttons draw one state per
 * call, chosen by pressed. Colour and bank buttons draw both states in one picture, one above the
 * other, with InLook shifting the origin so that the same coordinates serve both. Arrow and
 * BackArrow only build a path, which FillArrow must paint straight afterwards.
 */
#include <cmath>
#include <memory>

#include "art/artwork.h"
#include "common/lettering.h"
#include "common/wood.h"
#include "page/default_colors.h"

namespace art {

using resgen::Image;
using resgen::Mix;
using resgen::SetRgb;

namespace {

void Arrow(cairo_t* cr, double cx, double cy, double size, bool up) {
    // The corners are given for an arrow pointing down, and s = -1 mirrors them for up. With size
    // 10 and up false, the tip is 5.5 below cy, the head's base 1 above it and the shaft's end 5.5
    // above it.
    double s = up ? -1 : 1;
    cairo_move_to(cr, cx, cy + s * size * 0.55);
    cairo_line_to(cr, cx - size * 0.6, cy - s * size * 0.1);
    cairo_line_to(cr, cx - size * 0.25, cy - s * size * 0.1);
    cairo_line_to(cr, cx - size * 0.25, cy - s * size * 0.55);
    cairo_line_to(cr, cx + size * 0.25, cy - s * size * 0.55);
    cairo_line_to(cr, cx + size * 0.25, cy - s * size * 0.1);
    cairo_line_to(cr, cx + size * 0.6, cy - s * size * 0.1);
    cairo_close_path(cr);
}

// A wooden ring around (cx, cy) from radius inner to outer, lit from the top left.
void WoodRing(Image& canvas, Image& wood, double cx, double cy, double inner, double outer) {
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
    // Without a new sub-path, cairo would draw a line from the outer circle to the start of the
    // inner one.
    cairo_new_sub_path(cr);
    // The inner circle runs the opposite way, so under cairo's default winding rule it cuts a hole
    // instead of being filled.
    cairo_arc_negative(cr, cx, cy, inner, 2 * M_PI, 0);
    resgen::SetSourceLayer(canvas, wood);
    cairo_fill_preserve(cr);
    // White fades out towards the middle and a dark brown fades in beyond it, along the diagonal.
    // The wood shows through both, as the gradient is laid over the same ring path kept by the
    // fill before.
    cairo_pattern_t* light = cairo_pattern_create_linear(cx - outer, cy - outer, cx + outer, cy + outer);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(light, 0.5, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(light, 1, 0.2, 0.1, 0, 0.45);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    cairo_set_line_width(cr, 1.2);
    SetRgb(cr, 0x3B2413);
    // Only the outer edge is outlined here. The callers cover the inner edge: the colour button
    // with a disc of radius 13.2 over a hole of 12.5, the bank button with a fan whose outline
    // reaches 13.9 over a hole of 13.5.
    cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DropShadow(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx + 1.5, cy + 2, r, 0, 2 * M_PI);
    SetRgb(cr, 0x000000, 0.3);
    cairo_fill(cr);
}

// The middle of a 45-row look, used for both x and y. A released button of radius 20 with its
// shadow 2 lower reaches 44.5, just inside its look.
constexpr double kCentre = 22.5;

// An arrow's path filled white (a little greyer pressed) with the buttons'
// dark outline.
void FillArrow(cairo_t* cr, bool pressed) {
    SetRgb(cr, pressed ? 0xF2F2F2 : 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x2A1608);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

}  // namespace

// Paints one state of a push button. The face is inset to leave room for its drop shadow when
// released, and for its own move down and right when pressed; the ground shows around it in both
// states.
void DrawPushButton(Image& button, double w, double h, const Ground& ground, double gx, double gy,
                    const std::string& label, const std::string& english, Face face, uint32_t color, bool pressed) {
    StandOn(button, ground, gx, gy);
    cairo_t* cr = button.Cr();
    // The corner radius shrinks with low buttons: h 30 gives bh 24 and r 9.6, while from h 36 on
    // it stays 12. The released shadow ends at w - 2 and h - 1, inside the picture.
    double x = 2, y = 2, bw = w - 5, bh = h - 6, r = std::min(12.0, bh / 2.5);
    double shift = pressed ? 2 : 0;
    if (!pressed) {
        resgen::RoundedRect(cr, x + 1, y + 3, bw, bh, r);
        SetRgb(cr, 0x000000, 0.35);
        cairo_fill(cr);
    }
    cairo_save(cr);
    // A pressed button moves 1 right and 2 down. The label or arrow is drawn under the same
    // translation and so moves with the face.
    cairo_translate(cr, shift * 0.5, shift);
    resgen::RoundedRect(cr, x, y, bw, bh, r);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + bh);
    // Released, the face runs from light at the top to dark at the bottom, as if raised. Pressed,
    // the order is reversed and the contrast is weaker, so it looks hollow.
    uint32_t top = pressed ? Mix(color, 0x000000, 0.15) : Mix(color, 0xFFFFFF, 0.35);
    uint32_t bottom = pressed ? Mix(color, 0xFFFFFF, 0.1) : Mix(color, 0x000000, 0.3);
    auto stop = [&](double at, uint32_t c) {
        cairo_pattern_add_color_stop_rgb(body, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                         (c & 0xFF) / 255.0);
    };
    stop(0, top);
    stop(0.5, pressed ? Mix(color, 0x000000, 0.1) : color);
    stop(1, bottom);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetRgb(cr, 0x2A1608);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    if (pressed) {
        // The inner shadow of a button pushed into the wood.
        resgen::RoundedRect(cr, x + 1.5, y + 1.5, bw - 3, bh - 3, r - 1.5);
        cairo_clip(cr);
        resgen::RoundedRect(cr, x - 2, y - 4, bw + 4, bh + 2, r);
        cairo_set_line_width(cr, 6);
        SetRgb(cr, 0x000000, 0.28);
        cairo_stroke(cr);
        // The clip has to go before the label is drawn. The cairo_restore at the end then brings
        // back whatever clip was in force before the button.
        cairo_reset_clip(cr);
    } else {
        // Gloss on the upper half.
        resgen::RoundedRect(cr, x + 4, y + 2.5, bw - 8, bh * 0.42, r * 0.7);
        SetRgb(cr, 0xFFFFFF, 0.32);
        cairo_fill(cr);
    }
    // This is the middle of the face, not of the picture: w 100 gives a face 95 wide and cx 49.5.
    double cx = x + bw / 2, cy = y + bh / 2 + 0.5;
    if (face == Face::kText) {
        // A word keeps 8 pixels from the face's sides; one that would be set
        // much smaller than its English there may come to 4.
        resgen::Fit fit = resgen::FitButtonWord(cr, label, english, 21, bw - 16, bw - 8);
        resgen::OutlinedText(cr, label, cx, cy, fit.size, pressed ? 0xF2F2F2 : 0xFFFFFF, 0x2A1608, 1.6, fit.narrow);
    } else {
        // The arrow's size follows the face's height alone. On a face 30 high it is about 22 wide
        // and 20 tall, so a button much narrower than it is high would not hold it.
        Arrow(cr, cx, cy, bh * 0.62, face == Face::kArrowUp);
        FillArrow(cr, pressed);
    }
    cairo_restore(cr);
}

namespace {

// A curved arrow back (anticlockwise over the top, its head at the left
// pointing down) round (cx, cy), fitting a circle of radius size.
void BackArrow(cairo_t* cr, double cx, double cy, double size) {
    // The path goes from the tip to the outer barb, along the band's outer edge from the left over
    // the top to the lower right (2.25 pi is 45 degrees past the right), back along the inner
    // edge, and over the inner barb to the tip. With size 10 the band is 2.6 wide and the head 6.8
    // across, its tip 4.8 below the centre.
    const double r = size * 0.45, band = size * 0.26, barb = size * 0.34, head = size * 0.48;
    const double start = M_PI, end = 2.25 * M_PI;
    cairo_move_to(cr, cx - r, cy + head);
    cairo_line_to(cr, cx - r - barb, cy);
    cairo_arc(cr, cx, cy, r + band / 2, start, end);
    cairo_arc_negative(cr, cx, cy, r - band / 2, end, start);
    cairo_line_to(cr, cx - r + barb, cy);
    cairo_close_path(cr);
}

}  // namespace

// The round counterpart of DrawPushButton, with the same shadow offset, pressed shift and gradient
// mixes, so these values should be changed in both together. The disc's size comes from h alone: h
// 46 gives a radius of 20 centred at (22, 22).
void DrawUndoButton(Image& button, double w, double h, double gx, double gy, bool pressed) {
    StandOnBareFrame(button, gx, gy, w, h);
    cairo_t* cr = button.Cr();
    // As high as the page arrows' faces, standing where theirs do.
    const double r = (h - 6) / 2, cx = 2 + r, cy = 2 + r;
    constexpr uint32_t kPurple = 0x8A5CC9;
    if (!pressed) {
        cairo_arc(cr, cx + 1, cy + 3, r, 0, 2 * M_PI);
        SetRgb(cr, 0x000000, 0.35);
        cairo_fill(cr);
    }
    cairo_save(cr);
    if (pressed) cairo_translate(cr, 1, 2);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    auto stop = [&](double at, uint32_t c) {
        cairo_pattern_add_color_stop_rgb(body, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                         (c & 0xFF) / 255.0);
    };
    stop(0, pressed ? Mix(kPurple, 0x000000, 0.15) : Mix(kPurple, 0xFFFFFF, 0.35));
    stop(0.5, pressed ? Mix(kPurple, 0x000000, 0.1) : kPurple);
    stop(1, pressed ? Mix(kPurple, 0xFFFFFF, 0.1) : Mix(kPurple, 0x000000, 0.3));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetRgb(cr, 0x2A1608);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    if (pressed) {
        // The inner shadow of a button pushed into the wood.
        cairo_arc(cr, cx, cy, r - 1.5, 0, 2 * M_PI);
        cairo_clip(cr);
        cairo_arc(cr, cx, cy - 2, r + 1, 0, 2 * M_PI);
        cairo_set_line_width(cr, 6);
        SetRgb(cr, 0x000000, 0.28);
        cairo_stroke(cr);
        cairo_reset_clip(cr);
    } else {
        // Gloss on the upper half.
        cairo_save(cr);
        // The circle is flattened into an ellipse that lies between 0.87 r and 0.03 r above the
        // middle. The inner restore drops the scale but keeps the path.
        cairo_translate(cr, cx, cy - r * 0.45);
        cairo_scale(cr, r * 0.72, r * 0.42);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetRgb(cr, 0xFFFFFF, 0.32);
        cairo_fill(cr);
    }
    // The arrow's head makes it lopsided, and the shift evens this out. At r 20 it reaches 15.8
    // left and 11.6 right, 11.6 up and 9.6 down, so its middle is about 2 left of and 1 above the
    // given point.
    BackArrow(cr, cx + 2, cy + 1, r);
    FillArrow(cr, pressed);
    cairo_restore(cr);
}

namespace {

// The selected look of a bank or colour button: a dark-edged disc of the
// given colour, standing proud of the frame.
void SelectedRim(cairo_t* cr, uint32_t color) {
    DropShadow(cr, kCentre, kCentre, 21.5);
    // The colour disc on top is 1 smaller in radius, which leaves a thin dark edge around it.
    cairo_arc(cr, kCentre, kCentre, 21.6, 0, 2 * M_PI);
    SetRgb(cr, 0x2A1608);
    cairo_fill(cr);
    cairo_arc(cr, kCentre, kCentre, 20.6, 0, 2 * M_PI);
    SetRgb(cr, color);
    cairo_fill(cr);
}

constexpr double kLookHeight = 45;

// Draws look 0 (released) or 1 (selected) of a two-look button into its
// 45-row band, over the frame where the button stands.
template <class DrawLook>
void InLook(Image& button, int look, double gx, double gy, DrawLook draw) {
    cairo_t* cr = button.Cr();
    cairo_save(cr);
    // The clip is given in the whole picture's units, so it comes before the translation: look 1
    // covers y 45 to 90, and draw then sees that band as 0 to 45. It also cuts off the selected
    // look's shadow, which would reach 46.
    resgen::ClipToPixelsOf(cr, 0, look * kLookHeight, 46, kLookHeight);
    cairo_translate(cr, 0, look * kLookHeight);
    StandOn(button, kFrameGround, gx, gy);
    draw(cr);
    cairo_restore(cr);
}

// The pale wood of a button's ring, in the grain of the place it stands at.
std::unique_ptr<Image> RingWood(Image& button, double gx, double gy, uint32_t seed) {
    std::unique_ptr<Image> ring = resgen::LayerLike(button);
    // Only the first 45 rows are painted. That is enough because the callers use the ring just for
    // look 0, which is not shifted.
    resgen::PaintWood(*ring, 0, 0, 46, kLookHeight, true, resgen::kPaleWood, seed, gx, gy);
    return ring;
}

}  // namespace

void DrawColorButton(Image& button, double gx, double gy, int colorIndex) {
    const DEFAULT_COLOR& dc = DefaultColors[colorIndex];
    uint32_t swatch = (dc.red << 16) | (dc.green << 8) | dc.blue;
    for (int look = 0; look < 2; ++look) {
        InLook(button, look, gx, gy, [&](cairo_t* cr) {
            if (look == 0) {
                DropShadow(cr, kCentre, kCentre, 20);
                // The layer is a temporary that lives until the end of this statement, so it
                // outlasts the WoodRing call that paints with it.
                WoodRing(button, *RingWood(button, gx, gy, 41), kCentre, kCentre, 12.5, 20);
                cairo_arc(cr, kCentre, kCentre, 13.2, 0, 2 * M_PI);
                SetRgb(cr, 0x3B2413);
                cairo_fill(cr);
                // Both branches leave the swatch's circle as an unfilled path for the common fill
                // below. Its radius grows from 12.2 released to 17.6 selected, within a dark disc
                // slightly larger in either case.
                cairo_arc(cr, kCentre, kCentre, 12.2, 0, 2 * M_PI);
            } else {
                SelectedRim(cr, 0xFFFFFF);
                cairo_arc(cr, kCentre, kCentre, 18.4, 0, 2 * M_PI);
                SetRgb(cr, 0x2A1608);
                cairo_fill(cr);
                cairo_arc(cr, kCentre, kCentre, 17.6, 0, 2 * M_PI);
            }
            SetRgb(cr, swatch);
            cairo_fill(cr);
        });
    }
}

void DrawBankButton(Image& button, double gx, double gy, int bank) {
    for (int look = 0; look < 2; ++look) {
        InLook(button, look, gx, gy, [&](cairo_t* cr) {
            double radius = look == 0 ? 13.2 : 18.2;
            if (look == 0) {
                DropShadow(cr, kCentre, kCentre, 20);
                WoodRing(button, *RingWood(button, gx, gy, 43), kCentre, kCentre, 13.5, 20);
            } else {
                SelectedRim(cr, 0xFFD23F);
            }
            // The fan: the bank's 28 colours as slices, first colour at the top.
            for (int p = 0; p < 28; ++p) {
                // Entry 0 belongs to no bank: bank 0 takes entries 1 to 28 and bank 1 takes 29 to
                // 56.
                const DEFAULT_COLOR& dc = DefaultColors[28 * bank + p + 1];
                double a0 = -M_PI / 2 + p * 2 * M_PI / 28, a1 = a0 + 2 * M_PI / 28;
                cairo_move_to(cr, kCentre, kCentre);
                // The extra 0.01 radian tucks each slice a little under the next, so the ground
                // does not show through as hairlines between them.
                cairo_arc(cr, kCentre, kCentre, radius, a0, a1 + 0.01);
                cairo_close_path(cr);
                cairo_set_source_rgb(cr, dc.red / 255.0, dc.green / 255.0, dc.blue / 255.0);
                cairo_fill(cr);
            }
            cairo_arc(cr, kCentre, kCentre, radius, 0, 2 * M_PI);
            SetRgb(cr, 0x2A1608);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            // The white hub hides the point where the slices meet.
            cairo_arc(cr, kCentre, kCentre, 3.5, 0, 2 * M_PI);
            SetRgb(cr, 0xFFFFFF);
            cairo_fill_preserve(cr);
            SetRgb(cr, 0x2A1608);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        });
    }
}

}  // namespace art
