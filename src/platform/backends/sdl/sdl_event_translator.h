#pragma once
// Turns SDL events into the backend's input events, in frame coordinates.
//
// Touch reaches the program as the left mouse button through the mouse events
// SDL makes from it; finger events themselves are dropped. Where a platform
// reports one press both as touch and as an emulated mouse click, only the
// first down and the first up count, so a press is exactly one down and one up.

#include <optional>

#include "platform/backends/sdl/letterbox.h"
#include "platform/window/backend.h"

union SDL_Event;

namespace plat {

class SdlEventTranslator {
public:
    // The input event for e, or nothing when the program has no use for it.
    // box maps window positions to frame pixels.
    std::optional<InputEvent> Translate(const SDL_Event& e, const Letterbox& box);

private:
    bool leftDown_ = false;
};

}  // namespace plat
