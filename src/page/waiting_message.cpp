/*
 * Takes at most one message off the thread's queue and dispatches it, without blocking.
 */
#include "page/waiting_message.h"

#include "platform/window/window.h"

void HandleWaitingMessage() {
    plat::Msg msg;
    if (!plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) return;
    plat::TranslateMessage(&msg);
    plat::DispatchMessage(&msg);
}
