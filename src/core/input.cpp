#include "core/input.h"

#include "core/app_globals.h"
#include "core/screen_state.h"
#include "platform/system/clock.h"
#include "platform/window/window.h"

void Delay(uint32_t dwMilliseconds) {
    // What was drawn just before (a pressed button) is seen for the whole pause.
    plat::GdiFlush();
    uint32_t dwStart = plat::GetTickCount();
    // The count changes only from one tick to the next, so the wait sleeps
    // from tick to tick. Elapsed time is an unsigned difference, so the wait
    // also ends when the tick count wraps around during it.
    for (uint32_t dwNow = dwStart; dwNow - dwStart < dwMilliseconds;) dwNow = plat::SleepUntilNextTick();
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
