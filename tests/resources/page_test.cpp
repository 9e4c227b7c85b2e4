// The six colouring pages: the page file layout, regions that never leak into
// each other, no specks; and the page maker's own page writing and region
// labelling. The page maker run on pictures is in page_maker_test.cpp.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/regions.h"

namespace {

// The fixture reads a page, decodes it to a bitmap of line pixels and labels the paper areas; the
// parameterised tests then examine the raw bytes, the bitmap or the labels. Label 0 marks a line
// pixel, and labels from 1 up to the count are regions. The last two tests need no page file: they
// give bitmaps built in memory to the encoder, the speck filler and the labeller.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lowest byte first: 94 02 00 00 gives 0x294, or 660. The caller must make sure that at + 3 is
// inside v. The top byte is widened first because 0x80 or more shifted by 24 doesn't fit a signed
// int.
uint32_t Le32(const std::vector<uint8_t>& v, size_t at) {
    return v[at] | (v[at + 1] << 8) | (v[at + 2] << 16) | (static_cast<uint32_t>(v[at + 3]) << 24);
}

struct POINT_NAME {
    int x;
    int y;
    const char* szWhat;
};

struct PAGE_CASE {
    const char* szFile;
    std::vector<POINT_NAME> regions;  // one point in each region that must stay apart
};

// Points are in page pixels, with y counted down from the top. Each must lie on paper, in a region
// that no other point of its page uses.
const PAGE_CASE kPages[] = {
    {"kite.tpg",
     {{600, 300, "sky"}, {78, 76, "sun"}, {300, 100, "kite top left"}, {360, 100, "kite top right"},
      {300, 180, "kite bottom left"}, {360, 180, "kite bottom right"}, {480, 80, "cloud"}, {200, 180, "small cloud"},
      {200, 340, "far hill"}, {200, 420, "near hill"}, {96, 392, "flower"}}},
    {"duck.tpg",
     {{330, 20, "sky"}, {560, 50, "sun"}, {500, 90, "cloud"}, {100, 95, "small cloud"}, {150, 240, "far bank"},
      {330, 420, "pond"}, {380, 200, "duck"}, {350, 300, "wing"}, {404, 172, "eye"}, {470, 176, "upper beak"},
      {470, 192, "lower beak"}, {510, 375, "lily pad"}, {45, 250, "reed"}, {35, 150, "reed head"}}},
    {"egg.tpg",
     {{600, 250, "sky"}, {80, 70, "sun"}, {330, 70, "egg top"}, {330, 95, "dot"}, {330, 170, "zigzag band"},
      {290, 240, "middle band"}, {250, 245, "spot"}, {330, 320, "lower band"}, {330, 370, "egg bottom"},
      {110, 390, "flower"}, {550, 210, "butterfly"}, {520, 60, "cloud"}}},
    {"owl.tpg",
     {{200, 200, "night sky"}, {510, 100, "moon"}, {190, 52, "star"}, {40, 200, "tree"}, {300, 380, "below"},
      {200, 330, "branch"}, {330, 100, "owl head"}, {294, 120, "eye ring"}, {294, 150, "eye"}, {330, 178, "beak"},
      {245, 230, "wing"}, {330, 240, "belly"}, {330, 450, "bushes"}}},
    {"octopus.tpg",
     {{330, 20, "sea"}, {335, 160, "head"}, {300, 150, "eye"}, {335, 95, "spot"}, {135, 95, "fish"},
      {525, 110, "other fish"}, {40, 440, "seaweed"}, {200, 420, "sand"}, {270, 300, "tentacle"},
      {400, 300, "other tentacle"}}},
    {"tulip.tpg",
     {{330, 20, "sky"}, {590, 70, "sun"}, {100, 80, "cloud"}, {176, 160, "left tulip"}, {356, 120, "middle tulip"},
      {536, 160, "right tulip"}, {26, 300, "picket"}, {50, 275, "rail"}, {100, 420, "grass"},
      {262, 56, "butterfly"}}},
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would print
// as raw bytes.
void PrintTo(const PAGE_CASE& c, std::ostream* os) { *os << c.szFile; }

class PageTest : public testing::TestWithParam<PAGE_CASE> {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can index lines_ and
    // label_ without checking that decoding worked.
    void SetUp() override {
        file_ = ReadFile(std::string(TINTOREL_DATA_DIR) + "/" + GetParam().szFile);
        ASSERT_FALSE(file_.empty()) << GetParam().szFile;
        ASSERT_TRUE(tpage::DecodePage(file_, lines_));
        count_ = tpage::LabelRegions(lines_, label_);
    }
    int LabelAt(int x, int y) const { return label_[y * tpage::kWidth + x]; }

    std::vector<uint8_t> file_;
    tpage::LineMap lines_;
    std::vector<int> label_;
    int count_ = 0;
};

TEST_P(PageTest, IsAOneBitPageFile) {
    ASSERT_GE(file_.size(), 62u);
    EXPECT_EQ(file_[0], 'T');
    EXPECT_EQ(file_[1], 'P');
    EXPECT_EQ(Le32(file_, 2), file_.size());
    EXPECT_EQ(file_[6] | (file_[7] << 8), 0) << "page-clear flag";
    EXPECT_EQ(Le32(file_, 14), 40u);
    EXPECT_EQ(Le32(file_, 18), 660u);
    EXPECT_EQ(Le32(file_, 22), 460u);
    EXPECT_EQ(file_[28], 1);
    EXPECT_EQ(Le32(file_, 30), 0u);
    uint32_t offBits = Le32(file_, 10);
    // At one bit per pixel a row of 660 takes 82.5 bytes, padded to a multiple of four: 84.
    // Nothing may follow the last row.
    EXPECT_EQ(file_.size() - offBits, 84u * 460u);
}

TEST_P(PageTest, IntendedRegionsAreSeparate) {
    std::set<int> seen;
    for (const POINT_NAME& p : GetParam().regions) {
        int l = LabelAt(p.x, p.y);
        ASSERT_NE(l, 0) << p.szWhat << " point lies on a line";
        EXPECT_TRUE(seen.insert(l).second) << p.szWhat << " leaks into another region";
    }
}

TEST_P(PageTest, HasNoSpecksAndEveryRegionIsBigEnoughToClick) {
    // One slot more than there are regions: slot 0 collects the line pixels and is left out of the
    // size check.
    std::vector<int> size(count_ + 1, 0);
    for (int l : label_) ++size[l];
    for (int l = 1; l <= count_; ++l) EXPECT_GE(size[l], 100) << "region " << l << " of " << size[l] << " pixels";
    EXPECT_GE(count_, 10) << "a colouring page has more to colour than this";
}

TEST_P(PageTest, LinesAreAboutThreePixelsWide) {
    // Along each row, runs of line pixels: most of them two to five pixels.
    int runs = 0, fitting = 0;
    for (int y = 0; y < tpage::kHeight; y += 7) {
        int run = 0;
        // x runs one past the right edge, where line is forced to false, so a run touching the
        // edge is still closed and counted. The width test comes first to keep lines_ from being
        // read there.
        for (int x = 0; x <= tpage::kWidth; ++x) {
            bool line = x < tpage::kWidth && lines_[y * tpage::kWidth + x];
            if (line) {
                ++run;
            } else if (run) {
                ++runs;
                fitting += run >= 2 && run <= 5;
                run = 0;
            }
        }
    }
    ASSERT_GT(runs, 100);
    // A row that follows a horizontal stroke sees one long run, so not all runs can fit. Of 200
    // runs, at least 121 must.
    EXPECT_GT(fitting, runs * 6 / 10);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageTest, testing::ValuesIn(kPages), [](const auto& info) {
    std::string name = info.param.szFile;
    return name.substr(0, name.find('.'));
});

// The build's six pages stay byte for byte what they were when their drawings
// were last changed: golden/pages.sha256 holds their digests. A change to the
// page maker must leave them as they are; a changed drawing brings new digests
// (sha256sum *.tpg in build/data), looked at before they are taken.
TEST(SixPagesTest, StayByteForByteAsTheyWere) {
    const std::string check = std::string("cd '") + TINTOREL_DATA_DIR + "' && sha256sum --check --quiet '" +
                              TINTOREL_SOURCE_DIR + "/tests/resources/golden/pages.sha256'";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

TEST(PageConvertTest, FillSpecksClosesOnlySmallPaperAreas) {
    tpage::LineMap lines(660 * 460, 0);
    // A closed 4 x 4 box (2 x 2 paper inside) and a 20 x 20 box.
    auto box = [&](int x0, int y0, int size) {
        for (int i = 0; i < size; ++i) {
            lines[y0 * 660 + x0 + i] = lines[(y0 + size - 1) * 660 + x0 + i] = 1;
            lines[(y0 + i) * 660 + x0] = lines[(y0 + i) * 660 + x0 + size - 1] = 1;
        }
    };
    box(10, 10, 4);
    box(100, 100, 20);
    std::vector<int> label;
    // The three are the paper around the boxes and the inside of each box. Filling at 16 closes
    // the small box's 4 pixels and leaves the large one's 18 x 18 = 324 alone.
    EXPECT_EQ(tpage::LabelRegions(lines, label), 3);
    tpage::FillSpecks(lines, 16);
    EXPECT_EQ(tpage::LabelRegions(lines, label), 2);
    EXPECT_TRUE(lines[11 * 660 + 11]);
    EXPECT_FALSE(lines[110 * 660 + 110]);
}

TEST(PageConvertTest, EncodedBitsFollowThePageLayout) {
    tpage::LineMap lines(660 * 460, 0);
    lines[0] = 1;                // top-left pixel: a line
    lines[459 * 660 + 659] = 1;  // bottom-right pixel
    std::vector<uint8_t> page = tpage::EncodePage(lines);
    uint32_t off = Le32(page, 10);
    // The bottom row comes first; its last pixel, x 659, is the fourth bit of byte 82.
    EXPECT_EQ(page[off + 82] & 0x10, 0);
    // Paper is a set bit, a line a clear one. Byte 82 holds x 656 to 659 in its upper half and
    // padding below, so clearing only x 659 leaves 0xEF.
    EXPECT_EQ(page[off + 82] & 0xEF, 0xEF);
    EXPECT_EQ(page[off + 83], 0xFF) << "spare bits are paper";
    // The top row comes last; its first pixel is the most significant bit.
    EXPECT_EQ(page[off + 459 * 84] & 0x80, 0);
    tpage::LineMap back;
    ASSERT_TRUE(tpage::DecodePage(page, back));
    EXPECT_EQ(back, lines);
}

}  // namespace
