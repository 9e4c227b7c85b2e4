// Lifetimes and selection rules of contexts, bitmaps, fonts and stock objects.

#include <gtest/gtest.h>

#include "platform/drawing/drawing.h"

namespace plat {
namespace {

// Checks the rules of drawing handles through return values, LiveObjects counts and pixels.
// Selecting an object hands back the one it replaces. A bitmap or font that a context holds cannot
// be deleted until it is swapped out or, as shown for bitmaps, its contexts are deleted, and
// deleting a context leaves the selected bitmap to its owner. Counts are compared with a snapshot
// taken in the same test, because other tests share the process. Further tests cover contexts that
// draw on a Surface owned by the caller.
TEST(DeviceContext, CreateDeleteCyclesLeaveNothingBehind) {
    const ObjectCounts start = LiveObjects();
    for (int i = 0; i < 50; ++i) {
        Dc* memory = CreateCompatibleDC(nullptr);
        Dc* raster = CreateRasterDC(30, 20);
        Bitmap* bitmap = CreateCompatibleBitmap(memory, 16, 8);
        Font* font = CreateFont(-13, 0, "arial");
        ASSERT_TRUE(memory && raster && bitmap && font);
        EXPECT_EQ(LiveObjects(), (ObjectCounts{start.dcs + 2, start.bitmaps + 1, start.fonts + 1}));
        // Bitmap and font are separate selections of one context, so each replaced object is kept
        // and put back on its own.
        Bitmap* stock = SelectObject(memory, bitmap);
        Font* system = SelectObject(memory, font);
        SelectObject(memory, stock);
        SelectObject(memory, system);
        EXPECT_TRUE(DeleteDC(memory));
        EXPECT_TRUE(DeleteDC(raster));
        EXPECT_TRUE(DeleteObject(bitmap));
        EXPECT_TRUE(DeleteObject(font));
    }
    EXPECT_EQ(LiveObjects(), start);
}

TEST(DeviceContext, MemoryContextStartsWithOneByOneStockBitmap) {
    const ObjectCounts start = LiveObjects();
    Dc* dc = CreateCompatibleDC(nullptr);
    // A memory context takes its size from the selected bitmap, here the 1x1 stock one and further
    // down the 64x48 one.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1);
    EXPECT_EQ(LiveObjects().bitmaps, start.bitmaps);  // the stock bitmap is not counted

    Bitmap* bitmap = CreateCompatibleBitmap(dc, 64, 48);
    Bitmap* stock = SelectObject(dc, bitmap);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 64);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 48);
    // The very same surface, not a copy: drawing on the context changes the bitmap itself.
    EXPECT_EQ(TargetSurface(dc), BitmapSurface(bitmap));
    // The stock bitmap is refused even though this context no longer holds it.
    EXPECT_FALSE(DeleteObject(stock));
    // Putting the stock bitmap back also releases the other one, so that it can be deleted at the
    // end.
    EXPECT_EQ(SelectObject(dc, stock), bitmap);  // returns the previous bitmap
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(DeviceContext, SelectedBitmapCannotBeDeleted) {
    Dc* first = CreateCompatibleDC(nullptr);
    Dc* second = CreateCompatibleDC(nullptr);
    Bitmap* bitmap = CreateCompatibleBitmap(first, 8, 8);
    SelectObject(first, bitmap);
    // One bitmap may be held by two contexts at once, and deletion has to wait for both.
    SelectObject(second, bitmap);
    // Taken while both contexts hold the bitmap, so the refused deletion must leave these counts
    // exactly as they are.
    const ObjectCounts held = LiveObjects();

    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(LiveObjects(), held);
    EXPECT_TRUE(PatBlt(first, 0, 0, 8, 8, BLACKNESS));  // still usable

    EXPECT_TRUE(DeleteDC(first));  // does not take the bitmap with it
    EXPECT_EQ(LiveObjects().bitmaps, held.bitmaps);
    EXPECT_FALSE(DeleteObject(bitmap));  // the second context still holds it
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(LiveObjects().bitmaps, held.bitmaps - 1);
}

TEST(DeviceContext, StaleAndForeignHandlesFail) {
    Dc* dc = CreateRasterDC(4, 4);
    Bitmap* bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
    // Deleted handles must be recognised as such: each call reports failure and TargetSurface
    // gives null.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 4, 4, WHITENESS));
    EXPECT_EQ(TargetSurface(dc), nullptr);
    EXPECT_FALSE(DeleteDC(nullptr));

    Dc* memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(memory, bitmap), nullptr);
    // The failed selection left the stock bitmap in place, hence still 1.
    EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 1);
    DeleteDC(memory);
}

TEST(DeviceContext, BitmapsOnlyGoIntoMemoryContexts) {
    Dc* raster = CreateRasterDC(10, 10);
    Bitmap* bitmap = CreateCompatibleBitmap(raster, 4, 4);
    // A raster context keeps its own page, so the selection fails, its size stays 10 and the
    // bitmap remains free to be deleted.
    EXPECT_EQ(SelectObject(raster, bitmap), nullptr);
    EXPECT_EQ(GetDeviceCaps(raster, HORZRES), 10);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(raster);
}

TEST(DeviceContext, RasterContextOwnsAWhitePage) {
    Dc* dc = CreateRasterDC(2480, 3508);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3508);
    const Surface* page = TargetSurface(dc);
    EXPECT_EQ(page->At(0, 0), MakePixel(255, 255, 255));
    // The last pixel of the page, checked with the first one to show that the white reaches from
    // corner to corner.
    EXPECT_EQ(page->At(2479, 3507), MakePixel(255, 255, 255));
    DeleteDC(dc);
    // Zero and negative sizes give null, not an empty object.
    EXPECT_EQ(CreateRasterDC(0, 10), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 10, -1), nullptr);
}

