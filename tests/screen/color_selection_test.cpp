// Choosing colours: bank and colour buttons give the fill colour, a bank
// change keeps the position, the selected looks, and the click sound.

#include <gtest/gtest.h>

#include <vector>

#include "audio/sound_effects.h"
#include "core/app_globals.h"
#include "page/color_table.h"
#include "platform/drawing/load_bitmap.h"
#include "screen/buttons.h"
#include "screen_fixture.h"

using namespace plat;

// The sound effects stand in for the wave player here: every request is
// recorded instead of played.
static std::vector<int> gWaves;
// Replaces the real player at link time, so a sound the program asks for ends up in gWaves as its
// id, in the order of the requests.
void PlayWave(int id) { gWaves.push_back(id); }

namespace {

Point Centre(const BUTTON_DEF& button) { return {button.x + button.nWidth / 2, button.y + button.nHeight / 2}; }

class ColorSelection : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // gWaves is file-wide and keeps the previous test's requests, so it is emptied here. Doing
        // so before ShowColoring means that a sound made while the screen is built would be
        // counted as well.
        gWaves.clear();
        ShowColoring();
    }
    void Click(const BUTTON_DEF& button) {
        display_->Click(Centre(button));
        Drain();
    }
    // Moves the mouse off the buttons: the main window takes the focus back.
    void MoveAway() {
        // A point in the picture area, clear of the buttons, which stand along the edges of the
        // 800 x 600 screen.
        display_->MoveTo({400, 300});
        Drain();
    }
    // The colour button at position j shows colour image nIndex (1-224) in
    // its released or selected look.
    ::testing::AssertionResult ColorShows(int j, int nIndex, bool bSelected) {
        // nIndex counts from 1 but ahbmColor from 0, so colour 29 is ahbmColor[28]. The image
        // stacks two looks of 45 rows, the released one from row 0 and the selected one from row
        // 45, and bSelected picks the source row.
        const BUTTON_DEF& b = aColorButtons[j];
        return FrameShows(b.x, b.y, 45, 45, Pixels(ahbmColor[nIndex - 1]), 0, bSelected ? 45 : 0);
    }
    ::testing::AssertionResult BankShows(int b, bool bSelected) {
        const BUTTON_DEF& button = aBankButtons[b];
        return FrameShows(button.x, button.y, 45, 45, Pixels(ahbmBank[b]), 0, bSelected ? 45 : 0);
    }
};

TEST_F(ColorSelection, StartsOnTheSecondBanksFirstColour) {
    EXPECT_EQ(nCurrentBank, 2001);
    // Bank 2001 is one past 2000, so its colours start after 28 others; position 0 then gives 28 +
    // 0 + 1 = 29.
    EXPECT_EQ(nBankOffset, 28);
    EXPECT_EQ(nCurrentColorButton, 2008);
    EXPECT_EQ(iCurColor, 29);
    EXPECT_TRUE(BankShows(1, true));
    EXPECT_TRUE(ColorShows(0, 29, true));
    for (int b : {0, 2, 7}) EXPECT_TRUE(BankShows(b, false)) << b;
    for (int j = 1; j < 28; ++j) EXPECT_TRUE(ColorShows(j, 29 + j, false)) << j;
}

TEST_F(ColorSelection, BankAndPositionGiveTheColourIndex) {
    struct Case {
        int nBank, nColor, iColor;
    };
    // The colour is 28 * (bank - 2000) + (button - 2008) + 1. The first and fourth cases are the
    // ends of the range, 1 and 224; the seventh gives 28 * 4 + 13 + 1 = 126.
    const Case kCases[] = {{2000, 2008, 1},  {2001, 2008, 29},  {2003, 2008, 85},  {2007, 2035, 224},
                           {2000, 2035, 28}, {2007, 2008, 197}, {2004, 2021, 126}, {2002, 2030, 79}};
    // The cases run on from one another without a reset, so a bank click starts from the position
    // the case before left. The colour click then sets the position within the new bank.
    for (const Case& c : kCases) {
        Click(aBankButtons[c.nBank - 2000]);
        Click(aColorButtons[c.nColor - 2008]);
        EXPECT_EQ(iCurColor, c.iColor) << c.nBank << " " << c.nColor;
        EXPECT_EQ(nCurrentBank, c.nBank);
        EXPECT_EQ(nBankOffset, 28 * (c.nBank - 2000));
        EXPECT_EQ(nCurrentColorButton, c.nColor);
    }
}

