// Smooth lines of an indexed image: the pixels it gives at a scale of 1 and
// before any trace, the device pixels each part covers, parts that agree with
// the whole wherever they are cut, redrawing after colours change, and the
// lookup by the image's pixels.

#include "platform/drawing/traced_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kW = 120;
constexpr int kH = 80;
constexpr uint8_t kLine = 0;
constexpr uint32_t kSentinel = 0x12345678;

// A small page: a thick ring, a one-pixel diagonal that joins only at corners,
// a one-pixel upright, a speck and a frame, between regions of mixed colours.
struct TestImage {
    std::vector<uint8_t> bytes;
    bool bottomUp;

    explicit TestImage(bool bBottomUp) : bytes(kW * kH), bottomUp(bBottomUp) {
        std::mt19937 random(7);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const double r = std::hypot(x - 40.5, y - 40.5);
                bool line = (r > 20 && r < 23.5) || (x >= 70 && x < 110 && x - 70 == y - 10) || x == 115 ||
                            (x == 60 && y == 70) || x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
                At(x, y) = line ? kLine : static_cast<uint8_t>(1 + (x / 13 + 3 * (y / 11)) % 224);
            }
    }
    uint8_t& At(int x, int y) { return bytes[(bottomUp ? kH - 1 - y : y) * kW + x]; }
    plat::IndexImage Image() const { return {bytes.data(), kW, kH, kW, bottomUp}; }
};

std::vector<uint32_t> Palette() {
    std::vector<uint32_t> palette(256);
    std::mt19937 random(3);
    for (auto& p : palette) p = 0xFF000000u | (random() & 0xFFFFFF);
    palette[kLine] = 0xFF000000u;
    return palette;
}

// A device buffer that holds the device rectangle bounds.
struct Device {
    plat::Rect bounds;
    std::vector<uint32_t> pixels;
    explicit Device(plat::Rect r) : bounds(r), pixels(static_cast<size_t>(r.Width()) * r.Height(), kSentinel) {}
    plat::DeviceTarget Target() { return {pixels.data(), bounds.Width(), bounds}; }
    uint32_t At(int x, int y) const { return pixels[(y - bounds.top) * bounds.Width() + (x - bounds.left)]; }
};

// The image pixel a device pixel shows, from the rule that a device pixel
// shows the pixel under its centre.
int Under(double origin, double scale, int d) { return static_cast<int>(std::floor((d + 0.5 - origin) / scale)); }

// No device pixel's centre of these placements lies on the edge of an image
// pixel, where either would do.
TEST(TracedLinesTest, WithoutCurvesEveryDevicePixelShowsThePixelUnderItsCentre) {
    struct Case {
        double scale, x, y;
        bool bottomUp, traced;
    } cases[] = {
        {1, 0, 0, true, true},        {1, 70, 70, false, true},        {1, 70.4, 69.6, true, true},
        {3.6, 252, 252, true, false}, {1.8, 3.35, 7.65, false, false},
    };
    const std::vector<uint32_t> palette = Palette();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " origin " << c.x << "," << c.y);
        TestImage image(c.bottomUp);
        plat::TracedLines lines;
        if (c.traced) {
            ASSERT_TRUE(lines.Trace(image.Image(), kLine));
        }
        const plat::ImagePlacement placement{c.scale, c.x, c.y};
        const plat::Rect whole = plat::DeviceRectOf(placement, {0, 0, kW, kH});
        EXPECT_EQ(whole.Width(), static_cast<int>(std::lround(kW * c.scale)));
        Device device({whole.left - 2, whole.top - 2, whole.right + 2, whole.bottom + 2});
        EXPECT_EQ(lines.Draw(image.Image(), palette.data(), placement, {-5, -5, kW + 5, kH + 5}, device.Target()),
                  whole);
        for (int dy = device.bounds.top; dy < device.bounds.bottom; ++dy)
            for (int dx = device.bounds.left; dx < device.bounds.right; ++dx) {
                const int x = Under(c.x, c.scale, dx), y = Under(c.y, c.scale, dy);
                const bool inside = x >= 0 && x < kW && y >= 0 && y < kH;
                ASSERT_EQ(device.At(dx, dy), inside ? palette[image.At(x, y)] : kSentinel) << dx << "," << dy;
            }
    }
}

// The placements of the program's screens: 1366 x 768, 1920 x 1080, 2560 x
// 1440 and 3840 x 2160, the page 70 logical pixels in from a letterboxed
// frame, and one with the page between device pixels.
const plat::ImagePlacement kPlacements[] = {{1.28, 683 - 400 * 1.28 + 70 * 1.28, 70 * 1.28},
                                            {1.8, 240 + 126, 126},
                                            {2.4, 320 + 168, 168},
                                            {3.6, 480 + 252, 252},
                                            {3.6, 252.37, 251.61}};

