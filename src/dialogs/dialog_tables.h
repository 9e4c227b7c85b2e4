#pragma once
// The four dialogs as tables: one header per dialog and one item table per
// dialog, in table units of two screen pixels. The template builder turns
// them into dialog templates every time a dialog opens.

#include <cstdint>

#include "dialogs/dialog_runner.h"

// Control identifiers of the dialogs.
enum DIALOG_CONTROL_ID : int {
    IDC_ABOUT = 110,
    IDC_PRINTOPT = 111,
    IDC_PRINT_DEFAULT = 112,
    IDC_PRINT_ALT1 = 113,
    IDC_PRINT_ALT2 = 114,
    IDC_ABOUT_ICON = 2500,
    IDC_ABOUT_TITLE = 2501,
    IDC_ABOUT_VERSION = 2502,
    IDC_ABOUT_NOTICE = 2503,
    IDC_ABOUT_ART = 2506,
    IDC_ABOUT_MUSIC = 2507,
    IDC_ABOUT_WEB = 2509,
    IDC_ABOUT_ADDRESS = 2510,
};

inline constexpr int DIALOG_COUNT = 4;

struct DlgHeader {
    uint32_t style;
    uint8_t count;  // never read: the builder counts the items itself
    uint16_t x;
    uint16_t y;
    uint16_t cx;
    uint16_t cy;
    const char16_t* menu;
    const char16_t* className;
    const char16_t* title;
    uint16_t pointSize;  // with DS_SETFONT only
    const char16_t* faceName;
};

struct DlgItem {
    int32_t x;
    int32_t y;
    int32_t cx;
    int32_t cy;
    int32_t id;
    uint32_t style;  // without WS_CHILD, which the builder adds
    const char16_t* className;  // null ends a table
    const char16_t* text;
    uint8_t extraCount;
    uint8_t extraData[10];
};

extern const DlgHeader DlgHeaderTable[DIALOG_COUNT];
extern const DlgItem InfoItems[];
extern const DlgItem PrintOptItems[];
extern const DlgItem AboutItems[];
extern const DlgItem ClosingItems[];
extern const DlgItem* DlgItemTables[DIALOG_COUNT];
