// Where everything on the two screens lands: every button's window, the
// frame's bands, the title strip, the intro panel with its shadow and logo.

#include <gtest/gtest.h>

#include "core/app_globals.h"
#include "platform/drawing/load_bitmap.h"
#include "screen/buttons.h"
#include "screen/frame.h"
#include "screen/intro_screen.h"
#include "screen/offscreen_buffer.h"
#include "screen_fixture.h"

using namespace plat;

namespace {

struct ButtonPlace {
    int nId;
    Rect rc;
};

Rect At(int x, int y, int w, int h) { return Rect::FromSize(x, y, w, h); }

// Written out from the screen layout, not from the program's tables.
const ButtonPlace kPlaces[] = {
    {1001, At(12, 12, 96, 45)},   {1002, At(318, 12, 79, 45)},  {1003, At(403, 12, 79, 45)},
    {1004, At(692, 12, 96, 45)},  {1005, At(267, 543, 53, 45)}, {1006, At(480, 543, 53, 45)},
    {2000, At(114, 12, 45, 45)},  {2001, At(165, 12, 45, 45)},  {2002, At(216, 12, 45, 45)},
    {2003, At(267, 12, 45, 45)},  {2004, At(488, 12, 45, 45)},  {2005, At(539, 12, 45, 45)},
    {2006, At(590, 12, 45, 45)},  {2007, At(641, 12, 45, 45)},  {2008, At(12, 84, 45, 45)},
    {2009, At(12, 135, 45, 45)},  {2010, At(12, 186, 45, 45)},  {2011, At(12, 237, 45, 45)},
    {2012, At(12, 288, 45, 45)},  {2013, At(12, 339, 45, 45)},  {2014, At(12, 390, 45, 45)},
    {2015, At(12, 441, 45, 45)},  {2016, At(12, 492, 45, 45)},  {2017, At(12, 543, 45, 45)},
    {2018, At(62, 543, 45, 45)},  {2019, At(114, 543, 45, 45)}, {2020, At(165, 543, 45, 45)},
    {2021, At(216, 543, 45, 45)}, {2022, At(539, 543, 45, 45)}, {2023, At(590, 543, 45, 45)},
    {2024, At(641, 543, 45, 45)}, {2025, At(692, 543, 45, 45)}, {2026, At(743, 543, 45, 45)},
    {2027, At(743, 492, 45, 45)}, {2028, At(743, 441, 45, 45)}, {2029, At(743, 390, 45, 45)},
    {2030, At(743, 339, 45, 45)}, {2031, At(743, 288, 45, 45)}, {2032, At(743, 237, 45, 45)},
    {2033, At(743, 186, 45, 45)}, {2034, At(743, 135, 45, 45)}, {2035, At(743, 84, 45, 45)},
};

class Layout : public ScreenFixture {};

// ASSERT_NE leaves only this helper when the button is missing; the calling test goes on with its
// next check.
void ExpectButton(Window* hWnd, int nId, const Rect& rc) {
    ASSERT_NE(hWnd, nullptr) << "button " << nId;
    Rect rcWindow;
    GetWindowRect(hWnd, &rcWindow);
    EXPECT_EQ(rcWindow, rc) << "button " << nId;
    EXPECT_EQ(GetDlgCtrlID(hWnd), nId);
    EXPECT_EQ(GetParent(hWnd), hWndMain);
    // Compared as a whole, so an extra or missing style bit fails too.
    EXPECT_EQ(GetWindowStyle(hWnd), 0x5000000Bu) << "button " << nId;
    EXPECT_EQ(GetWindowText(hWnd), "");
}

TEST_F(Layout, EveryButtonStandsAtItsPlaceAndShowsItsImage) {
    ShowIntro();
    ExpectButton(GetDlgItem(hWndMain, ID_OK), ID_OK, At(344, 420, 96, 46));
    Bitmap* hbmOk = LoadBitmap(hInst, "OKButtonUp");
    EXPECT_TRUE(FrameShows(344, 420, 96, 46, Pixels(hbmOk), 0, 0));
    DeleteObject(hbmOk);
    DestroyOkButton();
    EXPECT_EQ(aOkButton.hWnd, nullptr);
    EXPECT_EQ(GetDlgItem(hWndMain, ID_OK), nullptr);
    DestroyOkButton();  // a second call finds nothing to destroy

    ShowColoring();
    for (const ButtonPlace& place : kPlaces) {
        ExpectButton(GetDlgItem(hWndMain, place.nId), place.nId, place.rc);
        const Rect& r = place.rc;
        // The ids rise from commands (1001-1006) to banks (2000-2007) to colours (2008-2035), so
        // two upper bounds are enough to tell the groups apart.
        if (place.nId <= ID_DOWN) {
            EXPECT_TRUE(FrameShows(r.left, r.top, r.Width(), r.Height(), Pixels(ahbmCommandUp[place.nId - ID_QUIT]), 0, 0));
        } else if (place.nId <= ID_BANK_LAST) {
            // Bank 2001 is current at the start, so its selected look from row 45 is expected.
            int nRow = place.nId == 2001 ? 45 : 0;
            EXPECT_TRUE(FrameShows(r.left, r.top, 45, 45, Pixels(ahbmBank[place.nId - ID_BANK_FIRST]), 0, nRow))
                << "bank " << place.nId;
        } else {
            int nRow = place.nId == 2008 ? 45 : 0;
            // The starting bank is the second one, so its images begin at index 28: button 2008
            // shows ahbmColor[28] and 2035 shows ahbmColor[55].
            EXPECT_TRUE(FrameShows(r.left, r.top, 45, 45, Pixels(ahbmColor[28 + place.nId - ID_COLOR_FIRST]), 0, nRow))
                << "colour " << place.nId;
        }
    }
}

TEST_F(Layout, ControlsLoadEveryImageOnceInTheirSizes) {
    long nBefore = BitmapDecodeCount();
    ShowColoring();
    // 6 released and 6 pressed command images, 8 banks and 224 colours make 244; loading one twice
    // would raise the count.
    EXPECT_EQ(BitmapDecodeCount() - nBefore, 244);
    BitmapInfo bm;
    // Relies on kPlaces starting with the six command buttons in the order of the image arrays.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(GetObject(ahbmCommandUp[i], &bm));
        EXPECT_EQ(bm.bmWidth, kPlaces[i].rc.Width());
        EXPECT_EQ(bm.bmHeight, 45);
        ASSERT_TRUE(GetObject(ahbmCommandDown[i], &bm));
        EXPECT_EQ(bm.bmWidth, kPlaces[i].rc.Width());
    }
    for (Bitmap* hbm : ahbmBank) {
        ASSERT_TRUE(GetObject(hbm, &bm));
        // The images are one column wider than the 45 pixel buttons, and hold two looks of 45 rows
        // one above the other.
        EXPECT_EQ(bm.bmWidth, 46);
        EXPECT_EQ(bm.bmHeight, 90);
    }
    for (Bitmap* hbm : ahbmColor) {
        ASSERT_TRUE(GetObject(hbm, &bm));
        EXPECT_EQ(bm.bmWidth, 46);
        EXPECT_EQ(bm.bmHeight, 90);
    }
}

