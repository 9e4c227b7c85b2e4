/*
 * Disables windows for a modal run and later enables just those it had disabled itself.
 */
#include "platform/window/modal_owners.h"

#include "platform/window/window_internal.h"

namespace plat {

void ModalOwners::Disable(Window* w) {
    if (!wm::IsAlive(w) || !w->enabled) return;
    EnableWindow(w, false);
    disabled_.push_back(w);
}

void ModalOwners::Enable() {
    for (auto it = disabled_.rbegin(); it != disabled_.rend(); ++it)
        if (wm::IsAlive(*it)) EnableWindow(*it, true);
    disabled_.clear();
}

ModalOwners::~ModalOwners() {
    // Enabling comes first, as the check below refuses the focus to a disabled window.
    Enable();
    if (wm::IsAlive(previousFocus_) && wm::IsEnabledTree(previousFocus_)) SetFocus(previousFocus_);
}

}  // namespace plat
