#pragma once
// Printing the page, and the print method kept in "printer.dta".

#include "platform/window.h"

enum PRINT_MODE : int { PRINT_DEFAULT = 0, PRINT_ALTERNATE1 = 1, PRINT_ALTERNATE2 = 2 };

extern int nPrintMode;

// 0 when the job ran to its end, 1 when it was cancelled or failed to start.
int PrintPage(plat::Instance* hInstance, plat::Window* hWndMain);
void LoadPrintMode();
void SavePrintMode();
