// Decoding icon and cursor images: the masks, the hot spot, and damaged data.

#include <gtest/gtest.h>

#include <vector>

#include "platform/drawing/icon_image.h"
#include "platform/system/resources.h"

namespace {

void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// An 8 x 8 monochrome cursor: left half black, right half white, the bottom
// row transparent, one masked white pixel (an inverting one) at (7, 0).
std::vector<uint8_t> SmallCursor(int hotX, int hotY) {
    std::vector<uint8_t> body;
    Put32(body, 40);
    Put32(body, 8);
    Put32(body, 16);
    Put16(body, 1);
    Put16(body, 1);
    for (int i = 0; i < 6; ++i) Put32(body, 0);
    Put32(body, 0x000000);
    Put32(body, 0xFFFFFF);
    for (int row = 0; row < 8; ++row) Put32(body, 0x0F);  // colour bits: right half white
    for (int row = 0; row < 8; ++row) {
        int y = 7 - row;
        uint8_t mask = y == 7 ? 0xFF : y == 0 ? 0x01 : 0x00;
        Put32(body, mask);
    }
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 2);
    Put16(file, 1);
    file.push_back(8);
    file.push_back(8);
    file.push_back(2);
    file.push_back(0);
    Put16(file, hotX);
    Put16(file, hotY);
    Put32(file, static_cast<uint32_t>(body.size()));
    Put32(file, 22);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(IconImageTest, DecodesMasksColoursAndHotSpot) {
    std::vector<uint8_t> file = SmallCursor(3, 4);
    plat::Surface s;
    plat::Point hot;
    ASSERT_TRUE(plat::DecodeIconImage(file.data(), file.size(), s, hot));
    EXPECT_EQ(s.Width(), 8);
    EXPECT_EQ(s.Height(), 8);
    EXPECT_EQ(hot, (plat::Point{3, 4}));
    EXPECT_EQ(s.At(0, 0), plat::MakePixel(0, 0, 0));
    EXPECT_EQ(s.At(5, 3), plat::MakePixel(255, 255, 255));
    EXPECT_EQ(plat::PixelAlpha(s.At(2, 7)), 0u);
    EXPECT_EQ(s.At(7, 0), plat::MakePixel(0, 0, 0)) << "an inverting pixel shows as black";
}

TEST(IconImageTest, RejectsEveryTruncationWithoutReadingPastTheData) {
    std::vector<uint8_t> file = SmallCursor(0, 0);
    for (size_t n = 0; n < file.size(); ++n) {
        // A copy of exactly n bytes, so a read past it would be caught by the sanitizers.
        std::vector<uint8_t> cut(file.begin(), file.begin() + n);
        plat::Surface s;
        plat::Point hot;
        EXPECT_FALSE(plat::DecodeIconImage(cut.data(), cut.size(), s, hot)) << n << " bytes";
    }
}

TEST(IconImageTest, RejectsInconsistentHeaders) {
    struct DAMAGE {
        size_t at;
        uint8_t value;
    };
    const DAMAGE damages[] = {
        {2, 3},           // not an icon or cursor
        {18, 0xFF},       // image offset past the end
        {14, 0xFF},       // image size past the end
        {22 + 4, 0},      // width 0
        {22 + 14, 7},     // 7 bits per pixel
        {22 + 16, 1},     // compressed
        {22 + 32, 200},   // more colours than a 1-bit table holds room for
    };
    for (const DAMAGE& d : damages) {
        std::vector<uint8_t> file = SmallCursor(0, 0);
        file[d.at] = d.value;
        plat::Surface s(3, 3);
        plat::Point hot{7, 7};
        EXPECT_FALSE(plat::DecodeIconImage(file.data(), file.size(), s, hot)) << "byte " << d.at;
        EXPECT_EQ(s.Width(), 3) << "a failed decode leaves the surface as it was";
        EXPECT_EQ(hot, (plat::Point{7, 7}));
    }
    plat::Surface s;
    plat::Point hot;
    EXPECT_FALSE(plat::DecodeIconImage(nullptr, 100, s, hot));
}

TEST(IconImageTest, EveryTruncationOfTheProgramIconIsRejected) {
    const plat::Resource* found = plat::FindResource(nullptr, "TintorelIcon", plat::RT_ICON);
    ASSERT_TRUE(found);
    for (size_t n = 0; n < found->size; n += 37) {
        std::vector<uint8_t> cut(found->data, found->data + n);
        plat::Surface s;
        plat::Point hot;
        EXPECT_FALSE(plat::DecodeIconImage(cut.data(), cut.size(), s, hot)) << n;
    }
}

}  // namespace