// The title strip is the only thing DrawTitle touches, for the first, a
// middle and the last row.
TEST_F(Layout, TitleRowFillsExactlyTheStrip) {
    // The same colour as the fill below, so a pixel outside the strip that DrawTitle changes shows
    // up.
    const Pixel kUntouched = MakePixel(1, 2, 3);
    const Surface& titles = Pixels(hbmTitles);
    for (int nRow : {0, 17, 50}) {
        // A new buffer for each row, so nothing from the previous row can hide a strip that was
        // not drawn.
        OFFSCREEN_BUFFER buffer(nullptr, 800, 600);
        FillRect(buffer.hdc, Rect{0, 0, 800, 600}, Rgb(1, 2, 3));
        DrawTitle(buffer.hdc, nRow);
        const Surface& drawn = Pixels(buffer.hbm);
        int nTouched = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                bool bInStrip = x >= 330 && x <= 469 && y >= 561 && y <= 570;
                // Title rows are 10 pixels high in the source: for row 17 the strip's top left
                // pixel comes from (0, 170).
                Pixel expected = bInStrip ? titles.At(x - 330, 10 * nRow + y - 561) : kUntouched;
                if (drawn.At(x, y) != expected) ADD_FAILURE() << "row " << nRow << " pixel " << x << "," << y;
                nTouched += bInStrip;
            }
        // 140 columns by 10 rows. This counts the strip as the test defines it, guarding the
        // bounds above.
        EXPECT_EQ(nTouched, 1400);
    }
}

