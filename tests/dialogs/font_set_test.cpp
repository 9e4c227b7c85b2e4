// The dialogs' two font sets: their sizes, their faces as fontconfig resolves
// them, and the heights they are asked for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/font_set.h"

namespace {

// The height table is indexed by point size, not by slot, so it must reach at least index 72. Each
// entry is minus four thirds of the size, rounded to nearest: 8 gives 10.67 and so -11, while 10
// gives 13.33 and so -13.
TEST(FontSets, HeightsAreFourThirdsOfThePointSizeRoundedAndNegative) {
    const struct {
        int points;
        int height;
    } cases[] = {{0, 0}, {1, -1}, {2, -3}, {8, -11}, {10, -13}, {11, -15}, {12, -16},
                 {18, -24}, {24, -32}, {36, -48}, {72, -96}};
    for (const auto& c : cases) EXPECT_EQ(FontHeights[c.points], c.height) << c.points;
    EXPECT_EQ(std::vector<int>(FontSizes, FontSizes + FONT_SIZE_COUNT), (std::vector<int>{8, 10, 11, 12, 18, 24, 36}));
}

TEST(FontSets, ArialIsTheRegularAndArialBoldTheBoldFaceOfOneFamily) {
    for (int slot = 0; slot < FONT_SIZE_COUNT; ++slot) {
        // A null handle ends the test here, before the face names are looked up from the handles.
        ASSERT_NE(ArialFonts.Handle(slot), nullptr) << slot;
        ASSERT_NE(ArialBoldFonts.Handle(slot), nullptr) << slot;
    }
    std::string regular = plat::FontFileName(ArialFonts.Handle(FONT_10PT));
    std::string bold = plat::FontFileName(ArialBoldFonts.Handle(FONT_10PT));
    EXPECT_NE(regular, bold);
    EXPECT_NE(regular.find("LiberationSans-Regular"), std::string::npos) << regular;
    EXPECT_NE(bold.find("LiberationSans-Bold"), std::string::npos) << bold;
    // One past the last slot and one before the first must both give null.
    EXPECT_EQ(ArialFonts.Handle(FONT_SIZE_COUNT), nullptr);
    EXPECT_EQ(ArialFonts.Handle(-1), nullptr);
}

TEST(FontSets, LargerSlotsDrawTallerText) {
    plat::Dc* dc = plat::CreateCompatibleDC(nullptr);
    int previous = 0;
    for (int slot = 0; slot < FONT_SIZE_COUNT; ++slot) {
        plat::Font* old = plat::SelectObject(dc, ArialBoldFonts.Handle(slot));
        int height = plat::MeasureText(dc, "Hg").y;
        plat::SelectObject(dc, old);
        // The comparison is strict and starts from 0, so two neighbouring slots of equal height
        // fail, as does an empty first measurement.
        EXPECT_GT(height, previous) << slot;
        previous = height;
    }
    plat::DeleteDC(dc);
}

TEST(FontSets, AFontObjectReleasesItsFont) {
    plat::ObjectCounts before = plat::LiveObjects();
    {
        // The inner scope ends the font's life before the counts are compared again.
        FONT_OBJECT font(12, "arial");
        EXPECT_NE(font.Handle(), nullptr);
        EXPECT_NE(plat::LiveObjects(), before);
    }
    EXPECT_EQ(plat::LiveObjects(), before);
}

}  // namespace
