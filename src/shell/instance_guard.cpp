#include "shell/instance_guard.h"

#include "core/app_globals.h"
#include "platform/window/window.h"

INSTANCE_GUARD InstanceGuard;

namespace {

void BringToFront() {
    if (!hWndShared) return;
    if (plat::IsIconic(hWndShared)) plat::ShowWindow(hWndShared, plat::SW_RESTORE);
    plat::SetForegroundWindow(hWndShared);
    // Only at the main loop: while a fill, a wipe, a print job or a modal box
    // holds the window disabled, enabling it would let input in mid-operation.
    if (plat::MessageLoopDepth() == 0) plat::EnableWindow(hWndShared, true);
}

}  // namespace

INSTANCE_GUARD::~INSTANCE_GUARD() = default;

int INSTANCE_GUARD::CheckFirstInstance(const char* szMutexName) {
    hMutex = std::make_unique<plat::InstanceLock>();
    return hMutex->Claim(szMutexName) == plat::InstanceLock::Result::First ? 1 : 0;
}

void INSTANCE_GUARD::ServiceRequests() {
    if (hMutex) hMutex->Service(BringToFront);
}
