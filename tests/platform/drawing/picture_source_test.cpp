// Copies of a resource picture onto a context at another scale show the part
// they copy as the picture source draws it, on exactly the device pixels the
// logical layout gives it; each part is drawn once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/drawing/drawing.h"
#include "platform/drawing/load_bitmap.h"
#include "platform/drawing/picture_source.h"
#include "platform/system/resources.h"

namespace plat {
namespace {

constexpr Pixel kDrawn = MakePixel(10, 200, 30);

// Fills what it is asked to draw and writes down how it was asked.
class RecordingSource final : public PictureSource {
public:
    struct Call {
        std::string name;
        double scale, offsetX, offsetY;
        int width, height;
    };
    bool DrawPicture(const std::string& name, double scale, double offsetX, double offsetY, Surface* pixels) override {
        calls.push_back({name, scale, offsetX, offsetY, pixels->Width(), pixels->Height()});
        if (!bDraws) return false;
        pixels->Fill(pixels->Bounds(), kDrawn);
        return true;
    }
    bool DrawCursor(const std::string&, int, Surface*) override { return false; }
    bool DrawIcon(const std::string&, int, Surface*) override { return false; }
    std::vector<Call> calls;
    bool bDraws = true;
};

class PictureSourceTest : public testing::Test {
protected:
    void SetUp() override {
        SetPictureSource(&source);
        picture = LoadBitmap(GetProgramInstance(), "TopBottomBorder");
        ASSERT_NE(picture, nullptr);
        pictureDc = CreateCompatibleDC(nullptr);
        SelectObject(pictureDc, picture);
    }
    void TearDown() override {
        SetPictureSource(nullptr);
        DeleteDC(pictureDc);
        DeleteObject(picture);
    }
    // A window's context at scale whose logical (0, 0) stands at grid on the screen.
    Dc* WindowAt(Surface* window, DeviceScale scale, Point grid) {
        Dc* dc = CreateSurfaceDC(window, window->Bounds());
        SetDeviceMapping(dc, scale, grid);
        return dc;
    }

    RecordingSource source;
    Bitmap* picture = nullptr;
    Dc* pictureDc = nullptr;
};

TEST_F(PictureSourceTest, APartLandsOnTheDevicePixelsOfItsPlaceDrawnForItsPhase) {
    // The bottom band (rows 70-139 of the picture) copied to (0, 530) of a
    // window standing at (3, 0) of a screen at scale 1.28 (1366 x 768).
    const DeviceScale scale(1.28);
    Surface window(1100, 800, MakePixel(0, 0, 0));
    Dc* dc = WindowAt(&window, scale, {3, 0});
    ASSERT_TRUE(BitBlt(dc, 0, 530, 800, 70, pictureDc, 0, 70, SRCCOPY));
    DeleteDC(dc);

    ASSERT_EQ(source.calls.size(), 1u);
    const RecordingSource::Call& call = source.calls.front();
    EXPECT_EQ(call.name, "TopBottomBorder");
    EXPECT_EQ(call.scale, 1.28);
    // The band's device rows and columns where the screen's grid puts them:
    // logical edge v on device edge round(1.28 v), less the window's own place.
    const int left = static_cast<int>(scale.Edge(3)), top = static_cast<int>(scale.Edge(530));
    const int right = static_cast<int>(scale.Edge(803)), bottom = static_cast<int>(scale.Edge(600));
    EXPECT_EQ(call.width, right - left);
    EXPECT_EQ(call.height, bottom - top);
    // The picture's row 70 at the band's top, off the device grid as 1.28 * 530 is off it.
    EXPECT_NEAR(call.offsetY + 1.28 * 70, 1.28 * 530 - top, 1.0 / 4096);
    EXPECT_NEAR(call.offsetX, 1.28 * 3 - left, 1.0 / 4096);
    for (int y = top - 2; y < bottom + 2; ++y)
        for (int x : {0, right - left - 1}) {
            const bool inside = y >= top && y < bottom;
            ASSERT_EQ(window.At(x, y) == kDrawn, inside) << x << "," << y;
        }
    EXPECT_NE(window.At(right - left, top), kDrawn);
}

TEST_F(PictureSourceTest, EachPartIsDrawnOnceForEveryPhaseItLandsAt) {
    const DeviceScale scale(3.6);
    Surface window(2900, 2200, MakePixel(0, 0, 0));
    Dc* dc = WindowAt(&window, scale, {0, 0});
    // The same top band again and again; then at a place 3.6 times 5 off,
    // a whole number of pixels (the same phase), and at one off by a fraction.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(BitBlt(dc, 0, 0, 800, 70, pictureDc, 0, 0, SRCCOPY));
    ASSERT_TRUE(BitBlt(dc, 5, 5, 800, 70, pictureDc, 0, 0, SRCCOPY));
    EXPECT_EQ(source.calls.size(), 1u) << "a part is drawn again at every copy";
    ASSERT_TRUE(BitBlt(dc, 1, 1, 800, 70, pictureDc, 0, 0, SRCCOPY));
    EXPECT_EQ(source.calls.size(), 2u) << "a part at another phase is not drawn for it";
    // Another part of the same picture is drawn for itself.
    ASSERT_TRUE(BitBlt(dc, 0, 530, 800, 70, pictureDc, 0, 70, SRCCOPY));
    EXPECT_EQ(source.calls.size(), 3u);
    DeleteDC(dc);
}

TEST_F(PictureSourceTest, WhereTheSourceCannotDrawThePictureItsBitmapIsFiltered) {
    source.bDraws = false;
    const DeviceScale scale(2.0);
    Surface window(1700, 1300, MakePixel(0, 0, 0));
    Dc* dc = WindowAt(&window, scale, {0, 0});
    ASSERT_TRUE(BitBlt(dc, 0, 0, 800, 70, pictureDc, 0, 0, SRCCOPY));
    DeleteDC(dc);
    EXPECT_EQ(source.calls.size(), 1u);
    // At twice the size each pixel mixes the bitmap's four around its place.
    const Surface* bitmap = TargetSurface(pictureDc);
    for (int x : {201, 700, 1400})
        for (int y : {21, 61, 121}) {
            const Pixel shown = window.At(x, y);
            const int bx = x / 2, by = y / 2;
            for (unsigned shift : {0u, 8u, 16u}) {
                unsigned lo = 255, hi = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const unsigned c = (bitmap->At(bx + dx, by + dy) >> shift) & 0xFF;
                        lo = std::min(lo, c);
                        hi = std::max(hi, c);
                    }
                const unsigned c = (shown >> shift) & 0xFF;
                EXPECT_TRUE(c + 1 >= lo && c <= hi + 1) << x << "," << y;
            }
        }
}

}  // namespace
}  // namespace plat
