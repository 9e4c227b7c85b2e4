// The six pages' lines, traced when a page loads, drawn at 3.6 times the
// page's size (a 3840 x 2160 screen), against the pages' own drawings drawn
// at that size from their SVG files: the outlines follow the drawings, every
// region's colour reaches its outline and never crosses it, and every frame
// of a fill and of a wipe shows exactly the colours of the page at that frame.

#include "page/page_outlines.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "page/canvas.h"
#include "page/clear_wipe.h"
#include "page/flood_fill.h"
#include "page/page_file.h"
#include "page_test_support.h"
#include "platform/drawing/traced_lines.h"

using namespace page_test;

namespace {

constexpr double kScale = 3.6;
const plat::ImagePlacement kPlacement{kScale, 0, 0};
const plat::Rect kDevice = plat::DeviceRectOf(kPlacement, {0, 0, PAGE_WIDTH, PAGE_HEIGHT});
const int kDW = kDevice.Width();
const int kDH = kDevice.Height();
const char* const kPages[] = {"kite", "duck", "egg", "owl", "octopus", "tulip"};

plat::IndexImage Canvas() { return {lpDib, PAGE_WIDTH, PAGE_HEIGHT, PAGE_WIDTH, true}; }

std::vector<uint32_t> DrawCanvas(const std::vector<uint32_t>& palette) {
    std::vector<uint32_t> device(static_cast<size_t>(kDW) * kDH, 0);
    PageOutlines().Draw(Canvas(), palette.data(), kPlacement, {0, 0, PAGE_WIDTH, PAGE_HEIGHT},
                        {device.data(), kDW, kDevice});
    return device;
}

unsigned Channel(uint32_t p, int i) { return (p >> (8 * i)) & 0xFF; }
double Grey(uint32_t p) { return (Channel(p, 0) + Channel(p, 1) + Channel(p, 2)) / 3.0; }

// How much ink covers each device pixel, 0 to 1, in the page's drawing drawn
// from its SVG file at the same scale on white paper.
std::vector<float> SvgInk(const std::string& page) {
    const std::string path = std::string(TINTOREL_SOURCE_DIR) + "/resources/pages/" + page + ".svg";
    std::vector<float> ink(static_cast<size_t>(kDW) * kDH, 0);
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    EXPECT_NE(handle, nullptr) << path;
    if (!handle) {
        g_clear_error(&error);
        return ink;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kDW, kDH);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const RsvgRectangle viewport{0, 0, PAGE_WIDTH * kScale, PAGE_HEIGHT * kScale};
    EXPECT_TRUE(rsvg_handle_render_document(handle, cr, &viewport, &error));
    g_clear_error(&error);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kDH; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < kDW; ++x) ink[y * kDW + x] = static_cast<float>(1 - Grey(row[x]) / 255);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ink;
}

// The edge of the ink, where it covers half a pixel, as short segments
// between the device pixels' centres (marching squares).
struct Segment {
    double x0, y0, x1, y1;
    double Length() const { return std::hypot(x1 - x0, y1 - y0); }
};

std::vector<Segment> InkEdge(const std::vector<float>& ink) {
    std::vector<Segment> edge;
    auto At = [&](int x, int y) { return ink[y * kDW + x]; };
    for (int y = 0; y + 1 < kDH; ++y)
        for (int x = 0; x + 1 < kDW; ++x) {
            const double v[4] = {At(x, y), At(x + 1, y), At(x + 1, y + 1), At(x, y + 1)};
            const int cx[4] = {x, x + 1, x + 1, x}, cy[4] = {y, y, y + 1, y + 1};
            double px[4], py[4];
            int n = 0;
            for (int i = 0; i < 4; ++i) {
                const int j = (i + 1) % 4;
                if ((v[i] >= 0.5) == (v[j] >= 0.5)) continue;
                const double t = (0.5 - v[i]) / (v[j] - v[i]);
                px[n] = cx[i] + t * (cx[j] - cx[i]) + 0.5;
                py[n] = cy[i] + t * (cy[j] - cy[i]) + 0.5;
                ++n;
            }
            if (n >= 2) edge.push_back({px[0], py[0], px[1], py[1]});
            if (n == 4) edge.push_back({px[2], py[2], px[3], py[3]});
        }
    return edge;
}

