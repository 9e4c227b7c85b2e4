/*
 * Takes the display full screen through the installed backend. SetCooperativeLevel must succeed
 * before SetDisplayMode, which refuses to run without a window; fullscreen_ records a successful
 * switch, so that an explicit restore or the destructor undoes it just once.
 */
#include "platform/window/exclusive_display.h"

#include "platform/system/faults.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace plat {

std::unique_ptr<ExclusiveDisplay> ExclusiveDisplay::Create() {
    if (InjectedFaults().failDisplayCreate || !CurrentBackend()) return nullptr;
    return std::unique_ptr<ExclusiveDisplay>(new ExclusiveDisplay());
}

ExclusiveDisplay::~ExclusiveDisplay() { RestoreDisplayMode(); }

bool ExclusiveDisplay::SetCooperativeLevel(Window* hwnd, unsigned flags) {
    if (InjectedFaults().failDisplayCooperativeLevel || !IsWindow(hwnd)) return false;
    // Both bits are required and further ones ignored: 17 (0x11) and 19 (0x13) pass, 1 or 16 alone
    // fails.
    if ((flags & (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE)) != (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE)) return false;
    hwnd_ = hwnd;
    return true;
}

bool ExclusiveDisplay::SetDisplayMode(int width, int height, int bitsPerPixel) {
    if (InjectedFaults().failDisplayMode || !hwnd_) return false;
    if (width != 800 || height != 600 || bitsPerPixel != 32) return false;
    Backend* backend = CurrentBackend();
    if (!backend || !backend->EnterFullscreen()) return false;
    fullscreen_ = true;
    // Full screen may change the output's size, and the frame's scale depends on it.
    wm::FollowDisplayScale();
    return true;
}

void ExclusiveDisplay::RestoreDisplayMode() {
    if (!fullscreen_) return;
    // Cleared before leaving, so a later call, such as the destructor's, returns early.
    fullscreen_ = false;
    if (Backend* backend = CurrentBackend()) backend->LeaveFullscreen();
    wm::FollowDisplayScale();
}

}  // namespace plat
