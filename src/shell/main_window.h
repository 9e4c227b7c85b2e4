#pragma once
// The main window's procedure: screen states, painting, keys, mouse and the
// dispatch of commands.

#include "platform/window/window.h"

enum PRIVATE_MESSAGE : uint32_t {
    UM_CREATE_CONTROLS = plat::WM_USER + 1000,
    UM_CREATE_OK_BUTTON = plat::WM_USER + 1002,
};

plat::LResult MainWndProc(plat::Window* hWnd, uint32_t message, plat::WParam wParam, plat::LParam lParam);
int OnIntroOk(plat::Window* hWnd);
