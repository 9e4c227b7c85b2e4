#include "core/input.h"

#include "core/app_globals.h"
#include "core/screen_state.h"
#include "platform/system/clock.h"
#include "platform/window/window.h"

void Delay(uint32_t dwMilliseconds) {
    uint32_t dwStart = plat::GetTickCount();
    // Elapsed time as an unsigned difference, so the wait also ends when the
    // tick count wraps around during it.
    while (plat::GetTickCount() - dwStart < dwMilliseconds) {
    }
}

void FlushInput() {
    plat::Msg msg;
    while (plat::PeekMessage(&msg, hWndMain, plat::WM_KEYFIRST, plat::WM_KEYLAST, plat::PM_REMOVE)) {
    }
    while (plat::PeekMessage(&msg, hWndMain, plat::WM_MOUSEFIRST, plat::WM_MOUSELAST, plat::PM_REMOVE)) {
    }
}

void RefreshCursor() {
    plat::GetCursorPos(&ptMouse);
    plat::PostMessage(hWndMain, plat::WM_MOUSEMOVE, 0,
                      plat::MakeLParam(static_cast<unsigned>(ptMouse.x), static_cast<unsigned>(ptMouse.y)));
}