// The distance from a point to the nearest of a set of segments, up to a cap.
class NearestSegment {
public:
    explicit NearestSegment(const std::vector<Segment>& segments) : segments_(segments) {
        cells_.resize(static_cast<size_t>(columns_) * rows_);
        for (size_t i = 0; i < segments.size(); ++i) {
            const Segment& s = segments[i];
            for (int y = Cell(std::min(s.y0, s.y1)); y <= Cell(std::max(s.y0, s.y1)); ++y)
                for (int x = Cell(std::min(s.x0, s.x1)); x <= Cell(std::max(s.x0, s.x1)); ++x)
                    cells_[y * columns_ + x].push_back(static_cast<int>(i));
        }
    }
    double Distance(double x, double y, double cap) const {
        double best = cap * cap;
        const int reach = static_cast<int>(std::ceil(cap / kCell));
        for (int cy = std::max(Cell(y) - reach, 0); cy <= std::min(Cell(y) + reach, rows_ - 1); ++cy)
            for (int cx = std::max(Cell(x) - reach, 0); cx <= std::min(Cell(x) + reach, columns_ - 1); ++cx)
                for (int i : cells_[cy * columns_ + cx]) {
                    const Segment& s = segments_[i];
                    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, length2 = dx * dx + dy * dy;
                    const double t =
                        length2 > 0 ? std::clamp(((x - s.x0) * dx + (y - s.y0) * dy) / length2, 0.0, 1.0) : 0;
                    const double ex = s.x0 + t * dx - x, ey = s.y0 + t * dy - y;
                    best = std::min(best, ex * ex + ey * ey);
                }
        return std::sqrt(best);
    }

private:
    static constexpr int kCell = 4;
    static int Cell(double v) { return std::max(static_cast<int>(v) / kCell, 0); }
    const std::vector<Segment>& segments_;
    int columns_ = kDW / kCell + 1;
    int rows_ = kDH / kCell + 1;
    std::vector<std::vector<int>> cells_;
};

class PageOutlinesTest : public PageFixture {
protected:
    void Load(const std::string& page) {
        const std::string path = std::string(TINTOREL_BINARY_DIR) + "/data/" + page + ".tpg";
        ASSERT_EQ(LoadPage(path.c_str()), 1) << path;
        ASSERT_TRUE(PageOutlines().IsTraced());
        ASSERT_EQ(PageOutlines().TracedPixels(), lpDib);
    }
};