TEST(DeviceContext, SurfaceContextClipsToItsRectangleAndSurface) {
    Surface window(50, 40, MakePixel(1, 1, 1));
    Dc* dc = CreateSurfaceDC(&window, {40, 30, 90, 90});
    EXPECT_EQ(TargetSurface(dc), &window);
    // The requested rectangle is cut to the surface: right 90 becomes 50 and bottom 90 becomes 40.
    EXPECT_EQ(ClipRect(dc), (Rect{40, 30, 50, 40}));
    // The width reported is that of the whole surface, not the 10 columns of the clip.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 50);
    DeleteDC(dc);
    EXPECT_EQ(CreateSurfaceDC(nullptr, {0, 0, 1, 1}), nullptr);
}

TEST(DeviceContext, SurfaceContextDrawsRelativeToItsOrigin) {
    Surface parent(20, 20, MakePixel(255, 255, 255));
    // The rectangle is in surface coordinates, while drawing is offset by the origin given last.
    // The fill from -1 to 1 thus lands on x 4 to 6 and y 3 to 5, of which the clip keeps 2 by 2
    // pixels.
    Dc* child = CreateSurfaceDC(&parent, {5, 4, 9, 8}, {5, 4});
    EXPECT_TRUE(PatBlt(child, -1, -1, 3, 3, BLACKNESS));
    int nBlack = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) nBlack += parent.At(x, y) == MakePixel(0, 0, 0);
    EXPECT_EQ(nBlack, 4);  // (5, 4) to (6, 5): the rest is outside the clip
    EXPECT_EQ(parent.At(6, 5), MakePixel(0, 0, 0));
    DeleteDC(child);
}

TEST(DeviceContext, SurfaceContextFollowsAResizedSurface) {
    Surface window(50, 40, MakePixel(1, 1, 1));
    Dc* dc = CreateSurfaceDC(&window, window.Bounds());
    // The assignment keeps the object's address but changes its size, so the context must ask the
    // surface for its bounds when drawing and not rely on those from its creation.
    window = Surface(10, 6, MakePixel(1, 1, 1));  // the window shrank while the context lived
    EXPECT_EQ(ClipRect(dc), (Rect{0, 0, 10, 6}));
    // A box of the old size, reaching well outside the 10x6 surface. The drawing calls must still
    // succeed and be clipped to what is there.
    const Point box[] = {{0, 0}, {49, 0}, {49, 39}, {0, 39}};
    EXPECT_TRUE(Polygon(dc, box, 4));
    EXPECT_TRUE(TextOut(dc, 0, 0, "WWWWWWWW"));
    EXPECT_TRUE(PatBlt(dc, 0, 0, 50, 40, BLACKNESS));
    EXPECT_EQ(window.At(9, 5), MakePixel(0, 0, 0));
    DeleteDC(dc);
}

TEST(DeviceContext, SelectedFontCannotBeDeleted) {
    Dc* dc = CreateCompatibleDC(nullptr);
    Font* font = CreateFont(-16, 0, "arial bold");
    ASSERT_NE(font, nullptr);
    Font* previous = SelectObject(dc, font);
    // A new context starts with the system font selected.
    EXPECT_EQ(previous, GetSystemFont());
    EXPECT_FALSE(DeleteObject(font));
    // The system font is refused although it is not selected here at this moment.
    EXPECT_FALSE(DeleteObject(GetSystemFont()));
    EXPECT_EQ(SelectObject(dc, previous), font);
    EXPECT_TRUE(DeleteObject(font));
    DeleteDC(dc);
}

TEST(DeviceContext, SelectingReturnsThePreviousPenBrushAndModes) {
    Dc* dc = CreateRasterDC(4, 4);
    // The return values also pin down the defaults of a new context: black pen, white brush,
    // opaque background mode, black text on white.
    EXPECT_EQ(SelectObject(dc, GetStockPen(NULL_PEN)), GetStockPen(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockBrush(BLACK_BRUSH)), GetStockBrush(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockPen(BLACK_PEN)), GetStockPen(NULL_PEN));
    // A brush number is not accepted as a pen number.
    EXPECT_EQ(GetStockPen(BLACK_BRUSH), nullptr);
    EXPECT_EQ(SelectObject(dc, static_cast<Pen*>(nullptr)), nullptr);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // An unknown mode is answered with 0, not with the previous mode.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetTextColor(dc, Rgb(1, 2, 3)), Rgb(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, Rgb(0, 0, 0)), Rgb(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, Rgb(0, 0, 0)), Rgb(255, 255, 255));
    // Starts with a value that neither expected colour equals, so the check cannot pass unless the
    // call writes to it.
    ColorRef color = 1;
    EXPECT_TRUE(GetBrushColor(GetStockBrush(WHITE_BRUSH), &color));
    EXPECT_EQ(color, Rgb(255, 255, 255));
    EXPECT_TRUE(GetBrushColor(GetStockBrush(BLACK_BRUSH), &color));
    EXPECT_EQ(color, Rgb(0, 0, 0));
    // The null brush paints nothing and so has no colour to report.
    EXPECT_FALSE(GetBrushColor(GetStockBrush(NULL_BRUSH), &color));
    DeleteDC(dc);
}

}  // namespace
}  // namespace plat
