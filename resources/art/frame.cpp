#include <algorithm>
#include <cmath>

#include "art/artwork.h"
#include "common/wood.h"

namespace art {

using resgen::Image;

namespace {

constexpr int kBand = 70;

// Which board a frame pixel belongs to: the nearest outer edge, so the four
// boards meet in mitred corners. 0 top, 1 bottom, 2 left, 3 right.
int BoardOf(double x, double y) {
    double d[4] = {y, 599 - y, x, 799 - x};
    return static_cast<int>(std::min_element(d, d + 4) - d);
}

uint32_t FrameAt(double x, double y) {
    int board = BoardOf(x, y);
    bool horizontal = board < 2;
    // Distance from the board's outer edge, for the rounded profile.
    double depth = board == 0 ? y : board == 1 ? 599 - y : board == 2 ? x : 799 - x;
    double u = horizontal ? x : y;
    double v = (horizontal ? y : x) + board * 173;
    uint32_t c = resgen::WoodAt(u, v, resgen::kWarmWood, 11 + board);
    double t = depth / static_cast<double>(kBand);
    double light = 0.92 + 0.16 * std::sin(M_PI * t);
    if (depth < 3) light = 1.18;
    if (depth >= kBand - 5) light = 0.62 + 0.05 * (kBand - 1 - depth);
    // Light from the top left: the top and left boards are a little brighter.
    if (board == 0 || board == 2) light *= 1.04;
    else light *= 0.96;
    uint32_t out = 0;
    for (int s = 16; s >= 0; s -= 8) {
        double ch = ((c >> s) & 0xFF) * light;
        out |= static_cast<uint32_t>(std::clamp(std::lround(ch), 0L, 255L)) << s;
    }
    return 0xFF000000u | out;
}

}  // namespace

void DrawFrame(Image& screen) {
    // The four boards; the picture area is never drawn, and holds no memory
    // in a frame drawn at a large scale.
    resgen::ForEachPixel(screen, 0, 0, 800, kBand, FrameAt);
    resgen::ForEachPixel(screen, 0, 600 - kBand, 800, kBand, FrameAt);
    resgen::ForEachPixel(screen, 0, kBand, kBand, 600 - 2 * kBand, FrameAt);
    resgen::ForEachPixel(screen, 800 - kBand, kBand, kBand, 600 - 2 * kBand, FrameAt);

    cairo_t* cr = screen.Cr();
    // The mitre joints.
    cairo_set_line_width(cr, 1.0);
    resgen::SetRgb(cr, 0x3B2413, 0.45);
    const double joints[4][4] = {{0, 0, 70, 70}, {800, 0, 730, 70}, {0, 600, 70, 530}, {800, 600, 730, 530}};
    for (const auto& j : joints) {
        cairo_move_to(cr, j[0], j[1]);
        cairo_line_to(cr, j[2], j[3]);
    }
    cairo_stroke(cr);
    // A dark lip where the frame meets the picture.
    resgen::SetRgb(cr, 0x2A170A);
    cairo_set_line_width(cr, 2.0);
    cairo_rectangle(cr, 69, 69, 662, 462);
    cairo_stroke(cr);

    // The label plate for the title, centred on x = 400.
    resgen::RoundedRect(cr, 323.5, 551.5, 153, 29, 9);
    resgen::SetRgb(cr, 0x000000, 0.25);
    cairo_save(cr);
    cairo_translate(cr, 1.5, 2);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    resgen::RoundedRect(cr, 323.5, 551.5, 153, 29, 9);
    resgen::SetRgb(cr, kPlateColor);
    cairo_fill_preserve(cr);
    resgen::SetRgb(cr, 0x5A3818);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Bevel: a light upper rim and a soft lower one, clear of the title strip.
    cairo_set_line_width(cr, 1.5);
    resgen::RoundedRect(cr, 325.5, 553.5, 149, 25, 7.5);
    resgen::SetRgb(cr, 0xFFFFFF, 0.6);
    cairo_stroke(cr);
    cairo_move_to(cr, 332, 578);
    cairo_line_to(cr, 468, 578);
    resgen::SetRgb(cr, 0xB89B6A, 0.7);
    cairo_stroke(cr);
}

}  // namespace art
