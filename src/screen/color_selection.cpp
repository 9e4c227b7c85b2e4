// The colour selection: a bank button picks one of eight banks of 28 colours,
// a colour button one position within the bank; together they give the fill
// colour.

#include "audio/sound_effects.h"
#include "page/color_table.h"
#include "screen/buttons.h"

using namespace plat;

int nCurrentBank = 2001;
int nBankOffset = 28;
int nCurrentColorButton = 2008;

namespace {

constexpr int kColorsPerBank = 28;

void UpdateCurrentColor() { iCurColor = nBankOffset + (nCurrentColorButton - ID_COLOR_FIRST) + 1; }

// Pushing and releasing a button makes it draw itself at once, with whatever
// the selection now says.
void Redraw(const BUTTON_DEF& button) {
    SendMessage(button.hWnd, BM_SETSTATE, 1, 0);
    SendMessage(button.hWnd, BM_SETSTATE, 0, 0);
}

}  // namespace

int SelectBank(int nId) {
    const int nPrevious = nCurrentBank - ID_BANK_FIRST;
    PlayWave(WAVE_CLICK);
    nCurrentBank = nId;
    nBankOffset = kColorsPerBank * (nId - ID_BANK_FIRST);
    UpdateCurrentColor();
    Redraw(aBankButtons[nPrevious]);
    for (const BUTTON_DEF& button : aColorButtons) Redraw(button);
    return 0;
}

int SelectColor(int nId) {
    const int nPrevious = nCurrentColorButton - ID_COLOR_FIRST;
    PlayWave(WAVE_CLICK);
    nCurrentColorButton = nId;
    UpdateCurrentColor();
    Redraw(aColorButtons[nPrevious]);
    return 0;
}
