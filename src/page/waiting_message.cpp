#include "page/waiting_message.h"

#include "platform/window.h"

void HandleWaitingMessage() {
    plat::Msg msg;
    if (!plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) return;
    bool bInput = (msg.message >= plat::WM_KEYFIRST && msg.message <= plat::WM_KEYLAST) ||
                  (msg.message >= plat::WM_MOUSEFIRST && msg.message <= plat::WM_MOUSELAST);
    if (bInput) return;
    plat::TranslateMessage(&msg);
    plat::DispatchMessage(&msg);
}