TEST(TracedLinesTest, APartDrawnAloneGivesExactlyItsPixelsOfTheWholeDrawing) {
    TestImage image(true);
    const std::vector<uint32_t> palette = Palette();
    plat::TracedLines lines;
    ASSERT_TRUE(lines.Trace(image.Image(), kLine));
    for (const plat::ImagePlacement& placement : kPlacements) {
        SCOPED_TRACE(testing::Message() << "scale " << placement.scale << " origin " << placement.originX);
        const plat::Rect whole = plat::DeviceRectOf(placement, {0, 0, kW, kH});
        Device full(whole);
        lines.Draw(image.Image(), palette.data(), placement, {0, 0, kW, kH}, full.Target());
        // The curves show: some device pixels are neither ink nor a colour.
        int blended = 0;
        for (uint32_t p : full.pixels)
            blended += p != palette[kLine] && std::find(palette.begin(), palette.end(), p) == palette.end();
        EXPECT_GT(blended, 500);

        // Tiles of 8 in a shuffled order, then parts of odd sizes and places,
        // each into a device buffer of its own that holds only its pixels.
        std::vector<plat::Rect> parts;
        for (int y = 0; y < kH; y += 8)
            for (int x = 0; x < kW; x += 8) parts.push_back({x, y, x + 8, y + 8});
        std::mt19937 random(11);
        std::shuffle(parts.begin(), parts.end(), random);
        for (int i = 0; i < 40; ++i) {
            int x = random() % kW, y = random() % kH;
            parts.push_back({x, y, x + 1 + static_cast<int>(random() % 30), y + 1 + static_cast<int>(random() % 20)});
        }
        for (const plat::Rect& part : parts) {
            const plat::Rect expected = plat::DeviceRectOf(placement, part.Intersect({0, 0, kW, kH}));
            Device alone({expected.left - 3, expected.top - 3, expected.right + 3, expected.bottom + 3});
            ASSERT_EQ(lines.Draw(image.Image(), palette.data(), placement, part, alone.Target()), expected);
            for (int dy = alone.bounds.top; dy < alone.bounds.bottom; ++dy)
                for (int dx = alone.bounds.left; dx < alone.bounds.right; ++dx)
                    ASSERT_EQ(alone.At(dx, dy), expected.Contains({dx, dy}) ? full.At(dx, dy) : kSentinel)
                        << "part " << part.left << "," << part.top << " device " << dx << "," << dy;
        }

        // A target that holds only a band of the device writes only there.
        const plat::Rect band{whole.left + 17, whole.top + 5, whole.left + 90, whole.top + 41};
        Device clipped(band);
        EXPECT_EQ(lines.Draw(image.Image(), palette.data(), placement, {0, 0, kW, kH}, clipped.Target()), band);
        for (int dy = band.top; dy < band.bottom; ++dy)
            for (int dx = band.left; dx < band.right; ++dx) ASSERT_EQ(clipped.At(dx, dy), full.At(dx, dy));
    }
}

// Colours change as a fill changes them, never the lines; redrawing each
// changed tile grown by the reach gives what a whole new drawing gives.
TEST(TracedLinesTest, RedrawingChangedTilesGrownByTheReachMatchesAWholeDrawing) {
    TestImage image(true);
    const std::vector<uint32_t> palette = Palette();
    plat::TracedLines lines;
    ASSERT_TRUE(lines.Trace(image.Image(), kLine));
    const plat::ImagePlacement placement = kPlacements[4];
    const plat::Rect whole = plat::DeviceRectOf(placement, {0, 0, kW, kH});
    Device shown(whole);
    lines.Draw(image.Image(), palette.data(), placement, {0, 0, kW, kH}, shown.Target());
    std::mt19937 random(5);
    for (int round = 0; round < 6; ++round) {
        std::vector<plat::Rect> changed;
        for (int n = 0; n < 10; ++n) {
            const int tx = random() % (kW / 8), ty = random() % (kH / 8);
            const uint8_t colour = static_cast<uint8_t>(1 + random() % 224);
            for (int y = ty * 8; y < ty * 8 + 8; ++y)
                for (int x = tx * 8; x < tx * 8 + 8; ++x)
                    if (image.At(x, y) != kLine) image.At(x, y) = colour;
            changed.push_back({tx * 8, ty * 8, tx * 8 + 8, ty * 8 + 8});
        }
        const int r = plat::TracedLines::kReach;
        for (const plat::Rect& c : changed)
            lines.Draw(image.Image(), palette.data(), placement, {c.left - r, c.top - r, c.right + r, c.bottom + r},
                       shown.Target());
        Device fresh(whole);
        lines.Draw(image.Image(), palette.data(), placement, {0, 0, kW, kH}, fresh.Target());
        ASSERT_EQ(shown.pixels, fresh.pixels) << "round " << round;
    }
}

TEST(TracedLinesTest, TracingNeedsAnImageAndIsFoundByItsPixels) {
    TestImage image(false);
    const plat::IndexImage bad[] = {{nullptr, kW, kH, kW, false},
                                    {image.bytes.data(), 0, kH, kW, false},
                                    {image.bytes.data(), kW, 0, kW, false},
                                    {image.bytes.data(), kW, kH, kW - 1, false}};
    plat::TracedLines lines;
    for (const plat::IndexImage& b : bad) {
        EXPECT_FALSE(lines.Trace(b, kLine));
        EXPECT_FALSE(lines.IsTraced());
    }
    EXPECT_EQ(plat::FindTracedLines(image.bytes.data()), nullptr);
    {
        plat::TracedLines other;
        ASSERT_TRUE(lines.Trace(image.Image(), kLine));
        EXPECT_EQ(plat::FindTracedLines(image.bytes.data()), &lines);
        TestImage second(false);
        ASSERT_TRUE(other.Trace(second.Image(), kLine));
        EXPECT_EQ(plat::FindTracedLines(second.bytes.data()), &other);
        EXPECT_EQ(plat::FindTracedLines(image.bytes.data()), &lines);
    }
    TestImage third(false);
    EXPECT_EQ(plat::FindTracedLines(third.bytes.data()), nullptr);
    lines.Clear();
    EXPECT_EQ(plat::FindTracedLines(image.bytes.data()), nullptr);
}

}  // namespace
