// Filled and outlined shapes: exact pixel coverage of polygons and rectangles,
// polygons with corners between logical pixels at a larger scale, and smooth
// ellipses with correct alpha on transparent surfaces.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/drawing/drawing.h"

namespace plat {
namespace {

// The checks compare exact pixel values. A raster context starts out white, so kWhite also marks
// the pixels that nothing has painted.
constexpr Pixel kWhite = MakePixel(255, 255, 255);
constexpr Pixel kBlack = MakePixel(0, 0, 0);

// Bounding box and count of the pixels of one colour.
struct Coverage {
    Rect box;
    int count = 0;
};

// The box is half-open, so a lone match at (2, 3) gives {2, 3, 3, 4}. Without a match the count
// stays 0. A count equal to the box's area proves a solid shape, which neither value shows alone.
Coverage CoverageOf(const Surface& s, Pixel p) {
    Coverage c;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            if (s.At(x, y) == p) {
                c.box = c.box.Union({x, y, x + 1, y + 1});
                ++c.count;
            }
        }
    return c;
}

// Shared by the next two tests, so that only the pen differs between them.
const Point kFrame[] = {{0, 0}, {465, 0}, {465, 332}, {0, 332}};

TEST(Polygon, BlackPenAndBrushCoverTheCornersInclusive) {
    Dc* dc = CreateRasterDC(500, 400);
    SelectObject(dc, GetStockPen(BLACK_PEN));
    SelectObject(dc, GetStockBrush(BLACK_BRUSH));
    ASSERT_TRUE(Polygon(dc, kFrame, 4));
    Coverage black = CoverageOf(*TargetSurface(dc), kBlack);
    // The pen also paints the pixels at x = 465 and y = 332, so columns 0 to 465 and rows 0 to 332
    // are black: 466 by 333.
    EXPECT_EQ(black.box, (Rect{0, 0, 466, 333}));
    EXPECT_EQ(black.count, 466 * 333);
    DeleteDC(dc);
}

TEST(Polygon, FillAloneLeavesTheRightAndBottomEdgesOut) {
    Dc* dc = CreateRasterDC(500, 400);
    SelectObject(dc, GetStockPen(NULL_PEN));
    SelectObject(dc, GetStockBrush(BLACK_BRUSH));
    ASSERT_TRUE(Polygon(dc, kFrame, 4));
    Coverage black = CoverageOf(*TargetSurface(dc), kBlack);
    // Without a pen the last column is 464, whose centre 464.5 still lies inside the edge at 465.
    // The rows end at 331 in the same way.
    EXPECT_EQ(black.box, (Rect{0, 0, 465, 332}));
    EXPECT_EQ(black.count, 465 * 332);
    DeleteDC(dc);
}

TEST(Polygon, OutlineAloneIsOnePixelWide) {
    Dc* dc = CreateRasterDC(20, 20);
    SelectObject(dc, GetStockPen(BLACK_PEN));
    SelectObject(dc, GetStockBrush(NULL_BRUSH));
    const Point square[] = {{2, 3}, {12, 3}, {12, 9}, {2, 9}};
    ASSERT_TRUE(Polygon(dc, square, 4));
    Coverage black = CoverageOf(*TargetSurface(dc), kBlack);
    EXPECT_EQ(black.box, (Rect{2, 3, 13, 10}));
    // Two rows of 11 pixels (x from 2 to 12) and, between them, two columns of 5 (y from 4 to 8),
    // so each corner counts once.
    EXPECT_EQ(black.count, 2 * 11 + 2 * 5);
    EXPECT_EQ(TargetSurface(dc)->At(7, 6), kWhite);
    DeleteDC(dc);
}

TEST(Polygon, TriangleFillsPixelCentresInside) {
    Dc* dc = CreateRasterDC(12, 12);
    SelectObject(dc, GetStockPen(NULL_PEN));
    SelectObject(dc, GetStockBrush(BLACK_BRUSH));
    // Right triangle with legs of 8: row y covers x < 8 - (y + 0.5).
    const Point triangle[] = {{0, 0}, {8, 0}, {0, 8}};
    ASSERT_TRUE(Polygon(dc, triangle, 3));
    const Surface* s = TargetSurface(dc);
    // In row 0 the limit is 7.5, so x = 0 to 6 are black. Pixel 7 has its centre exactly on the
    // slanted edge and must stay white.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(s->At(x, y) == kBlack, x + 0.5 < 8 - (y + 0.5)) << x << "," << y;
    EXPECT_FALSE(Polygon(dc, triangle, 1));
    // The cast picks the overload, since a bare nullptr would fit both Point and PointF.
    EXPECT_FALSE(Polygon(dc, static_cast<const Point*>(nullptr), 3));
    DeleteDC(dc);
}

// Corners between logical pixels, at a table of scales on a window placed
// off the origin: a circle of many short edges covers exactly the device
// pixels whose centres lie inside it, but for those within a device pixel of
// its edge, and whole-pixel corners land on the layout's own grid, where the
// polygon of Points puts them.
TEST(Polygon, CornersBetweenLogicalPixelsArePlacedAtTheDevicesResolution) {
    constexpr Point kGrid{37, 23};
    constexpr double kCentre = 20.25, kRadius = 12.6;
    for (double factor : {1.0, 1.8, 3.6}) {
        const DeviceScale scale(factor);
        // The size comes from the rounded edges of the placed rectangle, because where the window
        // stands decides how its edges round.
        const Rect device = scale.ToDevice(Rect::FromSize(kGrid.x, kGrid.y, 40, 40));
        Surface window(device.Width(), device.Height(), kWhite);
        Dc* dc = CreateSurfaceDC(&window, window.Bounds());
        SetDeviceMapping(dc, scale, kGrid);
        SelectObject(dc, GetStockPen(NULL_PEN));
        SelectObject(dc, GetStockBrush(BLACK_BRUSH));
        std::vector<PointF> circle;
        // Corners half a degree apart leave the polygon less than a thousandth of a device pixel
        // inside the true circle, far below the tolerance used here.
        for (int i = 0; i < 720; ++i) {
            const double a = i * 2 * std::numbers::pi / 720;
            circle.push_back({kCentre + kRadius * std::cos(a), kCentre + kRadius * std::sin(a)});
        }
        ASSERT_TRUE(Polygon(dc, circle.data(), static_cast<int>(circle.size())));
        // The window starts on a rounded device edge. At 1.8, logical 37 is 66.6 and rounds to 67,
        // so pixel centres are counted from 67 before going back to logical units.
        const double originX = static_cast<double>(scale.Edge(kGrid.x));
        const double originY = static_cast<double>(scale.Edge(kGrid.y));
        int nWrong = 0, nInside = 0;
        for (int y = 0; y < window.Height(); ++y)
            for (int x = 0; x < window.Width(); ++x) {
                const double dx = (x + 0.5 + originX) / factor - kGrid.x - kCentre;
                const double dy = (y + 0.5 + originY) / factor - kGrid.y - kCentre;
                // Signed distance from the circle in device pixels, negative inside.
                const double out = (std::hypot(dx, dy) - kRadius) * factor;
                if (std::abs(out) < 1.0) continue;
                nInside += out < 0;
                nWrong += (window.At(x, y) == kBlack) != (out < 0);
            }
        EXPECT_EQ(nWrong, 0) << "at " << factor;
        // Keeps the check above from passing on hardly any pixels. At a factor of 1 the counted
        // disc has a radius of 11.6, about 423 pixels.
        EXPECT_GT(nInside, 400 * factor * factor) << "at " << factor;

        Surface whole(device.Width(), device.Height(), kWhite);
        Dc* wholeDc = CreateSurfaceDC(&whole, whole.Bounds());
        SetDeviceMapping(wholeDc, scale, kGrid);
        SelectObject(wholeDc, GetStockPen(NULL_PEN));
        SelectObject(wholeDc, GetStockBrush(BLACK_BRUSH));
        const Point kTriangle[] = {{3, 5}, {31, 9}, {11, 33}};
        const PointF kTriangleF[] = {{3, 5}, {31, 9}, {11, 33}};
        // The circle is still in this window and would show up as differences from the fresh one.
        window.Fill(window.Bounds(), kWhite);
        ASSERT_TRUE(Polygon(dc, kTriangleF, 3));
        ASSERT_TRUE(Polygon(wholeDc, kTriangle, 3));
        for (int y = 0; y < window.Height(); ++y)
            for (int x = 0; x < window.Width(); ++x)
                ASSERT_EQ(window.At(x, y), whole.At(x, y)) << factor << ": " << x << "," << y;
        DeleteDC(wholeDc);
        DeleteDC(dc);
    }
    EXPECT_FALSE(Polygon(nullptr, static_cast<const PointF*>(nullptr), 3));
}

TEST(Shapes, FillRectAndFrameRectCoverExactly) {
    Dc* dc = CreateRasterDC(30, 30);
    ASSERT_TRUE(FillRect(dc, {3, 4, 13, 10}, Rgb(0, 0, 0)));
    EXPECT_EQ(CoverageOf(*TargetSurface(dc), kBlack).count, 60);
    const Pixel red = MakePixel(255, 0, 0);
    ASSERT_TRUE(FrameRect(dc, {15, 15, 25, 22}, Rgb(255, 0, 0), 2));
    Coverage frame = CoverageOf(*TargetSurface(dc), red);
    EXPECT_EQ(frame.box, (Rect{15, 15, 25, 22}));
    // The frame grows inwards: 10 by 7 outside, less the 6 by 3 left after taking 2 from each
    // side.
    EXPECT_EQ(frame.count, 10 * 7 - 6 * 3);
    DeleteDC(dc);
}

TEST(Shapes, EllipseIsFilledInsideAndSmoothWithPremultipliedAlpha) {
    Surface mark(20, 20, 0);  // a transparent control surface
    Dc* dc = CreateSurfaceDC(&mark, mark.Bounds());
    ASSERT_TRUE(Ellipse(dc, {2, 2, 18, 18}, Rgb(0, 0, 0), Rgb(200, 100, 50), 2));
    EXPECT_EQ(mark.At(10, 10), kBlack);
    EXPECT_EQ(mark.At(10, 2), MakePixel(200, 100, 50));  // outline at the top
    EXPECT_EQ(mark.At(0, 0), 0u);
    EXPECT_EQ(mark.At(2, 2), 0u);  // corner of the box, outside the circle
    int nPartial = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            Pixel p = mark.At(x, y);
            unsigned a = PixelAlpha(p);
            // With premultiplied alpha no channel may exceed the alpha, even where a smooth edge
            // covers only part of a pixel.
            ASSERT_TRUE(PixelRed(p) <= a && PixelGreen(p) <= a && PixelBlue(p) <= a) << x << "," << y;
            if (!Rect{2, 2, 18, 18}.Contains({x, y})) {
                ASSERT_EQ(p, 0u);
            }
            nPartial += a > 0 && a < 255;
        }
    }
    // Only smoothed edges give an alpha between 0 and 255, so a hard-edged ellipse would fail
    // here.
    EXPECT_GT(nPartial, 8);
    DeleteDC(dc);
}

}  // namespace
}  // namespace plat
