/*
 * Remembers only windows that were enabled when it disabled them, and re-enables those still
 * alive, last first, before the destructor gives back the focus.
 */
#include "platform/window_internal.h"

namespace plat::wm {

void ModalOwners::Disable(Window* w) {
    if (!IsAlive(w) || !w->enabled) return;
    EnableWindow(w, false);
    disabled_.push_back(w);
}

void ModalOwners::Enable() {
    for (auto it = disabled_.rbegin(); it != disabled_.rend(); ++it)
        if (IsAlive(*it)) EnableWindow(*it, true);
    disabled_.clear();
}

ModalOwners::~ModalOwners() {
    Enable();
    if (IsAlive(previousFocus_) && IsEnabledTree(previousFocus_)) SetFocus(previousFocus_);
}

}  // namespace plat::wm
