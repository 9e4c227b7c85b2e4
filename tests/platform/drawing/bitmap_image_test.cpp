// Decoding Windows bitmap images: round trips of images built here, and
// damaged data that must be refused without reading past the buffer (every
// case decodes from a heap copy of exactly its size, so the sanitizer build
// catches any over-read).

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/drawing/drawing.h"
#include "platform/drawing/load_bitmap.h"
#include "platform/system/resources.h"

namespace plat {
namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits, least significant byte first. It overwrites bytes that must already
// exist and never grows the buffer.
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
// Least significant byte first, as the format requires: 40 becomes the bytes 40, 0, 0, 0. A
// negative int passed in arrives as its two's complement.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// The expected colour of pixel (x, y) from the top-left of a test image.
Pixel Expected(int x, int y, int bits) {
    // Up to 8 bits the colour depends only on the palette index, and BuildImage computes that
    // index with the same formulas; a change here must be made there too. Pixel (3, 2) at 4 bits
    // has index 3 + 4 = 7 and so red 112.
    switch (bits) {
        case 1: return (x + y) % 2 ? MakePixel(250, 240, 230) : MakePixel(10, 20, 30);
        case 4: return MakePixel(16 * ((x + 2 * y) % 16), 7, 9);
        case 8: return MakePixel((x * 7 + y * 13) % 256, 100, 255 - (x * 7 + y * 13) % 256);
        default: return MakePixel(x * 9, y * 11, (x + y) * 3);
    }
}

// An image of the given depth whose pixels follow Expected, bottom-up or
// top-down, with or without the 14-byte file header.
Bytes BuildImage(int width, int height, int bits, bool bTopDown, bool bFileHeader) {
    const size_t colors = bits <= 8 ? size_t{1} << bits : 0;
    // Rows are padded to a multiple of 4 bytes. A 7 pixel row at 24 bits needs 21 bytes: (168 +
    // 31) / 32 * 4 = 24.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const size_t head = bFileHeader ? 14 : 0;
    // With a file header and 8 bits the pixels start at 14 + 40 + 4 * 256 = 1078.
    const size_t pixelsAt = head + 40 + 4 * colors;
    // The zero fill matters: the 1-bit and 4-bit cases below OR their bits into the rows, and
    // header fields not set here, such as compression and colour count, stay 0.
    Bytes b(pixelsAt + stride * height, 0);
    if (bFileHeader) {
        b[0] = 'B';
        b[1] = 'M';
        Put32(b, 2, static_cast<uint32_t>(b.size()));
        Put32(b, 10, static_cast<uint32_t>(pixelsAt));
    }
    Put32(b, head, 40);
    Put32(b, head + 4, width);
    // In this format a negative height marks rows stored from the top down.
    Put32(b, head + 8, bTopDown ? -height : height);
    Put16(b, head + 12, 1);
    Put16(b, head + 14, bits);
    Put32(b, head + 20, static_cast<uint32_t>(stride * height));
    // Colour table: index i is given the colour of the first pixel using it.
    auto setColor = [&](unsigned index, Pixel p) {
        // An entry is four bytes: blue, green, red and an unused zero. Pixels sharing an index all
        // write the same colour, so repeated calls change nothing.
        size_t at = head + 40 + 4 * index;
        b[at] = PixelBlue(p);
        b[at + 1] = PixelGreen(p);
        b[at + 2] = PixelRed(p);
    };
    for (int y = 0; y < height; ++y) {
        // Bottom-up images store the top row last: with height 5, picture row 0 goes to stored row
        // 4.
        uint8_t* row = b.data() + pixelsAt + stride * (bTopDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            Pixel p = Expected(x, y, bits);
            switch (bits) {
                case 1: {
                    unsigned index = (x + y) % 2;
                    setColor(index, p);
                    // The leftmost pixel is the highest bit of its byte: x = 9 sets 0x40 in byte
                    // 1.
                    if (index) row[x / 8] |= 0x80 >> (x % 8);
                    break;
                }
                case 4: {
                    unsigned index = (x + 2 * y) % 16;
                    setColor(index, p);
                    // Even columns take the high half of the byte and odd columns the low half.
                    row[x / 2] |= x % 2 ? index : index << 4;
                    break;
                }
                case 8: {
                    unsigned index = (x * 7 + y * 13) % 256;
                    setColor(index, p);
                    row[x] = static_cast<uint8_t>(index);
                    break;
                }
                default:
                    row[3 * x] = PixelBlue(p);
                    row[3 * x + 1] = PixelGreen(p);
                    row[3 * x + 2] = PixelRed(p);
            }
        }
    }
    return b;
}

// The copy is freed on return, so the bitmap must not refer to it; the tests read its pixels
// afterwards. The caller deletes the bitmap.
Bitmap* Decode(const Bytes& bytes) {
    auto copy = std::make_unique<uint8_t[]>(bytes.size());  // exactly the size, for the sanitizer
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return DecodeBitmapImage(copy.get(), bytes.size());
}

struct Shape {
    int width, height, bits;
    bool bTopDown, bFileHeader;
};

class BitmapImageRoundTrip : public ::testing::TestWithParam<Shape> {};

TEST_P(BitmapImageRoundTrip, DecodesEveryPixel) {
    const Shape s = GetParam();
    // The counter is compared with its earlier value because other tests in the same process
    // decode images too.
    const long before = BitmapDecodeCount();
    Bitmap* bitmap = Decode(BuildImage(s.width, s.height, s.bits, s.bTopDown, s.bFileHeader));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(BitmapDecodeCount(), before + 1);
    BitmapInfo info;
    ASSERT_TRUE(GetObject(bitmap, &info));
    EXPECT_EQ(info.bmWidth, s.width);
    EXPECT_EQ(info.bmHeight, s.height);
    // The bitmap reports the depth of the source image, although its surface is read as
    // full-colour pixels below.
    EXPECT_EQ(info.bmBitsPixel, s.bits);
    const Surface* pixels = BitmapSurface(bitmap);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) ASSERT_EQ(pixels->At(x, y), Expected(x, y, s.bits)) << x << "," << y;
    EXPECT_TRUE(DeleteObject(bitmap));
}

