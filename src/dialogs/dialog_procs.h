#pragma once
// The procedures of the Info, About, Printing-options and closing dialogs.

#include "platform/window/window.h"

plat::LResult InfoDlgProc(plat::Window* hDlg, uint32_t message, plat::WParam wParam, plat::LParam lParam);
plat::LResult AboutDlgProc(plat::Window* hDlg, uint32_t message, plat::WParam wParam, plat::LParam lParam);
plat::LResult PrintOptDlgProc(plat::Window* hDlg, uint32_t message, plat::WParam wParam, plat::LParam lParam);
plat::LResult ClosingDlgProc(plat::Window* hDlg, uint32_t message, plat::WParam wParam, plat::LParam lParam);
