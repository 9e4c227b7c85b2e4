// Whether two page files show the same picture, as the start script asks
// before it moves a page aside: a line drawing and the page the program
// saved from it untouched do; any pixel shown in another colour does not.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "page/canvas.h"
#include "page/page_file.h"
#include "page/same_picture.h"
#include "page_test_support.h"

using namespace page_test;

namespace {

bool Lines(int x, int y) { return (x / 9 + y / 13) % 5 != 0; }

// The line drawing loaded and saved again at once, as leaving a page that was
// only looked at saves it; then changed in the file as the case says.
struct CHANGE {
    const char* szWhat;
    std::function<void(std::vector<uint8_t>& saved)> change;
    bool bSame;
};

void PrintTo(const CHANGE& c, std::ostream* os) { *os << c.szWhat; }

constexpr size_t kColors = 54;
constexpr size_t kPixels = 1078;
// The file offset of pixel (x, y) of a saved page.
size_t PixelAt(int x, int y) { return kPixels + static_cast<size_t>(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x; }

class SamePictureTest : public PageFixture, public testing::WithParamInterface<CHANGE> {
protected:
    ScratchDir dir;
};

TEST_P(SamePictureTest, ComparesWhatThePagesShow) {
    WriteFile("original.tpg", OneBitPageFile(Lines));
    ASSERT_EQ(LoadPage("original.tpg"), 1);
    ASSERT_EQ(SavePage("looked-at.tpg"), 1);
    std::vector<uint8_t> saved = ReadFile("looked-at.tpg");
    ASSERT_EQ(saved.size(), 304678u);
    GetParam().change(saved);
    WriteFile("page.tpg", saved);
    EXPECT_EQ(SamePicture("page.tpg", "original.tpg"), GetParam().bSame ? 1 : 0);
    EXPECT_EQ(SamePicture("original.tpg", "page.tpg"), GetParam().bSame ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SamePictureTest,
    testing::Values(
        CHANGE{"OnlyLookedAt", [](std::vector<uint8_t>&) {}, true},
        CHANGE{"ClearedFlag", [](std::vector<uint8_t>& b) { b[6] = 1; }, true},
        CHANGE{"ColourOfAnIndexNotUsed", [](std::vector<uint8_t>& b) { b[kColors + 4 * 7 + 2] ^= 0xFF; }, true},
        CHANGE{"ReservedByteOfAColour", [](std::vector<uint8_t>& b) { b[kColors + 4 * 225 + 3] = 0x5A; }, true},
        // Index 3 given the background's colour, and one pixel of the
        // background drawn with it: the same picture.
        CHANGE{"SameColourThroughAnotherIndex",
               [](std::vector<uint8_t>& b) {
                   std::copy_n(&b[kColors + 4 * 225], 3, &b[kColors + 4 * 3]);
                   ASSERT_TRUE(Lines(10, 1));
                   b[PixelAt(10, 1)] = 3;
               },
               true},
        CHANGE{"OnePixelColoured", [](std::vector<uint8_t>& b) { b[PixelAt(PAGE_WIDTH - 1, 0)] = 40; }, false},
        CHANGE{"ColourOfTheBackgroundChanged", [](std::vector<uint8_t>& b) { b[kColors + 4 * 225] ^= 1; }, false},
        CHANGE{"CutShort", [](std::vector<uint8_t>& b) { b.pop_back(); }, false},
        CHANGE{"NotAPage", [](std::vector<uint8_t>& b) { b[0] = 'B'; }, false}),
    [](const testing::TestParamInfo<CHANGE>& info) { return std::string(info.param.szWhat); });

TEST_F(SamePictureTest, AMissingPageShowsNothing) {
    WriteFile("original.tpg", OneBitPageFile(Lines));
    EXPECT_EQ(SamePicture("original.tpg", "original.tpg"), 1);
    EXPECT_EQ(SamePicture("original.tpg", "missing.tpg"), 0);
    EXPECT_EQ(SamePicture("missing.tpg", "missing.tpg"), 0);
}

}  // namespace
