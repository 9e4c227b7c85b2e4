// The six colouring pages: the page file layout, regions that never leak into
// each other, no specks, and the tool that makes pages from pictures.

#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/regions.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

void PrintTo(const PAGE_CASE& c, std::ostream* os) { *os << c.szFile; }

class PageTest : public testing::TestWithParam<PAGE_CASE> {
protected:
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
    EXPECT_GT(fitting, runs * 6 / 10);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageTest, testing::ValuesIn(kPages), [](const auto& info) {
    std::string name = info.param.szFile;
    return name.substr(0, name.find('.'));
});

// The page tool, run as a program.
class PageToolTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tintorel_page_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    int Run(const std::string& args, std::string* output = nullptr) {
        std::string log = dir_ + "/out.txt";
        int status = std::system((std::string(TINTOREL_PAGE_TOOL) + " " + args + " >'" + log + "' 2>&1").c_str());
        if (output) {
            std::vector<uint8_t> text = ReadFile(log);
            output->assign(text.begin(), text.end());
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A black ring on white, 200 x 100: the page gets three regions.
    std::string WriteRingPng() {
        std::string path = dir_ + "/ring.png";
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, 100, 50, 30, 0, 6.3);
        cairo_stroke(cr);
        cairo_arc(cr, 100, 50, 10, 0, 6.3);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return path;
    }

    std::string dir_;
};

TEST_F(PageToolTest, ConvertsAPngIntoAPage) {
    std::string png = WriteRingPng();
    ASSERT_EQ(Run("'" + png + "' '" + dir_ + "/ring.tpg'"), 0);
    tpage::LineMap lines;
    ASSERT_TRUE(tpage::DecodePage(ReadFile(dir_ + "/ring.tpg"), lines));
    std::vector<int> label;
    EXPECT_EQ(tpage::LabelRegions(lines, label), 3) << "outside, ring, centre";
    // Scaled to fit the page height: the picture's centre is the page's centre.
    EXPECT_NE(label[230 * 660 + 330], 0);
    EXPECT_NE(label[230 * 660 + 330], label[10 * 660 + 10]);
}

TEST_F(PageToolTest, ConvertsAnSvgIntoAPage) {
    std::string svg = dir_ + "/box.svg";
    std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='660' height='460'>"
                          "<rect x='100' y='100' width='200' height='200' fill='none' stroke='black' "
                          "stroke-width='3'/></svg>";
    ASSERT_EQ(Run("'" + svg + "' '" + dir_ + "/box.tpg'"), 0);
    tpage::LineMap lines;
    ASSERT_TRUE(tpage::DecodePage(ReadFile(dir_ + "/box.tpg"), lines));
    EXPECT_TRUE(lines[100 * 660 + 200]);
    EXPECT_FALSE(lines[200 * 660 + 200]);
    std::vector<int> label;
    EXPECT_EQ(tpage::LabelRegions(lines, label), 2);
}

TEST_F(PageToolTest, RefusesToReplaceAPageUnlessForced) {
    std::string png = WriteRingPng();
    std::string page = dir_ + "/page.tpg";
    std::ofstream(page) << "keep me";
    std::string output;
    EXPECT_EQ(Run("'" + png + "' '" + page + "'", &output), 1);
    EXPECT_NE(output.find("already exists"), std::string::npos) << output;
    std::vector<uint8_t> kept = ReadFile(page);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
    EXPECT_EQ(Run("--force '" + png + "' '" + page + "'"), 0);
    EXPECT_EQ(ReadFile(page).size(), 62u + 84u * 460u);
}

TEST_F(PageToolTest, ReportsAPictureItCannotRead) {
    std::string garbage = dir_ + "/garbage.png";
    std::ofstream(garbage) << "this is not a picture";
    std::string output;
    EXPECT_EQ(Run("'" + garbage + "' '" + dir_ + "/x.tpg'", &output), 1);
    EXPECT_NE(output.find("cannot read the picture"), std::string::npos) << output;
    EXPECT_NE(access((dir_ + "/x.tpg").c_str(), F_OK), 0) << "no page is left behind";

    std::string badSvg = dir_ + "/bad.svg";
    std::ofstream(badSvg) << "<svg><unclosed";
    EXPECT_EQ(Run("'" + badSvg + "' '" + dir_ + "/y.tpg'", &output), 1);
    EXPECT_NE(output.find("cannot read the picture"), std::string::npos) << output;
    EXPECT_EQ(Run("'" + dir_ + "/missing.png' '" + dir_ + "/z.tpg'", &output), 1);
    EXPECT_EQ(Run("", &output), 2);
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
    EXPECT_EQ(page[off + 82] & 0xEF, 0xEF);
    EXPECT_EQ(page[off + 83], 0xFF) << "spare bits are paper";
    // The top row comes last; its first pixel is the most significant bit.
    EXPECT_EQ(page[off + 459 * 84] & 0x80, 0);
    tpage::LineMap back;
    ASSERT_TRUE(tpage::DecodePage(page, back));
    EXPECT_EQ(back, lines);
}

}  // namespace
