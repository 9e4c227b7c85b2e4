// Every drawing call must stay inside its context's clip and its surface, and
// read only inside its source, whatever coordinates it is given. The target is
// a larger canary surface with a clip in its middle, so any pixel written
// outside the clip shows; reads and writes outside any buffer are left to the
// sanitizer build to catch.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/drawing.h"

namespace plat {
namespace {

constexpr Pixel kCanary = MakePixel(1, 2, 3);
const Rect kClip{10, 8, 30, 20};

struct Op {
    const char* name;
    std::function<void(Dc* dc, int x, int y, int w, int h)> draw;
};

struct Place {
    const char* name;
    int x, y, w, h;
};

// A 3 x 3 indexed image, all index 5 (green).
struct SmallImage {
    DibInfo info{};
    std::vector<uint8_t> bits = std::vector<uint8_t>(4 * 3, 5);
    SmallImage() {
        info.bmiHeader.biSize = sizeof(DibHeader);
        info.bmiHeader.biWidth = 3;
        info.bmiHeader.biHeight = 3;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 8;
        info.bmiColors[5] = {0, 200, 0, 0};
    }
};

// The rectangle (x, y, w, h) with its far edges held at INT_MAX.
Rect Clamped(int x, int y, long long w, long long h) {
    return {x, y, static_cast<int>(std::min<long long>(x + w, INT_MAX)),
            static_cast<int>(std::min<long long>(y + h, INT_MAX))};
}

class DrawingClipping : public ::testing::TestWithParam<std::tuple<int, int>> {};

std::vector<Op> Ops() {
    static SmallImage image;
    return {
        {"PatBlt", [](Dc* dc, int x, int y, int w, int h) { PatBlt(dc, x, y, w, h, BLACKNESS); }},
        {"FillRect", [](Dc* dc, int x, int y, int w, int h) { FillRect(dc, Clamped(x, y, w, h), Rgb(9, 9, 9)); }},
        {"FrameRect", [](Dc* dc, int x, int y, int w, int h) { FrameRect(dc, Clamped(x, y, w, h), Rgb(9, 9, 9), 4); }},
        {"Ellipse",
         [](Dc* dc, int x, int y, int w, int h) {
             // Huge ellipses only cost time; keep them to the sizes a control has.
             Ellipse(dc, Clamped(x, y, std::min(w, 200), std::min(h, 200)), Rgb(9, 9, 9), Rgb(0, 0, 200), 2);
         }},
        {"Polygon",
         [](Dc* dc, int x, int y, int w, int h) {
             Rect r = Clamped(x, y, w, h);
             Point pts[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
             SelectObject(dc, GetStockPen(BLACK_PEN));
             SelectObject(dc, GetStockBrush(BLACK_BRUSH));
             Polygon(dc, pts, 4);
         }},
        {"BitBlt",
         [](Dc* dc, int x, int y, int w, int h) {
             Dc* src = CreateRasterDC(50, 50);
             BitBlt(dc, x, y, w, h, src, 0, 0, SRCCOPY);
             DeleteDC(src);
         }},
        {"StretchBlt",
         [](Dc* dc, int x, int y, int w, int h) {
             Dc* src = CreateRasterDC(5, 5);
             StretchBlt(dc, x, y, w, h, src, 0, 0, 5, 5, SRCCOPY);
             DeleteDC(src);
         }},
        {"StretchDIBits",
         [](Dc* dc, int x, int y, int w, int h) {
             StretchDIBits(dc, x, y, w, h, 0, 0, 3, 3, image.bits.data(), &image.info, DIB_RGB_COLORS, SRCCOPY);
         }},
        {"SetDIBitsToDevice",
         [](Dc* dc, int x, int y, int w, int h) {
             SetDIBitsToDevice(dc, x, y, w, h, 0, 0, 0, 3, image.bits.data(), &image.info, DIB_RGB_COLORS);
             // The image's rows sit at the bottom of a tall rectangle; draw them at its top too.
             SetDIBitsToDevice(dc, x, y, w, std::min(h, 3), 0, 0, 0, 3, image.bits.data(), &image.info, DIB_RGB_COLORS);
         }},
        {"TextOut", [](Dc* dc, int x, int y, int, int) { TextOut(dc, x, y, "WWWWWWWWWW"); }},
        {"DrawText",
         [](Dc* dc, int x, int y, int w, int h) {
             Rect rect = Clamped(x, y, w, h);
             DrawText(dc, "WWWW WWWW WWWW", &rect, DT_CENTER | DT_WORDBREAK);
         }},
        {"DrawText single line", [](Dc* dc, int x, int y, int w, int h) {
             Rect rect = Clamped(x, y, w, h);
             DrawText(dc, "WW\nWW", &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
         }},
    };
}

// Placements over every edge of the clip and far beyond the surface; the
// origin of the context is (2, 1), so logical coordinates are shifted.
const Place kPlaces[] = {
    {"over the clip", 6, 5, 30, 20},
    {"covering", -100, -100, 400, 400},
    {"left edge", 3, 10, 10, 5},
    {"right edge", 24, 10, 10, 5},
    {"top edge", 12, 2, 8, 10},
    {"bottom edge", 12, 15, 8, 10},
    {"far negative", -5000, -5000, 20, 20},
    {"far positive", 90000, 90000, 9, 9},
    {"extremes", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    {"near max", INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX},
    {"past int range with the origin", INT_MAX - 1, 0, 10, 40},
};

TEST_P(DrawingClipping, NothingOutsideTheClipChanges) {
    const Op op = Ops()[std::get<0>(GetParam())];
    const Place place = kPlaces[std::get<1>(GetParam())];
    Surface canvas(40, 28, kCanary);
    Dc* dc = CreateSurfaceDC(&canvas, kClip, {2, 1});
    ASSERT_NE(dc, nullptr);
    op.draw(dc, place.x, place.y, place.w, place.h);
    DeleteDC(dc);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (!kClip.Contains({x, y})) {
                ASSERT_EQ(canvas.At(x, y), kCanary) << op.name << " " << place.name << " at " << x << "," << y;
            }
        }
    }
    if (std::string(place.name) == "over the clip") {
        int nChanged = 0;
        for (int y = kClip.top; y < kClip.bottom; ++y)
            for (int x = kClip.left; x < kClip.right; ++x) nChanged += canvas.At(x, y) != kCanary;
        EXPECT_GT(nChanged, 0) << op.name << " drew nothing inside the clip";
    }
}

INSTANTIATE_TEST_SUITE_P(AllOps, DrawingClipping,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(Ops().size())),
                                            ::testing::Range(0, static_cast<int>(std::size(kPlaces)))),
                         [](const auto& info) {
                             std::string name = std::string(Ops()[std::get<0>(info.param)].name) + "_" +
                                                kPlaces[std::get<1>(info.param)].name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Source pixels outside the source surface are never read: the part of the
// destination they would cover keeps its pixels.
TEST(DrawingSource, BlitsReadOnlyInsideTheSource) {
    Dc* src = CreateCompatibleDC(nullptr);
    Bitmap* bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
    Bitmap* stock = SelectObject(src, bitmap);
    PatBlt(src, 0, 0, 4, 4, WHITENESS);
    Dc* dst = CreateRasterDC(20, 20);
    Surface* out = TargetSurface(dst);
    out->Fill(out->Bounds(), kCanary);

    EXPECT_TRUE(BitBlt(dst, 0, 0, 20, 20, src, -2, -3, SRCCOPY));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(out->At(x, y), Rect::FromSize(2, 3, 4, 4).Contains({x, y}) ? MakePixel(255, 255, 255) : kCanary)
                << x << "," << y;

    out->Fill(out->Bounds(), kCanary);
    EXPECT_TRUE(StretchBlt(dst, 0, 0, 20, 20, src, -2, -2, 8, 8, SRCCOPY));  // 2.5 x, source half outside
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            int sx = -2 + x * 8 / 20, sy = -2 + y * 8 / 20;
            bool bInside = sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
            ASSERT_EQ(out->At(x, y), bInside ? MakePixel(255, 255, 255) : kCanary) << x << "," << y;
        }

    SelectObject(src, stock);
    DeleteObject(bitmap);
    DeleteDC(src);
    DeleteDC(dst);
}

}  // namespace
}  // namespace plat
