#pragma once
// Printing the page, and the print method kept in "printer.dta".

#include "platform/drawing/drawing.h"
#include "platform/window/window.h"

enum PRINT_MODE : int { PRINT_DEFAULT = 0, PRINT_ALTERNATE1 = 1, PRINT_ALTERNATE2 = 2 };

extern int nPrintMode;

// 0 when the job ran to its end, 1 when it was cancelled or did not get
// through.
int PrintPage(plat::Instance* hInstance, plat::Window* hWndMain);
// The printer chosen in the print dialog, or null when it was cancelled.
plat::Dc* GetPrinterDC(plat::Window* hWndOwner);
// Keeps the windows going while the job is sent; always goes on.
int PrintAbortProc(plat::Dc* hDC, int nError);
void LoadPrintMode();
void SavePrintMode();
