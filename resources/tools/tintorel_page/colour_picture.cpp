#include "tools/tintorel_page/colour_picture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/tintorel_page/distance_map.h"
#include "tools/tintorel_page/line_art.h"
#include "tools/tintorel_page/picture_edge.h"
#include "tools/tintorel_page/regions.h"

namespace tpage {

namespace {

// A pixel whose brightest and darkest channels differ by this much is in colour.
constexpr int kColoured = 60;
// Colours this far apart (in 0..255 steps of red, green and blue together)
// across two pixels meet at an edge; closer than kEven they are one even area.
constexpr double kEdge = 64;
constexpr double kEven = 10;
// The even areas are counted by colour, in steps of this many levels a
// channel; the kMainColours commonest colours make the picture's flat areas,
// so that a gradient, even everywhere but of a thousand colours, has few.
constexpr int kColourStep = 8;
constexpr int kMainColours = 24;
// A flat colour picture lies mostly in flat areas, and a part of it in edges.
constexpr double kFlatPicture = 0.55;
constexpr double kLeastEdges = 0.01;
constexpr double kMostEdges = 0.25;
// A picture is in colour when this part of it is, more than a coloured pen's lines.
constexpr double kLeastColour = 0.02;
// Pixels whose every channel is below this are near black: the picture's
// own outlines, or dark areas. A dark blue or brown is a colour to colour.
constexpr int kDark = 100;
// Dark lines up to about twice this wide are the picture's own outlines;
// dark areas wider than that are areas to colour.
constexpr double kOutlineRadius = 4;
// A dark area, or a patch of lines, counts as wide when a disc this large fits
// in it; a picture has wide dark areas when they make this part of it.
constexpr double kWideRadius = 6;
constexpr double kWideShare = 0.01;
// As for line drawings: dust, specks of paper, hair lines.
constexpr int kInkSpeck = 12;
constexpr int kPaperSpeck = 64;
constexpr int kLinePixels = 2;

int Grey(uint32_t p) { return (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000; }

double Distance(uint32_t a, uint32_t b) {
    int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return std::sqrt(static_cast<double>(dr * dr + dg * dg + db * db));
}

// How much the colour changes across each pixel: the largest difference
// between its two neighbours in a row, a column or a diagonal, so that an edge
// softened over two pixels counts in full. With the paper beyond the picture's
// edge counted, a picture on a coloured ground is closed off from the paper;
// without, the picture is measured alone.
std::vector<double> ColourChange(const PagePicture& picture, bool withPaper) {
    const int left = withPaper ? 0 : picture.left, right = withPaper ? kWidth : picture.right;
    const int top = withPaper ? 0 : picture.top, bottom = withPaper ? kHeight : picture.bottom;
    std::vector<double> change(picture.pixels.size(), 0);
    const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int y = picture.top; y < picture.bottom; ++y) {
        for (int x = picture.left; x < picture.right; ++x) {
            double most = 0;
            for (const auto& d : dirs) {
                int x0 = std::clamp(x - d[0], left, right - 1), y0 = std::clamp(y - d[1], top, bottom - 1);
                int x1 = std::clamp(x + d[0], left, right - 1), y1 = std::clamp(y + d[1], top, bottom - 1);
                most = std::max(most, Distance(picture.pixels[y0 * kWidth + x0], picture.pixels[y1 * kWidth + x1]));
            }
            change[y * kWidth + x] = most;
        }
    }
    return change;
}

LineMap Where(const PagePicture& picture, const std::function<bool(size_t)>& test) {
    LineMap out(picture.pixels.size(), 0);
    for (int y = picture.top; y < picture.bottom; ++y)
        for (int x = picture.left; x < picture.right; ++x) out[y * kWidth + x] = test(y * kWidth + x);
    return out;
}

// The picture's dark lines no wider than an outline, without the dark areas.
LineMap DarkOutlines(const PagePicture& picture) {
    LineMap dark = Where(picture, [&](size_t i) {
        uint32_t p = picture.pixels[i];
        return std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) < static_cast<uint32_t>(kDark);
    });
    LineMap wide = WideParts(dark, kOutlineRadius);
    for (size_t i = 0; i < dark.size(); ++i) dark[i] = dark[i] && !wide[i];
    return dark;
}

// Closes the picture's edge where lines run to it, widens lines that are
// thinner than a drawn page's, fills the paper specks between lines that
// nearly touch, and hollows the lines where fine detail packed close together
// (writing, a pattern, shading) has run into a patch of ink.
void Finish(LineMap& lines, const PagePicture& picture) {
    double width = LineWidth(lines);
    CloseAtPictureEdge(lines, picture, std::max<double>(width, kLinePixels));
    if (width < kLinePixels) lines = Thicken(lines, 1);
    FillSpecks(lines, kPaperSpeck);
    // The specks filled in may have made a patch of ink of their own.
    HollowWideParts(lines, kWideRadius, kLinePixels);
    FillSpecks(lines, kPaperSpeck);
}

}  // namespace

