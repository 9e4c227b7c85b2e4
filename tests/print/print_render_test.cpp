// The three renderings on a page raster: where the framed, turned picture
// lands and what every part of it shows.

#include <gtest/gtest.h>

#include <cstring>

#include "page/canvas.h"
#include "platform/drawing/drawing.h"
#include "print/print_job.h"
#include "print/print_render.h"
#include "print_test_support.h"

using namespace plat;

namespace {

constexpr int W = PAGE_WIDTH;
constexpr int H = PAGE_HEIGHT;

// The turned picture in the work block, read as the bottom-up image it is:
// column c, row t from the top.
uint8_t Turned(int c, int t) { return lpDibClear[(W - 1 - t) * H + c]; }

class PrintRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.FillPattern();
        before = LiveObjects();
        nPrintMode = 0;
    }
    void TearDown() override { nPrintMode = 0; }

    // Renders on a page raster of rasterWidth x rasterHeight while telling the
    // renderer the page is xPage x yPage; checks the renderer leaves nothing
    // behind and bmiPage as it was.
    Surface Render(int mode, int xPage, int yPage, int rasterWidth = 0, int rasterHeight = 0) {
        nPrintMode = mode;
        Dc* dc = CreateRasterDC(rasterWidth ? rasterWidth : xPage, rasterHeight ? rasterHeight : yPage);
        EXPECT_NE(dc, nullptr);
        DibHeader header = bmiPage.bmiHeader;
        int nResult = mode == 0 ? RenderDefault(dc, static_cast<int16_t>(xPage), static_cast<int16_t>(yPage))
                                : RenderAlternate(dc, static_cast<int16_t>(xPage), static_cast<int16_t>(yPage));
        EXPECT_EQ(nResult, 1);
        EXPECT_EQ(std::memcmp(&header, &bmiPage.bmiHeader, sizeof header), 0) << "bmiPage changed";
        Surface page = *TargetSurface(dc);
        DeleteDC(dc);
        EXPECT_EQ(LiveObjects(), before) << "a drawing object was left behind";
        return page;
    }

    TestCanvas canvas;
    ObjectCounts before;
};

TEST_F(PrintRenderTest, TurningPutsTheCornersWhereTheyBelongAndWhitensTheBackground) {
    canvas.Fill(17);
    canvas.Set(0, 0, 1);            // top-left
    canvas.Set(W - 1, 0, 2);        // top-right
    canvas.Set(0, H - 1, 3);        // bottom-left
    canvas.Set(W - 1, H - 1, 4);    // bottom-right
    canvas.Set(100, 200, 225);
    canvas.Set(101, 200, 0);
    canvas.Set(102, 200, 56);
    canvas.Set(103, 200, 224);
    RotateCanvas();
    EXPECT_EQ(Turned(0, W - 1), 1) << "top-left goes to the bottom-left";
    EXPECT_EQ(Turned(0, 0), 2) << "top-right goes to the top-left";
    EXPECT_EQ(Turned(H - 1, 0), 4) << "bottom-right goes to the top-right";
    EXPECT_EQ(Turned(H - 1, W - 1), 3) << "bottom-left goes to the bottom-right";
    // Canvas (x, y) is turned column y, row W - 1 - x.
    EXPECT_EQ(Turned(200, W - 1 - 100), 56);
    EXPECT_EQ(Turned(200, W - 1 - 101), 0);
    EXPECT_EQ(Turned(200, W - 1 - 102), 56);
    EXPECT_EQ(Turned(200, W - 1 - 103), 224);
}

TEST_F(PrintRenderTest, TurningCopiesEveryOtherIndexUnchanged) {
    RotateCanvas();
    for (int t = 0; t < W; ++t)
        for (int c = 0; c < H; ++c) {
            uint8_t v = canvas.Get(W - 1 - t, c);
            ASSERT_EQ(Turned(c, t), v == 225 ? 56 : v) << "turned (" << c << ", " << t << ")";
        }
}

struct Placement {
    int mode;
    int xPage, yPage;
    int rasterWidth, rasterHeight;  // 0: the page size
    int x, y, w, h;                 // where the framed picture goes
};

