#include "page/animation_frame.h"

#include "core/app_globals.h"
#include "page/canvas_changes.h"
#include "platform/system/clock.h"
#include "platform/window/window.h"

uint32_t WaitForFrameTick(uint32_t dwLastFrame) {
    // Whatever a handled message drew meanwhile is seen before the pause.
    plat::GdiFlush();
    uint32_t dwNow = plat::GetTickCount();
    while (dwNow - dwLastFrame < 1) dwNow = plat::SleepUntilNextTick();
    return dwNow;
}

void ShowCanvasChanges() {
    DrawCanvasChanges(hWndMain);
    plat::GdiFlush();
}
