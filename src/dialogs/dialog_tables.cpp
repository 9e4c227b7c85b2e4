#include "dialogs/dialog_tables.h"

#include "platform/system/message_catalog.h"
#include "platform/window/messages.h"

namespace {

using plat::BS_OWNERDRAW;
using plat::BS_RADIOBUTTON;
using plat::SS_CENTER;
using plat::SS_ICON;
using plat::Translatable;
using plat::WS_POPUP;
using plat::WS_VISIBLE;

constexpr uint32_t kOwnerDrawn = WS_VISIBLE | BS_OWNERDRAW;
constexpr uint32_t kRadio = WS_VISIBLE | BS_RADIOBUTTON;
constexpr uint32_t kCentred = WS_VISIBLE | SS_CENTER;

constexpr DlgItem kEnd{};

}  // namespace

// The texts marked translatable are shown in the language in force; the
// template builder translates them. Names, the web address and the icon's
// resource name stay as they are.

// Bare pop-ups: no caption, no frame, no font of their own. The three small
// dialogs are 360 x 360 pixels, the size of their background picture; the
// closing screen fills the 800 x 600 screen.
const DlgHeader DlgHeaderTable[DIALOG_COUNT] = {
    {WS_POPUP, 0, 0, 0, 180, 180, u"", u"", u"", 0, u""},
    {WS_POPUP, 0, 0, 0, 180, 180, u"", u"", u"", 0, u""},
    {WS_POPUP, 0, 0, 0, 180, 180, u"", u"", u"", 0, u""},
    {WS_POPUP, 0, 0, 0, 400, 300, u"", u"", u"", 0, u""},
};

const DlgItem InfoItems[] = {
    {39, 124, 104, 23, plat::IDOK, kOwnerDrawn, u"BUTTON", Translatable(u"&Done"), 0, {}},
    {39, 35, 104, 23, IDC_ABOUT, kOwnerDrawn, u"BUTTON", Translatable(u"&About"), 0, {}},
    {39, 68, 104, 23, IDC_PRINTOPT, kOwnerDrawn, u"BUTTON", Translatable(u"&Printing Options"), 0, {}},
    kEnd,
};

// The radio buttons have no text: their labels are in the background picture.
const DlgItem PrintOptItems[] = {
    {39, 53, 105, 12, IDC_PRINT_DEFAULT, kRadio, u"BUTTON", u"", 0, {}},
    {39, 70, 105, 12, IDC_PRINT_ALT1, kRadio, u"BUTTON", u"", 0, {}},
    {39, 87, 105, 12, IDC_PRINT_ALT2, kRadio, u"BUTTON", u"", 0, {}},
    {64, 150, 48, 23, plat::IDOK, kOwnerDrawn, u"BUTTON", Translatable(u"&OK"), 0, {}},
    kEnd,
};

const DlgItem AboutItems[] = {
    {82, 22, 16, 16, IDC_ABOUT_ICON, WS_VISIBLE | SS_ICON, u"STATIC", u"TintorelIcon", 0, {}},
    {0, 48, 180, 9, IDC_ABOUT_TITLE, kCentred, u"STATIC", u"Tintorel 5", 0, {}},
    {0, 58, 180, 9, IDC_ABOUT_VERSION, kCentred, u"STATIC", Translatable(u"Version 4.22"), 0, {}},
    {0, 80, 180, 9, IDC_ABOUT_NOTICE, kCentred, u"STATIC",
     Translatable(u"\u00A9 2026 Tintorel Studio \u00B7 free software, GNU GPL 3 or later"), 0, {}},
    {0, 89, 180, 9, IDC_ABOUT_ART, kCentred, u"STATIC", Translatable(u"Pictures drawn by the studio's artists"), 0, {}},
    {0, 97, 180, 9, IDC_ABOUT_MUSIC, kCentred, u"STATIC", Translatable(u"Music played by the studio band"), 0, {}},
    // TRANSLATORS: the studio's address, made up for children: a street and
    // a town named after crayons and paints, written as addresses are in
    // the language.
    {0, 111, 180, 9, IDC_ABOUT_ADDRESS, kCentred, u"STATIC", Translatable(u"12 Crayon Lane, Paintbox Town"), 0, {}},
    {0, 125, 180, 9, IDC_ABOUT_WEB, kCentred, u"STATIC", u"tintorel.example", 0, {}},
    {64, 150, 48, 23, plat::IDOK, kOwnerDrawn, u"BUTTON", Translatable(u"&OK"), 0, {}},
    kEnd,
};

const DlgItem ClosingItems[] = {
    {177, 272, 48, 23, plat::IDOK, kOwnerDrawn, u"BUTTON", Translatable(u"&OK"), 0, {}},
    kEnd,
};

const DlgItem* DlgItemTables[DIALOG_COUNT] = {};

void InitDialogTables() {
    DlgItemTables[DLG_INFO] = InfoItems;
    DlgItemTables[DLG_PRINTOPT] = PrintOptItems;
    DlgItemTables[DLG_ABOUT] = AboutItems;
    DlgItemTables[DLG_CLOSING] = ClosingItems;
}