class PrintPlacementTest : public PrintRenderTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PrintPlacementTest, FramedPictureLandsWhereThePageSizeSaysAndShowsThePage) {
    const Placement& p = GetParam();
    Surface page = Render(p.mode, p.xPage, p.yPage, p.rasterWidth, p.rasterHeight);
    Box ink = InkBox(page);
    EXPECT_EQ(ink.left, std::max(p.x, 0));
    EXPECT_EQ(ink.top, std::max(p.y, 0));
    EXPECT_EQ(ink.right, std::min(p.x + p.w, page.Width()));
    EXPECT_EQ(ink.bottom, std::min(p.y + p.h, page.Height()));
    FramedPicture picture(p.mode == 0 ? 4 : 3);
    if (p.mode == 1) {
        // Two halves of 333 framed rows, each stretched to half the height.
        int half = p.h / 2;
        PlacementCheck upper = CheckPlacement(page, picture, 0, 333, p.x, p.y, p.w, half);
        PlacementCheck lower = CheckPlacement(page, picture, 333, 333, p.x, p.y + half, p.w, half);
        EXPECT_EQ(upper.mismatches, 0) << upper.firstMismatch;
        EXPECT_EQ(lower.mismatches, 0) << lower.firstMismatch;
        EXPECT_GT(upper.samples + lower.samples, 300000);
    } else {
        PlacementCheck all = CheckPlacement(page, picture, 0, picture.Height(), p.x, p.y, p.w, p.h);
        EXPECT_EQ(all.mismatches, 0) << all.firstMismatch;
        EXPECT_GT(all.samples, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PrintPlacementTest,
    ::testing::Values(
        // Mode 0: three quarters of the height, width in proportion, centred.
        Placement{0, 2400, 3150, 0, 0, 373, 394, 1654, 2361},
        // Mode 1: the same height in two halves of 1180 rows.
        Placement{1, 2400, 3150, 0, 0, 374, 394, 1651, 2360},
        // Mode 2: 466 s x 666 s, centred.
        Placement{2, 2400, 3150, 0, 0, 268, 243, 1864, 2664},
        Placement{2, 4800, 6300, 0, 0, 536, 486, 3728, 5328},
        // s at its lower limit: larger than the page and cut off on every side.
        Placement{2, 1000, 1300, 0, 0, -199, -349, 1398, 1998},
        // s at its upper limit; only the top of the page is rasterised.
        Placement{2, 8000, 16000, 1500, 2400, -660, 1340, 9320, 13320}));

TEST_F(PrintRenderTest, ModeTwoJoinsTheHalvesWithoutASeam) {
    canvas.Fill(225);
    Surface page = Render(2, 2400, 3150);
    // s = 4: the halves meet 333 framed rows down, where the upper surface's
    // white rows would show if the lower tiles did not cover them.
    const int seam = 243 + 333 * 4;
    for (int y = seam - 8; y < seam + 8; ++y)
        for (int x = 268 + 12; x < 268 + 1864 - 12; x += 5) ASSERT_EQ(page.At(x, y) | 0xFF000000u, MakePixel(255, 255, 255));
    // The frame is 3 x 4 device pixels wide on each side.
    for (int x = 268; x < 268 + 12; ++x) EXPECT_EQ(page.At(x, 1500) & 0xFFFFFF, 0u) << x;
    EXPECT_EQ(page.At(268 + 12, 1500) | 0xFF000000u, MakePixel(255, 255, 255));
}

TEST_F(PrintRenderTest, AnyOtherModeRendersExactlyAsModeOne) {
    Surface one = Render(1, 2400, 3150);
    for (int mode : {7, -1}) {
        Surface other = Render(mode, 2400, 3150);
        EXPECT_EQ(std::memcmp(one.Data(), other.Data(), sizeof(Pixel) * one.Width() * one.Height()), 0) << mode;
    }
}

TEST_F(PrintRenderTest, WithoutACanvasNothingIsDrawn) {
    lpDib.Reset();
    Dc* dc = CreateRasterDC(300, 400);
    EXPECT_EQ(RenderDefault(dc, 300, 400), 0);
    nPrintMode = 2;
    EXPECT_EQ(RenderAlternate(dc, 300, 400), 0);
    Box ink = InkBox(*TargetSurface(dc));
    EXPECT_GE(ink.left, ink.right) << "the page was drawn on";
    DeleteDC(dc);
}

}  // namespace
