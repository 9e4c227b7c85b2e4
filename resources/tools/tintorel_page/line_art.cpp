#include "tools/tintorel_page/line_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/tintorel_page/distance_map.h"
#include "tools/tintorel_page/picture_edge.h"
#include "tools/tintorel_page/regions.h"

namespace tpage {

namespace {

// The light is measured in cells of this size; it may change from cell to cell.
constexpr int kCell = 20;
constexpr int kCellsX = kWidth / kCell, kCellsY = kHeight / kCell;
// A filled shape up to about twice this many cells across is still seen as lying on paper.
constexpr int kCellReach = 2;
// Light that varies by more than this many grey levels is evened out.
constexpr int kUnevenLight = 20;
// Lines must stand out from the paper by this much to be lines at all.
constexpr int kMinContrast = 64;
constexpr double kMinInkShare = 0.002;
// Above these shares a picture is not a drawing.
constexpr double kDrawingMidtones = 0.12;
constexpr double kDrawingInk = 0.45;
// Paper is light everywhere, even where a scanner's lamp falls off; a picture
// whose "paper" goes darker than this part of its lightest is not on paper.
constexpr double kDarkestPaper = 0.35;
// Dark dots smaller than this are dust; paper areas smaller than this (8 x 8)
// are specks.
constexpr int kInkSpeck = 12;
constexpr int kPaperSpeck = 64;
// Lines narrower than this on average are widened.
constexpr double kThinLine = 2.0;
// A dark area in which a disc this large fits, or one twice as large as the
// lines are wide, is a filled shape: it keeps a rim as wide as the lines,
// and its inside becomes paper to colour.
constexpr double kWideRadius = 6;

using Grey = std::vector<uint8_t>;
using Histogram = std::array<int, 256>;

Grey Luminance(const PagePicture& picture) {
    Grey grey(picture.pixels.size());
    for (size_t i = 0; i < grey.size(); ++i) {
        uint32_t p = picture.pixels[i];
        grey[i] = static_cast<uint8_t>((299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000);
    }
    return grey;
}

int Percentile(const Histogram& h, int total, double part) {
    int wanted = static_cast<int>(total * part), seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += h[v];
        if (seen > wanted) return v;
    }
    return 255;
}

// The paper's grey at every pixel: the light part of each cell, with cells
// covered by a filled shape lifted to their neighbours, blended smoothly
// between cell centres. Only the picture's own pixels count; the cells of the
// paper added around it take the light of the picture's nearest cell.
std::vector<int> PaperLight(const Grey& grey, const PagePicture& picture, double& darkest) {
    bool empty = picture.right <= picture.left || picture.bottom <= picture.top;
    int left = empty ? 0 : picture.left, right = empty ? kWidth : picture.right;
    int top = empty ? 0 : picture.top, bottom = empty ? kHeight : picture.bottom;
    int cx0 = left / kCell, cx1 = (right - 1) / kCell, cy0 = top / kCell, cy1 = (bottom - 1) / kCell;
    std::vector<int> cell(kCellsX * kCellsY);
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            Histogram h{};
            int count = 0;
            for (int y = std::max(top, cy * kCell); y < std::min(bottom, (cy + 1) * kCell); ++y)
                for (int x = std::max(left, cx * kCell); x < std::min(right, (cx + 1) * kCell); ++x, ++count)
                    ++h[grey[y * kWidth + x]];
            cell[cy * kCellsX + cx] = Percentile(h, count, 0.9);
        }
    }
    // Closing on the cells, the lightest nearby and then the darkest of those:
    // shapes narrower than the reach are lifted to the paper around them,
    // while light that falls off across the sheet is followed as it is.
    auto spread = [&](const std::vector<int>& in, bool lightest) {
        std::vector<int> out(in.size());
        for (int cy = cy0; cy <= cy1; ++cy) {
            for (int cx = cx0; cx <= cx1; ++cx) {
                int best = in[cy * kCellsX + cx];
                for (int y = std::max(cy0, cy - kCellReach); y <= std::min(cy1, cy + kCellReach); ++y)
                    for (int x = std::max(cx0, cx - kCellReach); x <= std::min(cx1, cx + kCellReach); ++x)
                        best = lightest ? std::max(best, in[y * kCellsX + x]) : std::min(best, in[y * kCellsX + x]);
                out[cy * kCellsX + cx] = best;
            }
        }
        return out;
    };
    std::vector<int> closed = spread(spread(cell, true), false);
    std::vector<int> light(cell.size()), own;
    for (int cy = 0; cy < kCellsY; ++cy)
        for (int cx = 0; cx < kCellsX; ++cx)
            light[cy * kCellsX + cx] = closed[std::clamp(cy, cy0, cy1) * kCellsX + std::clamp(cx, cx0, cx1)];
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) own.push_back(closed[cy * kCellsX + cx]);
    auto [low, high] = std::minmax_element(own.begin(), own.end());
    bool uneven = *high - *low > kUnevenLight;
    darkest = static_cast<double>(*low) / std::max(1, *high);
    std::vector<int> paper(grey.size());
    if (!uneven) {
        std::nth_element(own.begin(), own.begin() + own.size() / 2, own.end());
        std::fill(paper.begin(), paper.end(), std::max(1, own[own.size() / 2]));
        return paper;
    }
    for (int y = 0; y < kHeight; ++y) {
        double fy = std::clamp((y + 0.5) / kCell - 0.5, 0.0, kCellsY - 1.0);
        int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, kCellsY - 1);
        double ty = fy - y0;
        for (int x = 0; x < kWidth; ++x) {
            double fx = std::clamp((x + 0.5) / kCell - 0.5, 0.0, kCellsX - 1.0);
            int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, kCellsX - 1);
            double tx = fx - x0;
            double top = light[y0 * kCellsX + x0] * (1 - tx) + light[y0 * kCellsX + x1] * tx;
            double bottom = light[y1 * kCellsX + x0] * (1 - tx) + light[y1 * kCellsX + x1] * tx;
            paper[y * kWidth + x] = std::max(1, static_cast<int>(std::lround(top * (1 - ty) + bottom * ty)));
        }
    }
    return paper;
}

