// Indexed images on a context: row order, source rectangles counted from the
// bottom, supplied scan lines, stretching, and refusal of bad descriptions.

#include <gtest/gtest.h>

#include <vector>

#include "platform/drawing/drawing.h"

namespace plat {
namespace {

constexpr Pixel kWhite = MakePixel(255, 255, 255);

// Colour of index i: unique per index.
constexpr Pixel Shade(int i) { return MakePixel(i, 255 - i, 7); }

// An 8-bit image whose stored row r (from the bottom unless top-down) and
// column c hold index 10 * r + c. Rows are padded to 4 bytes.
struct Image {
    DibInfo info{};
    std::vector<uint8_t> bits;
    int stride;
    Image(int width, int height, bool bTopDown = false) : stride((width + 3) / 4 * 4) {
        info.bmiHeader.biSize = sizeof(DibHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = bTopDown ? -height : height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 8;
        for (int i = 0; i < 256; ++i)
            info.bmiColors[i] = {7, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 0};
        bits.assign(static_cast<size_t>(stride) * height, 255);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) bits[r * stride + c] = static_cast<uint8_t>(10 * r + c);
    }
};

TEST(StretchDIBits, OneToOneShowsBottomUpRowsTopFirst) {
    Image image(5, 4);
    Dc* dc = CreateRasterDC(8, 8);
    EXPECT_EQ(StretchDIBits(dc, 1, 2, 5, 4, 0, 0, 5, 4, image.bits.data(), &image.info, DIB_RGB_COLORS, SRCCOPY), 4);
    const Surface* out = TargetSurface(dc);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool bInside = x >= 1 && x < 6 && y >= 2 && y < 6;
            ASSERT_EQ(out->At(x, y), bInside ? Shade(10 * (3 - (y - 2)) + (x - 1)) : kWhite) << x << "," << y;
        }
    }
    DeleteDC(dc);
}

TEST(StretchDIBits, SourceRectangleCountsFromTheBottomLeft) {
    Image image(5, 4);
    Dc* dc = CreateRasterDC(8, 8);
    // Columns 1-3 of the rows 1 and 2 from the bottom; row 2 is on top.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 3, 2, 1, 1, 3, 2, image.bits.data(), &image.info, DIB_RGB_COLORS, SRCCOPY), 2);
    const Surface* out = TargetSurface(dc);
    EXPECT_EQ(out->At(0, 0), Shade(21));
    EXPECT_EQ(out->At(2, 0), Shade(23));
    EXPECT_EQ(out->At(0, 1), Shade(11));
    EXPECT_EQ(out->At(3, 0), kWhite);
    EXPECT_EQ(out->At(0, 2), kWhite);
    DeleteDC(dc);
}

TEST(StretchDIBits, TopDownImagesCountRowsFromTheTop) {
    Image image(3, 3, true);
    Dc* dc = CreateRasterDC(3, 3);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 3, 3, 0, 0, 3, 3, image.bits.data(), &image.info, DIB_RGB_COLORS, SRCCOPY), 3);
    const Surface* out = TargetSurface(dc);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(out->At(x, y), Shade(10 * y + x));
    DeleteDC(dc);
}

TEST(StretchDIBits, StretchesNearestNeighbour) {
    Image image(3, 2);
    Dc* dc = CreateRasterDC(9, 4);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 9, 4, 0, 0, 3, 2, image.bits.data(), &image.info, DIB_RGB_COLORS, SRCCOPY), 4);
    const Surface* out = TargetSurface(dc);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(out->At(x, y), Shade(10 * (1 - y / 2) + x / 3)) << x << "," << y;
    DeleteDC(dc);
}

TEST(StretchDIBits, StatedImageSizeBoundsTheRowsRead) {
    Image image(4, 4);
    image.info.bmiHeader.biSizeImage = 2 * 4;  // only the bottom two rows are there
    image.bits.resize(8);
    Dc* dc = CreateRasterDC(4, 4);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 4, 4, image.bits.data(), &image.info, DIB_RGB_COLORS, SRCCOPY), 2);
    const Surface* out = TargetSurface(dc);
    EXPECT_EQ(out->At(0, 1), kWhite);
    EXPECT_EQ(out->At(0, 2), Shade(10));
    EXPECT_EQ(out->At(3, 3), Shade(3));
    DeleteDC(dc);
}