TEST_F(Layout, BordersFrameThePictureAreaFromTheirTwoSources) {
    ShowColoring();
    // The top bands come from the same position in the top-bottom image, and the bottom bands from
    // 460 rows higher, 588 - 460 = 128. In the left-right image row 0 is screen row 70, and the
    // right bands come from 660 columns further left, 730 - 660 = 70.
    const Surface& tb = Pixels(hbmTopBottomBorder);
    const Surface& lr = Pixels(hbmLeftRightBorder);
    EXPECT_TRUE(FrameShows(0, 0, 800, 12, tb, 0, 0)) << "top band above the buttons";
    EXPECT_TRUE(FrameShows(108, 57, 584, 13, tb, 108, 57)) << "top band below the buttons";
    EXPECT_TRUE(FrameShows(0, 588, 800, 12, tb, 0, 128)) << "bottom band below the buttons";
    EXPECT_TRUE(FrameShows(320, 530, 160, 13, tb, 320, 70)) << "bottom band above the plate";
    EXPECT_TRUE(FrameShows(0, 70, 12, 460, lr, 0, 0)) << "left band";
    EXPECT_TRUE(FrameShows(57, 70, 13, 460, lr, 57, 0)) << "left band inside the buttons";
    EXPECT_TRUE(FrameShows(730, 70, 13, 460, lr, 70, 0)) << "right band";
    EXPECT_TRUE(FrameShows(788, 70, 12, 460, lr, 128, 0)) << "right band's outer edge";
    EXPECT_TRUE(FrameShows(330, 561, 140, 10, Pixels(hbmTitles), 0, 0)) << "title row 0 on the plate";
}

// The background is tiled in 8 x 8 cells: each is a dot tile, a shadow tile
// or covered by the panel, whose logo and caption sit at their corners.
TEST_F(Layout, IntroPanelCastsAShadowWhoseStripsMeetWithoutOverlap) {
    OFFSCREEN_BUFFER buffer(nullptr, 800, 600);
    DrawIntroScreen(buffer.hdc);
    const Surface& drawn = Pixels(buffer.hbm);
    const Surface& dot = Pixels(hbmDotPattern);
    const Surface& shadow = Pixels(hbmDotPatternShadow);
    // With equal tiles a missing shadow could pass unnoticed.
    ASSERT_NE(dot.At(0, 0), shadow.At(0, 0)) << "the test needs the two tiles to differ";

    int nShadowTiles = 0;
    for (int y = 0; y < 600; y += 8)
        for (int x = 0; x < 800; x += 8) {
            // The panel covers 360 x 360 pixels from (216, 120), which is 45 x 45 whole cells; its
            // contents are checked further down.
            bool bPanel = x >= 216 && x < 576 && y >= 120 && y < 480;
            if (bPanel) continue;
            // The shadow is offset one cell to the right and down from the panel. The right strip
            // has (480 - 128) / 8 + 1 = 45 cells and takes the corner at (576, 480); the bottom
            // strip stops at 568 and has 44, which gives the 89 expected below.
            bool bRightStrip = x == 576 && y >= 128 && y <= 480;
            bool bBottomStrip = y == 480 && x >= 224 && x <= 568;
            const Surface& tile = (bRightStrip || bBottomStrip) ? shadow : dot;
            nShadowTiles += bRightStrip || bBottomStrip;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                    if (drawn.At(x + i, y + j) != tile.At(i, j)) {
                        ADD_FAILURE() << "cell " << x << "," << y << " pixel " << i << "," << j;
                        // Ends both loops, so a wrong cell is reported once and not for up to 64
                        // pixels.
                        i = j = 8;
                    }
        }
    EXPECT_EQ(nShadowTiles, 89);

    Bitmap* hbmPanel = LoadBitmap(hInst, "IntroBackGrd");
    Bitmap* hbmLogo = LoadBitmap(hInst, "IntroScr");
    Bitmap* hbmCaption = LoadBitmap(hInst, "CaptionPlate");
    auto shows = [&](int x, int y, int w, int h, const Surface& src, int sx, int sy) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (drawn.At(x + i, y + j) != src.At(sx + i, sy + j)) return false;
        return true;
    };
    EXPECT_TRUE(shows(216, 120, 360, 14, Pixels(hbmPanel), 0, 0)) << "panel above the logo";
    // Source rows follow from the panel's top at 120: 409 - 120 = 289.
    EXPECT_TRUE(shows(216, 409, 360, 71, Pixels(hbmPanel), 0, 289)) << "panel below the caption";
    EXPECT_TRUE(shows(230, 134, 332, 212, Pixels(hbmLogo), 0, 0)) << "logo from (230, 134) to (561, 345)";
    EXPECT_TRUE(shows(235, 354, 320, 55, Pixels(hbmCaption), 0, 0)) << "caption from (235, 354) to (554, 408)";
    // The 19 columns between the panel's edge at 216 and the caption at 235, from the row after
    // the logo, 346, to the caption's last, 408.
    EXPECT_TRUE(shows(216, 346, 19, 63, Pixels(hbmPanel), 0, 226)) << "panel left of the caption";
    DeleteObject(hbmPanel);
    DeleteObject(hbmLogo);
    DeleteObject(hbmCaption);
}

}  // namespace
