/*
 * Builds the master palette and copies it into the canvas's colour table; LoadPage uses the same
 * palette for one-bit pages.
 */
#include "page/color_table.h"

#include "page/canvas.h"
#include "page/default_colors.h"

MASTER_COLOR MasterColors[256];
int iCurColor = 29;

int InitColorTable() {
    for (int i = 0; i < NUM_DEFAULT_COLORS; ++i)
        MasterColors[i] = {DefaultColors[i].red, DefaultColors[i].green, DefaultColors[i].blue};
    // Indices 226 to 254 have no built-in colour and become black.
    for (int i = NUM_DEFAULT_COLORS; i < 255; ++i) MasterColors[i] = {0, 0, 0};
    MasterColors[255] = {255, 255, 255};
    // The reserved byte of each entry is left as it is.
    for (int i = 0; i < 256; ++i) {
        plat::DibColor& entry = bmiPage.bmiColors[i];
        entry.rgbBlue = MasterColors[i].blue;
        entry.rgbGreen = MasterColors[i].green;
        entry.rgbRed = MasterColors[i].red;
    }
    return 1;
}