TEST(StretchDIBits, RefusesBadInput) {
    struct Case {
        const char* name;
        void (*spoil)(DibInfo&);
        bool bNullBits;
        int wDst;
        uint32_t rop;
    };
    const Case cases[] = {
        {"null bits", [](DibInfo&) {}, true, 4, SRCCOPY},
        {"24 bits", [](DibInfo& i) { i.bmiHeader.biBitCount = 24; }, false, 4, SRCCOPY},
        {"zero width", [](DibInfo& i) { i.bmiHeader.biWidth = 0; }, false, 4, SRCCOPY},
        {"negative width", [](DibInfo& i) { i.bmiHeader.biWidth = -4; }, false, 4, SRCCOPY},
        {"zero height", [](DibInfo& i) { i.bmiHeader.biHeight = 0; }, false, 4, SRCCOPY},
        {"other header size", [](DibInfo& i) { i.bmiHeader.biSize = 108; }, false, 4, SRCCOPY},
        {"compressed", [](DibInfo& i) { i.bmiHeader.biCompression = 1; }, false, 4, SRCCOPY},
        {"zero destination", [](DibInfo&) {}, false, 0, SRCCOPY},
        {"other raster op", [](DibInfo&) {}, false, 4, BLACKNESS},
    };
    Dc* dc = CreateRasterDC(4, 4);
    for (const Case& c : cases) {
        Image image(4, 4);
        c.spoil(image.info);
        const void* bits = c.bNullBits ? nullptr : image.bits.data();
        EXPECT_EQ(StretchDIBits(dc, 0, 0, c.wDst, 4, 0, 0, 4, 4, bits, &image.info, DIB_RGB_COLORS, c.rop), 0)
            << c.name;
        if (c.rop == SRCCOPY) {
            EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, c.wDst, 4, 0, 0, 0, 4, bits, &image.info, DIB_RGB_COLORS), 0)
                << c.name;
        }
    }
    Image image(4, 4);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 4, 4, image.bits.data(), nullptr, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 0, 4, image.bits.data(), &image.info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 4, 4, 0, 0, 0, 0, image.bits.data(), &image.info, DIB_RGB_COLORS), 0);
    const Surface* out = TargetSurface(dc);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out->At(x, y), kWhite);
    DeleteDC(dc);
}

// The printing code turns the page into a work block H wide and W high and
// draws its upper half with all scan lines supplied, source origin (0, W / 2),
// and its lower half with only the lower W / 2 scan lines supplied.
TEST(SetDIBitsToDevice, DrawsTheTwoHalvesOfAWorkBlock) {
    const int H = 6, W = 8;
    Image block(H, W);
    Dc* upper = CreateRasterDC(H + 6, W / 2 + 3);
    Dc* lower = CreateRasterDC(H + 6, W / 2 + 3);
    EXPECT_EQ(SetDIBitsToDevice(upper, 3, 3, H, W / 2, 0, W / 2, 0, W, block.bits.data(), &block.info, DIB_RGB_COLORS),
              W / 2);
    // Only the lower half's rows are in the buffer: a copy of exactly that size.
    std::vector<uint8_t> lowerRows(block.bits.begin(), block.bits.begin() + block.stride * (W / 2));
    EXPECT_EQ(SetDIBitsToDevice(lower, 3, 0, H, W / 2, 0, 0, 0, W / 2, lowerRows.data(), &block.info, DIB_RGB_COLORS),
              W / 2);

    // Stacked, the two surfaces show the picture top to bottom: picture row t
    // (from the top) is stored row W - 1 - t.
    const Surface* top = TargetSurface(upper);
    const Surface* bottom = TargetSurface(lower);
    for (int t = 0; t < W; ++t) {
        const Surface* s = t < W / 2 ? top : bottom;
        int y = t < W / 2 ? 3 + t : t - W / 2;
        for (int x = 0; x < H; ++x)
            ASSERT_EQ(s->At(3 + x, y), Shade(10 * (W - 1 - t) + x)) << "row " << t << " col " << x;
    }
    EXPECT_EQ(top->At(3, 2), kWhite);
    EXPECT_EQ(top->At(2, 3), kWhite);
    EXPECT_EQ(bottom->At(3, W / 2), kWhite);
    DeleteDC(upper);
    DeleteDC(lower);
}

TEST(SetDIBitsToDevice, RowsOutsideTheSuppliedScanLinesAreNotDrawn) {
    Image image(4, 6);
    // The buffer holds image rows 2 and 3 only.
    std::vector<uint8_t> rows(image.bits.begin() + 2 * image.stride, image.bits.begin() + 4 * image.stride);
    Dc* dc = CreateRasterDC(4, 6);
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 4, 6, 0, 0, 2, 2, rows.data(), &image.info, DIB_RGB_COLORS), 2);
    const Surface* out = TargetSurface(dc);
    // Image row r (from the bottom) is at y = 5 - r.
    for (int y = 0; y < 6; ++y) {
        int r = 5 - y;
        EXPECT_EQ(out->At(1, y), r == 2 || r == 3 ? Shade(10 * r + 1) : kWhite) << "y " << y;
    }
    DeleteDC(dc);
}

}  // namespace
}  // namespace plat