// The shapes include rows that end inside a byte or need padding: 33 pixels at 1 bit use 5 bytes
// of an 8 byte row, 7 pixels at 4 bits end in half a byte.
INSTANTIATE_TEST_SUITE_P(Depths, BitmapImageRoundTrip,
                         ::testing::Values(Shape{13, 5, 1, false, true}, Shape{33, 3, 1, true, false},
                                           Shape{7, 4, 4, false, false}, Shape{46, 90, 8, false, false},
                                           Shape{5, 6, 8, true, true}, Shape{7, 3, 24, false, true},
                                           Shape{2, 2, 24, true, false}));

TEST(BitmapImage, ShortColourTableAndOutOfTableIndices) {
    // An 8-bit image with a 2-entry table: index 1 is white, index 9 is outside the table.
    Bytes b(40 + 8 + 4, 0);
    Put32(b, 0, 40);
    Put32(b, 4, 2);
    Put32(b, 8, 1);
    Put16(b, 12, 1);
    Put16(b, 14, 8);
    // The colour count at offset 32 shortens the table to 2 entries, so it fills bytes 40 to 47
    // and the pixels start at 48.
    Put32(b, 32, 2);
    // Entry 1 of the table starts at 40 + 4 = 44; entry 0 stays black.
    b[44] = b[45] = b[46] = 255;
    b[48] = 1;
    b[49] = 9;
    Bitmap* bitmap = Decode(b);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(BitmapSurface(bitmap)->At(0, 0), MakePixel(255, 255, 255));
    // An index outside the table is drawn black; it does not make the whole image invalid.
    EXPECT_EQ(BitmapSurface(bitmap)->At(1, 0), MakePixel(0, 0, 0));
    DeleteObject(bitmap);
}

TEST(BitmapImage, RefusesDamagedData) {
    const Bytes good = BuildImage(9, 4, 8, false, true);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    // The info header starts at 14 here, behind the file header, so width is at 18, height at 22,
    // planes at 26, depth at 28, compression at 30 and colour count at 46. The intact image has 14
    // + 40 + 1024 + 4 * 12 = 1126 bytes.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"file header only", [](Bytes& b) { b.resize(14); }},
        {"info header cut", [](Bytes& b) { b.resize(14 + 39); }},
        {"header size 39", [](Bytes& b) { Put32(b, 14, 39); }},
        {"header size past the end", [](Bytes& b) { Put32(b, 14, 0x7FFFFFF0); }},
        {"zero width", [](Bytes& b) { Put32(b, 18, 0); }},
        {"negative width", [](Bytes& b) { Put32(b, 18, static_cast<uint32_t>(-9)); }},
        {"zero height", [](Bytes& b) { Put32(b, 22, 0); }},
        {"most negative height", [](Bytes& b) { Put32(b, 22, 0x80000000u); }},
        {"two planes", [](Bytes& b) { Put16(b, 26, 2); }},
        {"16 bits", [](Bytes& b) { Put16(b, 28, 16); }},
        {"run-length compressed", [](Bytes& b) { Put32(b, 30, 1); }},
        {"colour count beyond 256", [](Bytes& b) { Put32(b, 46, 257); }},
        {"colour table past the end", [](Bytes& b) { Put32(b, 46, 256), b.resize(14 + 40 + 1000); }},
        {"pixels cut by one byte", [](Bytes& b) { b.pop_back(); }},
        {"pixel offset past the end", [](Bytes& b) { Put32(b, 10, static_cast<uint32_t>(b.size() + 1)); }},
        {"pixel offset inside the table", [](Bytes& b) { Put32(b, 10, 14 + 40 + 100); }},
        {"huge width", [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"huge height", [](Bytes& b) { Put32(b, 22, 0x7FFFFFFF); }},
        {"huge negative height", [](Bytes& b) { Put32(b, 22, 0x80000001u); }},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, so a refusal is due to that one change alone.
        Bytes bytes = good;
        c.spoil(bytes);
        EXPECT_EQ(Decode(bytes), nullptr) << c.name;
    }
    EXPECT_EQ(DecodeBitmapImage(nullptr, 100), nullptr);

    // A 1-bit image with too many colours for its depth.
    Bytes mono = BuildImage(8, 2, 1, false, false);
    // Without a file header the colour count is at 32. One bit can address only 2 colours, so 3 is
    // refused.
    Put32(mono, 32, 3);
    EXPECT_EQ(Decode(mono), nullptr);
}

TEST(BitmapImage, EveryTruncationIsRefused) {
    // Compared again at the end, to show that no refused image leaves a bitmap behind.
    const ObjectCounts start = LiveObjects();
    for (bool bFileHeader : {false, true}) {
        const Bytes good = BuildImage(6, 3, 4, false, bFileHeader);
        // Runs over every length short of the full one. The longest cut loses just one padding
        // byte, since 6 pixels at 4 bits use 3 of the row's 4 bytes, and even that is refused.
        for (size_t n = 0; n < good.size(); ++n) {
            Bytes cut(good.begin(), good.begin() + n);
            ASSERT_EQ(Decode(cut), nullptr) << n << " of " << good.size();
        }
    }
    EXPECT_EQ(LiveObjects(), start);
}

}  // namespace
}  // namespace plat