// The grey of every pixel as if the paper were white all over.
Grey EvenedOut(const Grey& grey, const PagePicture& picture, double& darkest) {
    std::vector<int> paper = PaperLight(grey, picture, darkest);
    Grey out(grey.size());
    for (size_t i = 0; i < grey.size(); ++i) out[i] = static_cast<uint8_t>(std::min(255, grey[i] * 255 / paper[i]));
    return out;
}

// Otsu's split: the grey that best divides the histogram into two classes.
int Split(const Histogram& h, int total) {
    double sum = 0;
    for (int v = 0; v < 256; ++v) sum += static_cast<double>(v) * h[v];
    double sumLow = 0, best = -1;
    int low = 0, split = 127;
    for (int v = 0; v < 255; ++v) {
        low += h[v];
        sumLow += static_cast<double>(v) * h[v];
        int high = total - low;
        if (low == 0 || high == 0) continue;
        double meanLow = sumLow / low, meanHigh = (sum - sumLow) / high;
        double between = static_cast<double>(low) * high * (meanLow - meanHigh) * (meanLow - meanHigh);
        if (between > best) {
            best = between;
            split = v;
        }
    }
    return split;
}

// The most common grey in [from, to], the histogram averaged over a few
// neighbouring greys so that noise does not pick a stray peak.
int Peak(const Histogram& h, int from, int to) {
    constexpr int kSpread = 4;
    int peak = from;
    double best = -1;
    for (int v = from; v <= to; ++v) {
        int a = std::max(from, v - kSpread), b = std::min(to, v + kSpread);
        double mean = 0;
        for (int u = a; u <= b; ++u) mean += h[u];
        mean /= b - a + 1;
        if (mean > best) {
            best = mean;
            peak = v;
        }
    }
    return peak;
}

