// The colour table: what every index is shown as once the main window exists,
// and the colour a fill starts with.

#include <gtest/gtest.h>

#include "page/canvas.h"
#include "page/color_table.h"
#include "page/default_colors.h"

namespace {

// Fills the table of bmiPage with marker values, runs InitColorTable and reads the result back
// through Entry, comparing it with the built-in colours and with fixed landmarks.
struct RGB {
    int r, g, b;
};

RGB Entry(int i) {
    const plat::DibColor& c = bmiPage.bmiColors[i];
    return {c.rgbRed, c.rgbGreen, c.rgbBlue};
}

TEST(ColorTable, CanvasTableHoldsTheBuiltInColoursThenBlackThenWhite) {
    // With 1, 2, 3 in each entry beforehand, one that InitColorTable skips shows up as a wrong
    // colour, and 0x5A reveals a write to the reserved byte.
    for (plat::DibColor& c : bmiPage.bmiColors) c = {1, 2, 3, 0x5A};
    EXPECT_EQ(InitColorTable(), 1);

    for (int i = 0; i < NUM_DEFAULT_COLORS; ++i) {
        ASSERT_EQ(Entry(i).r, DefaultColors[i].red) << i;
        ASSERT_EQ(Entry(i).g, DefaultColors[i].green) << i;
        ASSERT_EQ(Entry(i).b, DefaultColors[i].blue) << i;
        ASSERT_EQ(DefaultColors[i].zero, 0) << i;
    }
    for (int i = 226; i < 255; ++i) {
        // Channels cannot be negative, so a sum of 0 proves that all three are 0.
        ASSERT_EQ(Entry(i).r + Entry(i).g + Entry(i).b, 0) << i;
        ASSERT_EQ(MasterColors[i].red + MasterColors[i].green + MasterColors[i].blue, 0) << i;
    }
    EXPECT_EQ(Entry(255).r + Entry(255).g + Entry(255).b, 3 * 255);
    for (const plat::DibColor& c : bmiPage.bmiColors) ASSERT_EQ(c.rgbReserved, 0x5A) << "reserved bytes are left alone";

    // Landmarks of the built-in table.
    const struct {
        int i;
        RGB rgb;
    } aKnown[] = {
        {0, {0, 0, 0}},          {1, {25, 25, 25}},     {22, {186, 200, 228}}, {29, {32, 32, 34}},
        {56, {255, 255, 255}},   {61, {186, 200, 228}}, {85, {0, 0, 0}},       {140, {133, 136, 191}},
        {141, {0, 51, 102}},     {224, {255, 253, 208}}, {225, {239, 239, 239}},
    };
    // The loop over DefaultColors would still pass if that table itself were altered; these
    // literal values pin it down.
    for (const auto& k : aKnown) {
        EXPECT_EQ(Entry(k.i).r, k.rgb.r) << k.i;
        EXPECT_EQ(Entry(k.i).g, k.rgb.g) << k.i;
        EXPECT_EQ(Entry(k.i).b, k.rgb.b) << k.i;
    }
}

// With 28 positions to a bank and colours starting at index 1, bank 1, position 0 gives 29.
TEST(ColorTable, FillColourStartsAtBank1Position0) { EXPECT_EQ(iCurColor, 28 * 1 + 0 + 1); }

}  // namespace