// The page's pixels place an edge of the drawing only to within half a page
// pixel (1.8 device pixels here): a pixel is a line when the drawing covers
// half of it. So the outline is held to the drawing in two ways, along the
// whole length of both. Where it is: within half a page pixel and half a
// device pixel of the drawing's edge. How it runs: with the offset it has
// there (its mean over the outline within 5 device pixels) taken away, within
// half a device pixel of the drawing's edge; the page's own staircase of
// pixels keeps to that along 51 to 71 % of its length only.
TEST_F(PageOutlinesTest, EveryPagesOutlinesFollowItsDrawing) {
    std::vector<uint32_t> palette(256, 0xFFFFFFFF);
    palette[0] = 0xFF000000;
    for (const char* page : kPages) {
        SCOPED_TRACE(page);
        Load(page);
        const std::vector<uint32_t> device = DrawCanvas(palette);
        std::vector<float> ours(device.size());
        for (size_t i = 0; i < device.size(); ++i) ours[i] = static_cast<float>(1 - Grey(device[i]) / 255);
        const std::vector<float> svg = SvgInk(page);
        const std::vector<Segment> ourEdge = InkEdge(ours), svgEdge = InkEdge(svg);
        const NearestSegment nearOurs(ourEdge), nearSvg(svgEdge);
        const double placeLimit = 0.5 * kScale + 0.5;

        // Where: both ways, so that no line of either is missing in the other.
        auto ShareWithin = [&](const std::vector<Segment>& from, const NearestSegment& to) {
            double length = 0, near = 0;
            for (const Segment& s : from) {
                length += s.Length();
                if (to.Distance((s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2, 20) <= placeLimit) near += s.Length();
            }
            return length > 0 ? near / length : 0;
        };
        const double oursPlaced = ShareWithin(ourEdge, nearSvg), svgPlaced = ShareWithin(svgEdge, nearOurs);

        // How: the signed distance of each piece of the outline from the
        // drawing's edge (negative inside the drawing's ink), less its mean
        // around it.
        const size_t n = ourEdge.size();
        std::vector<double> signedDistance(n), cx(n), cy(n);
        constexpr int kCell = 4;
        const int columns = kDW / kCell + 1, rows = kDH / kCell + 1;
        std::vector<std::vector<int>> cells(static_cast<size_t>(columns) * rows);
        for (size_t i = 0; i < n; ++i) {
            cx[i] = (ourEdge[i].x0 + ourEdge[i].x1) / 2;
            cy[i] = (ourEdge[i].y0 + ourEdge[i].y1) / 2;
            const double d = nearSvg.Distance(cx[i], cy[i], 20);
            const int px = std::min(static_cast<int>(cx[i]), kDW - 1), py = std::min(static_cast<int>(cy[i]), kDH - 1);
            signedDistance[i] = svg[py * kDW + px] >= 0.5 ? -d : d;
            cells[static_cast<int>(cy[i]) / kCell * columns + static_cast<int>(cx[i]) / kCell].push_back(
                static_cast<int>(i));
        }
        constexpr double kAround = 5;
        double length = 0, smooth = 0;
        for (size_t i = 0; i < n; ++i) {
            double weight = 0, sum = 0;
            const int gx = static_cast<int>(cx[i]) / kCell, gy = static_cast<int>(cy[i]) / kCell;
            for (int y = std::max(gy - 2, 0); y <= std::min(gy + 2, rows - 1); ++y)
                for (int x = std::max(gx - 2, 0); x <= std::min(gx + 2, columns - 1); ++x)
                    for (int j : cells[y * columns + x])
                        if (std::hypot(cx[j] - cx[i], cy[j] - cy[i]) <= kAround) {
                            weight += ourEdge[j].Length();
                            sum += ourEdge[j].Length() * signedDistance[j];
                        }
            length += ourEdge[i].Length();
            if (std::fabs(signedDistance[i] - sum / weight) <= 0.5) smooth += ourEdge[i].Length();
        }
        const double oursSmooth = smooth / length;
        std::printf(
            "%-8s outline within %.1f device px of the drawing: %.1f %% of its length, the drawing's within "
            "as much of it: %.1f %%; running within 0.5 px of the drawing: %.1f %%\n",
            page, placeLimit, 100 * oursPlaced, 100 * svgPlaced, 100 * oursSmooth);
        EXPECT_GE(oursPlaced, 0.95);
        EXPECT_GE(svgPlaced, 0.95);
        EXPECT_GE(oursSmooth, 0.95);
    }
}

// Each region, by a labelling of the test's own, gets a colour of its own;
// the page is drawn with black lines and with white ones, which tells at every
// device pixel how much ink covers it and which colour is under the ink.
// Then, wherever the drawing from the SVG file has paper and that paper's
// piece, cut out by the drawing's lines, belongs to one region, every device
// pixel that is not all ink shows that region's colour: none shows another
// region's colour (a colour that crossed a line) or a colour of no region (a
// gap between a colour and its outline).
TEST_F(PageOutlinesTest, EveryRegionsColourReachesItsOutlineAndNeverCrossesIt) {
    // 225 region colours far apart, in a shuffled order so that neighbours differ.
    std::vector<uint32_t> colours;
    for (int r = 0; r < 7; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 7; ++b)
                colours.push_back(0xFF000000u | (20 + 35 * r) << 16 | (20 + 35 * g) << 8 | (20 + 35 * b));
    std::shuffle(colours.begin(), colours.end(), std::mt19937(9));
    colours.resize(225);

    for (const char* page : kPages) {
        SCOPED_TRACE(page);
        Load(page);
        // The regions: 4-connected pixels that are not lines. The first 224
        // get indices 1 to 224, the rest keep 225 between them.
        std::vector<int> label(PAGE_BYTES, -1);
        int regions = 0;
        for (int start = 0; start < PAGE_BYTES; ++start) {
            if (lpDib[start] == 0 || label[start] >= 0) continue;
            std::vector<int> stack{start};
            label[start] = regions;
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                const int x = i % PAGE_WIDTH, y = i / PAGE_WIDTH;
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& p : next) {
                    if (p[0] < 0 || p[0] >= PAGE_WIDTH || p[1] < 0 || p[1] >= PAGE_HEIGHT) continue;
                    const int j = p[1] * PAGE_WIDTH + p[0];
                    if (lpDib[j] != 0 && label[j] < 0) {
                        label[j] = regions;
                        stack.push_back(j);
                    }
                }
            }
            ++regions;
        }
        for (int i = 0; i < PAGE_BYTES; ++i)
            if (label[i] >= 0) lpDib[i] = static_cast<uint8_t>(label[i] < 224 ? 1 + label[i] : 225);

        std::vector<uint32_t> palette(256, 0xFF000000);
        std::vector<int> indexOfLevels(343, -1);
        for (int i = 1; i <= 225; ++i) {
            palette[i] = colours[i - 1];
            const uint32_t c = colours[i - 1];
            indexOfLevels[(((c >> 16 & 0xFF) - 20) / 35 * 7 + ((c >> 8 & 0xFF) - 20) / 35) * 7 +
                          ((c & 0xFF) - 20) / 35] = i;
        }
        const std::vector<uint32_t> onBlack = DrawCanvas(palette);
        palette[0] = 0xFFFFFFFF;
        const std::vector<uint32_t> onWhite = DrawCanvas(palette);

        // The drawing's paper, in pieces cut out by its lines, each voted to
        // the region whose pixels lie under most of it.
        const std::vector<float> svg = SvgInk(page);
        std::vector<int> piece(svg.size(), -1);
        std::vector<std::array<int, 2>> vote;  // region index, share in thousandths
        for (int start = 0; start < kDW * kDH; ++start) {
            if (svg[start] >= 0.5 || piece[start] >= 0) continue;
            const int id = static_cast<int>(vote.size());
            std::vector<int> stack{start}, members;
            piece[start] = id;
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                members.push_back(i);
                const int x = i % kDW, y = i / kDW;
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& p : next) {
                    if (p[0] < 0 || p[0] >= kDW || p[1] < 0 || p[1] >= kDH) continue;
                    const int j = p[1] * kDW + p[0];
                    if (svg[j] < 0.5 && piece[j] < 0) {
                        piece[j] = id;
                        stack.push_back(j);
                    }
                }
            }
            std::vector<int> count(226, 0);
            int total = 0;
            for (int i : members) {
                const int x = static_cast<int>((i % kDW + 0.5) / kScale),
                          y = static_cast<int>((i / kDW + 0.5) / kScale);
                const uint8_t index = lpDib[PixelOffset(x, y)];
                if (index == 0) continue;
                ++count[index];
                ++total;
            }
            const int best = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
            vote.push_back({best, total ? static_cast<int>(1000LL * count[best] / total) : 0});
        }

        int crossed = 0, gaps = 0, checked = 0, ambiguous = 0;
        for (int i = 0; i < kDW * kDH; ++i) {
            double cover = 0;
            for (int c = 0; c < 3; ++c) cover += (double(Channel(onWhite[i], c)) - Channel(onBlack[i], c)) / 255 / 3;
            if (cover > 0.85) continue;
            // The colour under the ink, and the region colour it is: the
            // colours lie on a grid of levels 35 apart.
            int level[3];
            bool onGrid = true;
            for (int c = 0; c < 3; ++c) {
                const double under = Channel(onBlack[i], c) / (1 - cover);
                level[c] = static_cast<int>(std::lround((under - 20) / 35));
                onGrid = onGrid && level[c] >= 0 && level[c] < 7 && std::fabs(under - (20 + 35 * level[c])) <= 12;
            }
            const int nearest = onGrid ? indexOfLevels[(level[2] * 7 + level[1]) * 7 + level[0]] : -1;
            if (nearest < 0) {
                ++gaps;
                continue;
            }
            if (piece[i] < 0) continue;
            if (vote[piece[i]][1] < 900) {
                ++ambiguous;
                continue;
            }
            ++checked;
            if (nearest != vote[piece[i]][0]) ++crossed;
        }
        std::printf("%-8s %d regions; %d device pixels of colour checked, %d in paper shared by regions\n", page,
                    regions, checked, ambiguous);
        EXPECT_EQ(gaps, 0);
        EXPECT_EQ(crossed, 0);
        EXPECT_GT(checked, kDW * kDH / 2);
    }
}