Colours MeasureColours(const PagePicture& picture) {
    Colours colours;
    const long total = static_cast<long>(picture.right - picture.left) * (picture.bottom - picture.top);
    if (total <= 0) return colours;
    std::vector<double> change = ColourChange(picture, false);
    constexpr int kLevels = 256 / kColourStep;
    std::vector<int> counts(kLevels * kLevels * kLevels, 0);
    long coloured = 0, edges = 0;
    for (int y = picture.top; y < picture.bottom; ++y) {
        for (int x = picture.left; x < picture.right; ++x) {
            uint32_t p = picture.pixels[y * kWidth + x];
            int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            coloured += std::max({r, g, b}) - std::min({r, g, b}) >= kColoured;
            double c = change[y * kWidth + x];
            edges += c >= kEdge;
            if (c <= kEven) ++counts[(r / kColourStep * kLevels + g / kColourStep) * kLevels + b / kColourStep];
        }
    }
    std::partial_sort(counts.begin(), counts.begin() + kMainColours, counts.end(), std::greater<int>());
    long flat = 0;
    for (int i = 0; i < kMainColours; ++i) flat += counts[i];
    colours.colouredShare = static_cast<double>(coloured) / total;
    colours.flatShare = static_cast<double>(flat) / total;
    colours.edgeShare = static_cast<double>(edges) / total;
    return colours;
}

bool HasColour(const Colours& colours) { return colours.colouredShare >= kLeastColour; }

bool LooksLikeFlatColour(const Colours& colours) {
    return colours.flatShare >= kFlatPicture && colours.edgeShare >= kLeastEdges && colours.edgeShare <= kMostEdges;
}

LineMap TraceColourAreas(const PagePicture& picture) {
    std::vector<double> change = ColourChange(picture, true);
    LineMap lines = DarkOutlines(picture);
    for (int y = picture.top; y < picture.bottom; ++y)
        for (int x = picture.left; x < picture.right; ++x)
            if (change[y * kWidth + x] >= kEdge) lines[y * kWidth + x] = 1;
    // Noise and the blocks of a compressed picture leave dots of edge.
    RemoveInkSpecks(lines, kInkSpeck);
    Finish(lines, picture);
    return lines;
}

LineMap TraceShapes(const PagePicture& picture) {
    LineMap lines = DarkOutlines(picture);
    for (size_t i = 0; i < lines.size() && i < picture.outlines.size(); ++i)
        if (2 * picture.outlines[i] < 255) lines[i] = 1;
    Finish(lines, picture);
    return lines;
}

bool HasWideDarkAreas(const PagePicture& picture) {
    const long total = static_cast<long>(picture.right - picture.left) * (picture.bottom - picture.top);
    if (total <= 0) return false;
    LineMap dark = Where(picture, [&](size_t i) { return 2 * Grey(picture.pixels[i]) < 255; });
    LineMap wide = WideParts(dark, kWideRadius);
    return static_cast<double>(std::count(wide.begin(), wide.end(), 1)) / total >= kWideShare;
}

}  // namespace tpage
