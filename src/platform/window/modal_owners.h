#pragma once
// Modal windows of the platform (message boxes, dialogs, the print dialog)
// keep their owners disabled while they are open.

#include <vector>

#include "platform/window/window.h"

namespace plat {

// The windows a modal window keeps disabled while it is open. They, and the
// keyboard focus, are given back when the modal window is done: Enable()
// before the modal window goes (so the owner is what is seen active again),
// the focus when this object goes, if its window can still take it.
class ModalOwners {
public:
    ModalOwners() : previousFocus_(GetFocus()) {}
    ~ModalOwners();
    ModalOwners(const ModalOwners&) = delete;
    ModalOwners& operator=(const ModalOwners&) = delete;

    // Disables w for the modal window's life, if it is enabled now.
    void Disable(Window* w);
    // Enables again what Disable disabled, last first.
    void Enable();

private:
    Window* previousFocus_;
    std::vector<Window*> disabled_;
};

}  // namespace plat