// Tones of the picture's own pixels, the added paper left out.
Tones Measure(const Grey& evened, const PagePicture& picture, double darkest) {
    Histogram h{};
    for (int y = picture.top; y < picture.bottom; ++y)
        for (int x = picture.left; x < picture.right; ++x) ++h[evened[y * kWidth + x]];
    int total = std::max(1, (picture.right - picture.left) * (picture.bottom - picture.top));
    int split = Split(h, total);
    Tones tones;
    tones.darkestPaper = darkest;
    tones.ink = Peak(h, 0, split);
    tones.paper = Peak(h, split + 1, 255);
    int contrast = tones.paper - tones.ink;
    int ink = 0, midtones = 0;
    for (int v = 0; v < 256; ++v) {
        if (2 * v < tones.ink + tones.paper) ink += h[v];
        if (4 * (v - tones.ink) > contrast && 4 * (tones.paper - v) > contrast) midtones += h[v];
    }
    tones.inkShare = static_cast<double>(ink) / total;
    tones.midtoneShare = static_cast<double>(midtones) / total;
    return tones;
}

Tones Analyse(const PagePicture& picture, Grey& evened) {
    double darkest = 1;
    evened = EvenedOut(Luminance(picture), picture, darkest);
    return Measure(evened, picture, darkest);
}

// Line pixels that have a line pixel among their eight neighbours (grow), or
// that have all eight (shrink).
LineMap Grow(const LineMap& lines, bool all) {
    LineMap out(lines.size());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int found = 0, seen = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || nx >= kWidth || ny < 0 || ny >= kHeight) continue;
                    ++seen;
                    found += lines[ny * kWidth + nx];
                }
            }
            out[y * kWidth + x] = all ? found == seen : found > 0;
        }
    }
    return out;
}

}  // namespace

double LineWidth(const LineMap& lines) {
    long ink = 0, sides = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t here = lines[y * kWidth + x];
            ink += here;
            if (x + 1 < kWidth) sides += here != lines[y * kWidth + x + 1];
            if (y + 1 < kHeight) sides += here != lines[(y + 1) * kWidth + x];
        }
    }
    return sides ? 2.0 * ink / sides : 0;
}

Tones MeasureTones(const PagePicture& picture) {
    Grey evened;
    return Analyse(picture, evened);
}

bool HasLines(const Tones& tones) {
    return tones.paper - tones.ink >= kMinContrast && tones.inkShare >= kMinInkShare;
}

bool LooksLikeDrawing(const Tones& tones) {
    return tones.midtoneShare <= kDrawingMidtones && tones.inkShare <= kDrawingInk &&
           tones.darkestPaper >= kDarkestPaper;
}

LineMap TraceDrawing(const PagePicture& picture, std::vector<Join>& openGaps) {
    Grey evened;
    Tones tones = Analyse(picture, evened);
    LineMap lines(evened.size());
    for (size_t i = 0; i < evened.size(); ++i) lines[i] = 2 * evened[i] < tones.ink + tones.paper;
    openGaps.clear();
    if (!picture.vector) {
        // Dust, grain and the blocks of a compressed picture leave dots.
        RemoveInkSpecks(lines, kInkSpeck);
        // Closing: a line broken by a pale stretch of a scan is joined again.
        lines = Grow(Grow(lines, false), true);
        double width = std::max(kThinLine, LineWidth(lines));
        HollowWideParts(lines, std::max(kWideRadius, width), width);
        openGaps = CloseGaps(lines, width);
    }
    CloseAtPictureEdge(lines, picture, std::max(kThinLine, LineWidth(lines)));
    // Hair lines, as a large drawing gives when it is made small, are widened
    // so that they show on the page like the lines of a drawn page.
    if (LineWidth(lines) < kThinLine) lines = Grow(lines, false);
    FillSpecks(lines, kPaperSpeck);
    return lines;
}

}  // namespace tpage
