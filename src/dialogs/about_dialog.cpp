// The About box: the program's icon and a few centred lines over a wooden panel.

#include "dialogs/dialog_procedure.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_tables.h"
#include "dialogs/font_set.h"
#include "platform/window/dialog_manager.h"

using namespace plat;

namespace {

// Names a font by set and slot rather than by handle, so the constant table needs no font to exist
// yet; the handle is fetched when the dialog opens.
struct TEXT_FONT {
    int id;
    const FONT_SET* lpSet;
    int iSlot;
};

// The texts' fonts, in the order they are given.
const TEXT_FONT aAboutFonts[] = {
    {IDC_ABOUT_TITLE, &ArialBoldFonts, FONT_10PT}, {IDC_ABOUT_WEB, &ArialBoldFonts, FONT_12PT},
    {IDC_ABOUT_VERSION, &ArialFonts, FONT_8PT},    {IDC_ABOUT_NOTICE, &ArialFonts, FONT_8PT},
    {IDC_ABOUT_ART, &ArialFonts, FONT_10PT},       {IDC_ABOUT_MUSIC, &ArialFonts, FONT_10PT},
    {IDC_ABOUT_ADDRESS, &ArialFonts, FONT_8PT},
};

void GiveFonts(Window* hDlg) {
    for (const TEXT_FONT& f : aAboutFonts)
        SendDlgItemMessage(hDlg, f.id, WM_SETFONT, reinterpret_cast<WParam>(f.lpSet->Handle(f.iSlot)), 0);
}

const DIALOG_PICTURE aPictures[] = {{"IntroBackGrd", 0, 0}, {"AboutTextFrame", 18, 20}};
const DIALOG_BUTTON aButtons[] = {{IDOK, "OKButtonDown", "OKButtonUp"}};
const DIALOG_COMMAND aCommands[] = {{IDOK, nullptr, true}, {IDCANCEL, nullptr, true}};
// Its texts have fonts of their own rather than the bold one of the tables.
const DIALOG_TABLE kAbout = {-1, false, GiveFonts, aPictures, aButtons, aCommands};

}  // namespace

LResult AboutDlgProc(Window* hDlg, uint32_t message, WParam wParam, LParam lParam) {
    return TableDlgProc(kAbout, hDlg, message, wParam, lParam);
}
