/*
 * Takes the display for full screen in three steps, each failure logged by the step's name and
 * returned as 0, and gives it back.
 */
#include "core/app_globals.h"
#include "core/log_file.h"
#include "platform/window/backend.h"
#include "shell/startup.h"

int SwitchDisplayMode() {
    lpDirectDraw = plat::ExclusiveDisplay::Create();
    if (!lpDirectDraw) {
        WriteLog("DirectDrawCreateEx");
        return 0;
    }
    if (!lpDirectDraw->SetCooperativeLevel(hWndMain, plat::DDSCL_FULLSCREEN | plat::DDSCL_EXCLUSIVE)) {
        WriteLog("SetCooperativeLevel");
        return 0;
    }
    if (!lpDirectDraw->SetDisplayMode(plat::kScreenWidth, plat::kScreenHeight, 32)) {
        WriteLog("SetDisplayMode");
        return 0;
    }
    return 1;
}

void RestoreDisplay() {
    // Does nothing when no display is held, so a repeated call is harmless.
    if (lpDirectDraw) {
        lpDirectDraw->RestoreDisplayMode();
        lpDirectDraw.reset();
    }
}