TEST_F(ColorSelection, ABankChangeKeepsThePositionAndRedrawsEveryColourButton) {
    Click(aColorButtons[5]);
    MoveAway();
    Click(aBankButtons[6]);
    // Takes the focus off bank button 6, so that the selected looks checked below come from the
    // current bank and position and not from the focus.
    MoveAway();
    EXPECT_EQ(nCurrentColorButton, 2013);
    EXPECT_EQ(iCurColor, 28 * 6 + 5 + 1);
    for (int j = 0; j < 28; ++j) EXPECT_TRUE(ColorShows(j, 28 * 6 + j + 1, j == 5)) << "position " << j;
    EXPECT_TRUE(BankShows(6, true));
    EXPECT_TRUE(BankShows(1, false)) << "the previous bank is shown released";
}

// The 29 buttons a bank change redraws reach the screen together, in the one
// frame presented when the program next looks for messages.
TEST_F(ColorSelection, ABankChangeShowsAllItsButtonsInOnePresent) {
    const BUTTON_DEF& bank = aBankButtons[5];
    // The press is handled before the observer is set, because the focus it gives already redraws
    // the bank button. What is recorded is then the work of the release alone.
    display_->MouseDown(Centre(bank));
    Drain();
    std::vector<bool> aShown;
    // Notes for each present whether the whole change is visible. A present in the middle of the
    // redraw would add a false entry and a repeated one a second entry, so both fail against the
    // single true.
    display_->SetPresentObserver([&](const Surface&) {
        bool bAll = BankShows(5, true) && BankShows(1, false);
        for (int j = 0; j < 28; ++j) bAll = bAll && ColorShows(j, 28 * 5 + j + 1, j == 0);
        aShown.push_back(bAll);
    });
    display_->MouseUp(Centre(bank));
    Drain();
    // The observer holds aShown by reference, so it must go before that leaves scope.
    display_->SetPresentObserver(nullptr);
    EXPECT_EQ(aShown, std::vector<bool>{true}) << "one present, showing the new bank on every button";
}

TEST_F(ColorSelection, ABankChangeDrawsFromImagesInMemory) {
    long nDecodes = BitmapDecodeCount();
    Click(aBankButtons[4]);
    MoveAway();
    EXPECT_EQ(BitmapDecodeCount(), nDecodes);
    EXPECT_TRUE(ColorShows(27, 28 * 4 + 28, false)) << "the buttons did redraw";
}

TEST_F(ColorSelection, APressedButtonLooksSelectedWhileItHoldsTheFocus) {
    const BUTTON_DEF& b = aColorButtons[10];
    display_->MouseDown(Centre(b));
    Drain();
    EXPECT_TRUE(ColorShows(10, 28 + 11, true)) << "held down: focused";
    EXPECT_TRUE(ColorShows(0, 29, true)) << "still the current one";
    display_->MouseUp(Centre(b));
    Drain();
    EXPECT_TRUE(ColorShows(10, 28 + 11, true)) << "released, focused and now current";
    EXPECT_TRUE(ColorShows(0, 29, false)) << "the previous one is released";
    MoveAway();
    EXPECT_TRUE(ColorShows(10, 28 + 11, true)) << "current after the focus has gone";

    // A bank button that is not the current one looks selected only while focused.
    const BUTTON_DEF& bank = aBankButtons[3];
    display_->MouseDown(Centre(bank));
    Drain();
    EXPECT_TRUE(BankShows(3, true));
    // Bank button 3 starts at x 267, so the pointer is now at 367, over the command button that
    // begins at 318.
    display_->MoveTo({bank.x + 100, bank.y + 20});  // dragged off: no click, focus kept
    Drain();
    display_->MouseUp({bank.x + 100, bank.y + 20});
    Drain();
    EXPECT_TRUE(BankShows(3, true)) << "focused";
    EXPECT_EQ(nCurrentBank, 2001);
    MoveAway();
    EXPECT_TRUE(BankShows(3, false)) << "neither current nor focused";
}