// The fill and the wipe as the program runs them, at every frame they show:
// the tiles of 8 x 8 page pixels that changed since the frame before, grown by
// the drawing's reach, are drawn again into the device pixels kept from frame
// to frame, as a screen does; then the device footprint of every page pixel
// that changed, and of its neighbours, shows the page at that frame. A
// region's pixel shows its colour wherever ink does not cover it, and its
// colour under the ink elsewhere; an uncovered part of a line pixel shows the
// colour of a region pixel beside it.
TEST_F(PageOutlinesTest, EveryFrameOfAFillAndAWipeShowsThePageAtThatFrame) {
    Load("kite");
    const plat::ImagePlacement placement{kScale, 480 + CANVAS_LEFT * kScale, CANVAS_TOP * kScale};
    const plat::Rect device = plat::DeviceRectOf(placement, {0, 0, PAGE_WIDTH, PAGE_HEIGHT});
    const int width = device.Width();
    auto Draw = [&](const std::vector<uint32_t>& palette, const plat::Rect& part, std::vector<uint32_t>& pixels) {
        PageOutlines().Draw(Canvas(), palette.data(), placement, part, {pixels.data(), width, device});
    };
    std::vector<uint32_t> palette(256);
    for (int i = 0; i < 256; ++i) {
        const plat::DibColor& c = bmiPage.bmiColors[i];
        palette[i] = 0xFF000000u | c.rgbRed << 16 | c.rgbGreen << 8 | c.rgbBlue;
    }
    ASSERT_EQ(palette[0], 0xFF000000u);

    // How much ink covers each device pixel: the lines drawn black on white.
    std::vector<uint32_t> inkOnWhite(static_cast<size_t>(width) * device.Height());
    std::vector<uint32_t> blackAndWhite(256, 0xFFFFFFFF);
    blackAndWhite[0] = 0xFF000000;
    Draw(blackAndWhite, {0, 0, PAGE_WIDTH, PAGE_HEIGHT}, inkOnWhite);

    std::vector<uint32_t> shown(inkOnWhite.size());
    Draw(palette, {0, 0, PAGE_WIDTH, PAGE_HEIGHT}, shown);
    // The footprint of page pixel (x, y) shows the page as it is now.
    auto Check = [&](int x, int y) {
        const plat::Rect footprint = plat::DeviceRectOf(placement, {x, y, x + 1, y + 1});
        const uint8_t index = lpDib[PixelOffset(x, y)];
        std::vector<uint32_t> beside;
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, PAGE_HEIGHT - 1); ++ny)
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, PAGE_WIDTH - 1); ++nx)
                if (lpDib[PixelOffset(nx, ny)] != 0) beside.push_back(palette[lpDib[PixelOffset(nx, ny)]]);
        for (int dy = footprint.top; dy < footprint.bottom; ++dy)
            for (int dx = footprint.left; dx < footprint.right; ++dx) {
                const size_t i = static_cast<size_t>(dy - device.top) * width + (dx - device.left);
                const unsigned cover = 255 - (inkOnWhite[i] & 0xFF);
                auto Under = [&](uint32_t colour) {
                    for (int c = 0; c < 3; ++c) {
                        const double expected = Channel(colour, c) * (255 - cover) / 255.0;
                        if (std::fabs(Channel(shown[i], c) - expected) > 1) return false;
                    }
                    return true;
                };
                if (index != 0) {
                    if (cover == 0 ? shown[i] != palette[index] : !Under(palette[index])) return false;
                } else if (cover < 255 && std::none_of(beside.begin(), beside.end(), Under)) {
                    return false;
                }
            }
        return true;
    };

    std::vector<uint8_t> before(lpDib.Get(), lpDib.Get() + PAGE_BYTES);
    int frames = 0, wrong = 0;
    display_->onPresent = [&](const plat::Surface&) {
        std::vector<bool> tiles(static_cast<size_t>(PAGE_WIDTH / 8 + 1) * (PAGE_HEIGHT / 8 + 1), false);
        std::vector<int> changed;
        for (int y = 0; y < PAGE_HEIGHT; ++y)
            for (int x = 0; x < PAGE_WIDTH; ++x)
                if (lpDib[PixelOffset(x, y)] != before[PixelOffset(x, y)]) {
                    changed.push_back(y * PAGE_WIDTH + x);
                    tiles[y / 8 * (PAGE_WIDTH / 8 + 1) + x / 8] = true;
                }
        if (changed.empty()) return;
        ++frames;
        const int r = plat::TracedLines::kReach;
        for (size_t t = 0; t < tiles.size(); ++t)
            if (tiles[t]) {
                const int x = static_cast<int>(t % (PAGE_WIDTH / 8 + 1)) * 8,
                          y = static_cast<int>(t / (PAGE_WIDTH / 8 + 1)) * 8;
                Draw(palette, {x - r, y - r, x + 8 + r, y + 8 + r}, shown);
            }
        for (int p : changed)
            for (int y = std::max(p / PAGE_WIDTH - 1, 0); y <= std::min(p / PAGE_WIDTH + 1, PAGE_HEIGHT - 1); ++y)
                for (int x = std::max(p % PAGE_WIDTH - 1, 0); x <= std::min(p % PAGE_WIDTH + 1, PAGE_WIDTH - 1); ++x)
                    wrong += !Check(x, y);
        before.assign(lpDib.Get(), lpDib.Get() + PAGE_BYTES);
    };

    // The whole sky, then the wipe.
    ASSERT_NE(lpDib[PixelOffset(620, 250)], 0);
    FloodFill(620, 250, 29);
    const int fillFrames = frames;
    EXPECT_GT(fillFrames, 20);
    ClearWipe();
    EXPECT_GT(frames - fillFrames, 80);
    EXPECT_EQ(wrong, 0);
    display_->onPresent = nullptr;
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) ASSERT_TRUE(Check(x, y)) << x << "," << y;
}

}  // namespace
