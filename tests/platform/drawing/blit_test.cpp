// Copies between contexts: 1:1, stretched, and pattern fills.

#include <gtest/gtest.h>

#include "platform/drawing/drawing.h"

namespace plat {
namespace {

// A memory context with a bitmap whose every pixel is distinct.
class Numbered {
public:
    Numbered(int w, int h) : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(nullptr, w, h)) {
        // The bitmap displaced here is kept because the destructor has to put it back.
        stock_ = SelectObject(dc_, bitmap_);
        Surface* s = TargetSurface(dc_);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s->Set(x, y, Value(x, y));
    }
    ~Numbered() {
        // A bitmap that is still selected cannot be deleted, so the original one goes back in
        // before the context and the bitmap are released.
        SelectObject(dc_, stock_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    // Static, so that a test can work out the colour a pixel began with even after a blit has
    // overwritten it.
    static Pixel Value(int x, int y) { return MakePixel(x, y, 7); }
    Dc* dc() const { return dc_; }

private:
    Dc* dc_;
    Bitmap* bitmap_;
    Bitmap* stock_;
};

TEST(StretchBlt, WholeFactorEnlargementRepeatsEveryPixelExactly) {
    Numbered tile(20, 20);
    for (int s : {2, 3, 7, 20}) {
        // The page is 5 pixels larger than the enlarged tile in both directions; the white margin
        // shows whether the copy runs past its rectangle.
        Dc* out = CreateRasterDC(20 * s + 5, 20 * s + 5);
        ASSERT_TRUE(StretchBlt(out, 0, 0, 20 * s, 20 * s, tile.dc(), 0, 0, 20, 20, SRCCOPY));
        const Surface* page = TargetSurface(out);
        for (int y = 0; y < 20 * s; ++y)
            for (int x = 0; x < 20 * s; ++x)
                ASSERT_EQ(page->At(x, y), Numbered::Value(x / s, y / s)) << s << ": " << x << "," << y;
        // Column 20 * s and row 20 * s are the first ones beyond the destination.
        EXPECT_EQ(page->At(20 * s, 0), MakePixel(255, 255, 255));
        EXPECT_EQ(page->At(0, 20 * s), MakePixel(255, 255, 255));
        DeleteDC(out);
    }
}

TEST(StretchBlt, NonIntegerScalesPickSourceOffsetTimesSourceOverDestination) {
    Numbered source(12, 12);
    Dc* out = CreateRasterDC(10, 10);
    // 5 source columns from x = 2 onto 3: offsets 0, 5/3 = 1, 10/3 = 3; 4 rows from y = 1 onto 7.
    ASSERT_TRUE(StretchBlt(out, 1, 2, 3, 7, source.dc(), 2, 1, 5, 4, SRCCOPY));
    const Surface* page = TargetSurface(out);
    // The source columns are the start 2 plus the offsets 0, 1 and 3.
    const int columns[] = {2, 3, 5};
    // Rows use the same truncating division: j * 4 / 7 for j from 0 to 6 gives 0, 0, 1, 1, 2, 2,
    // 3, added to the start row 1.
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(page->At(1 + i, 2 + j), Numbered::Value(columns[i], 1 + j * 4 / 7));
    // An empty destination is refused, and so is the raster operation in the next call.
    EXPECT_FALSE(StretchBlt(out, 0, 0, 0, 5, source.dc(), 0, 0, 5, 5, SRCCOPY));
    EXPECT_FALSE(StretchBlt(out, 0, 0, 5, 5, source.dc(), 0, 0, 5, 5, 0x00EE0086));
    DeleteDC(out);
}

TEST(BitBlt, CopiesRowsAndHandlesOverlapWithinOneSurface) {
    Numbered source(30, 30);
    Dc* out = CreateRasterDC(30, 30);
    ASSERT_TRUE(BitBlt(out, 4, 5, 10, 6, source.dc(), 7, 8, SRCCOPY));
    const Surface* page = TargetSurface(out);
    EXPECT_EQ(page->At(4, 5), Numbered::Value(7, 8));
    // The last pixel copied: 4 + 9 and 5 + 5 in the destination, 7 + 9 and 8 + 5 in the source.
    // The two checks after it look one step further right and down.
    EXPECT_EQ(page->At(13, 10), Numbered::Value(16, 13));
    EXPECT_EQ(page->At(14, 10), MakePixel(255, 255, 255));
    EXPECT_EQ(page->At(13, 11), MakePixel(255, 255, 255));

    // Moving a block down and right by one within the same bitmap.
    ASSERT_TRUE(BitBlt(source.dc(), 1, 1, 29, 29, source.dc(), 0, 0, SRCCOPY));
    // Source and destination are the same surface. Copying from the top left onwards would
    // overwrite pixels before they were read and smear the first ones across the block, so the
    // order of copying matters.
    const Surface* moved = TargetSurface(source.dc());
    for (int y = 1; y < 30; ++y)
        for (int x = 1; x < 30; ++x) ASSERT_EQ(moved->At(x, y), Numbered::Value(x - 1, y - 1)) << x << "," << y;
    // And back up and left.
    ASSERT_TRUE(BitBlt(source.dc(), 0, 0, 29, 29, source.dc(), 1, 1, SRCCOPY));
    // Row and column 29 are left out because the move back does not write them.
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 29; ++x) ASSERT_EQ(moved->At(x, y), Numbered::Value(x, y)) << x << "," << y;
    DeleteDC(out);
}

TEST(PatBlt, FillsWhiteOrBlackInNormalisedRectangle) {
    Dc* dc = CreateRasterDC(10, 10);
    const Surface* page = TargetSurface(dc);
    ASSERT_TRUE(PatBlt(dc, 2, 3, 4, 5, BLACKNESS));
    int nBlack = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) nBlack += page->At(x, y) == MakePixel(0, 0, 0);
    // 4 columns by 5 rows, with x from 2 to 5 and y from 3 to 7; the next two checks are its
    // opposite corners.
    EXPECT_EQ(nBlack, 20);
    EXPECT_EQ(page->At(2, 3), MakePixel(0, 0, 0));
    EXPECT_EQ(page->At(5, 7), MakePixel(0, 0, 0));

    // The rectangle spans 6 - 4 = 2 to 6 and 8 - 5 = 3 to 8. A white page afterwards proves that
    // it covered all the black.
    ASSERT_TRUE(PatBlt(dc, 6, 8, -4, -5, WHITENESS));  // the same rectangle from its far corner
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(page->At(x, y), MakePixel(255, 255, 255));
    // SRCCOPY needs a source, which a pattern fill does not have.
    EXPECT_FALSE(PatBlt(dc, 0, 0, 2, 2, SRCCOPY));
    DeleteDC(dc);
}

}  // namespace
}  // namespace plat
