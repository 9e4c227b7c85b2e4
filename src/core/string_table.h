#pragma once
// Texts of the program's string table.

enum STRING_ID : unsigned {
    IDS_STARTUP_CAPTION = 1,
    IDS_NO_TIMER = 2,
    IDS_PROGRAM_NAME = 5,
    IDS_NOT_A_PAGE = 7,
    IDS_FILE_MISSING = 8,
    IDS_ALL_PAGES_BAD = 9,
};

extern char aszText[2][512];

// Loads text id into slot 0 (a message) or 1 (its caption), in the language in
// force, and returns it.
char* LoadText(unsigned nId, int nSlot);