TEST_F(ColorSelection, CommandButtonsShowTheirPressedImageOnlyWhilePushed) {
    // Each look is shown once the program looks for messages again.
    for (int i = 0; i < 6; ++i) {
        const BUTTON_DEF& b = aCommandButtons[i];
        // BM_SETSTATE sets the pushed state without a mouse click or a focus change, so the
        // pressed image is tested for that state alone.
        SendMessage(b.hWnd, BM_SETSTATE, 1, 0);
        Drain();
        EXPECT_TRUE(FrameShows(b.x, b.y, b.nWidth, b.nHeight, Pixels(ahbmCommandDown[i]), 0, 0)) << b.nId;
        SendMessage(b.hWnd, BM_SETSTATE, 0, 0);
        Drain();
        EXPECT_TRUE(FrameShows(b.x, b.y, b.nWidth, b.nHeight, Pixels(ahbmCommandUp[i]), 0, 0)) << b.nId;
    }
    const BUTTON_DEF& quit = aCommandButtons[0];
    display_->Click(Centre(quit));
    Drain();
    EXPECT_TRUE(FrameShows(quit.x, quit.y, 96, 45, Pixels(ahbmCommandUp[0]), 0, 0)) << "released though focused";
}

TEST_F(ColorSelection, OnlyBankAndColourButtonsClick) {
    for (const BUTTON_DEF& b : aCommandButtons) Click(b);
    EXPECT_TRUE(gWaves.empty());
    EXPECT_EQ(commands_.size(), 6u);

    for (const BUTTON_DEF& b : aBankButtons) Click(b);
    for (const BUTTON_DEF& b : aColorButtons) Click(b);
    // 8 bank and 28 colour buttons make 36 sounds, and with the 6 silent command buttons before
    // them 42 commands.
    EXPECT_EQ(gWaves, std::vector<int>(36, WAVE_CLICK));
    EXPECT_EQ(commands_.size(), 42u);
}

TEST_F(ColorSelection, ClickingTheCurrentButtonOnlyClicks) {
    Click(aBankButtons[1]);
    Click(aColorButtons[0]);
    MoveAway();
    EXPECT_EQ(gWaves, std::vector<int>(2, WAVE_CLICK));
    EXPECT_EQ(nCurrentBank, 2001);
    EXPECT_EQ(nCurrentColorButton, 2008);
    EXPECT_EQ(iCurColor, 29);
    EXPECT_TRUE(BankShows(1, true));
    EXPECT_TRUE(ColorShows(0, 29, true));
}

class IntroOk : public ScreenFixture {};

TEST_F(IntroOk, ShowsItsPressedImageWhileHeldAndMakesNoSound) {
    gWaves.clear();
    ShowIntro();
    Bitmap* hbmUp = LoadBitmap(hInst, "OKButtonUp");
    Bitmap* hbmDown = LoadBitmap(hInst, "OKButtonDown");
    // Read after the two reference images are loaded, or their decodes would satisfy the check
    // below.
    long nDecodes = BitmapDecodeCount();
    display_->MouseDown(Centre(aOkButton));
    Drain();
    EXPECT_TRUE(FrameShows(344, 420, 96, 46, Pixels(hbmDown), 0, 0));
    display_->MouseUp(Centre(aOkButton));
    Drain();
    EXPECT_TRUE(FrameShows(344, 420, 96, 46, Pixels(hbmUp), 0, 0));
    EXPECT_GT(BitmapDecodeCount(), nDecodes) << "its images are loaded at every draw";
    EXPECT_EQ(commands_, std::vector<int>{ID_OK});
    EXPECT_TRUE(gWaves.empty());
    DeleteObject(hbmUp);
    DeleteObject(hbmDown);
}

}  // namespace
