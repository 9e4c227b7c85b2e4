#pragma once
// Gamepads through SDL's game-controller interface, read as the keys they
// stand for: the D-pad and the left stick as the arrow keys, A as Enter, the
// right shoulder button as Tab and the left one as Shift+Tab.
//
// - pads are opened as SDL reports them (also those there at the start) and
//   closed as they go
// - a stick pushed past the middle of its way counts as its arrow key held
//   down, until it comes most of the way back

#include <optional>
#include <vector>

#include "platform/backends/sdl/sdl_handle.h"
#include "platform/window/backend.h"

union SDL_Event;

namespace plat {

class SdlGameControllers {
public:
    SdlGameControllers() = default;
    ~SdlGameControllers() { Stop(); }
    SdlGameControllers(const SdlGameControllers&) = delete;
    SdlGameControllers& operator=(const SdlGameControllers&) = delete;

    // Starts SDL's game-controller subsystem; false when it cannot.
    bool Start();
    void Stop();

    // The key event e stands for, or nothing; opens and closes pads as SDL
    // reports them.
    std::optional<InputEvent> Translate(const SDL_Event& e);

private:
    struct Pad {
        SdlPtr<SDL_GameController> controller;
        int id = -1;  // SDL's instance id of its joystick
        // Where the left stick leans on each axis: -1, 0 or 1.
        int leanX = 0;
        int leanY = 0;
    };
    Pad* Find(int id);

    bool started_ = false;
    std::vector<Pad> pads_;
};

}  // namespace plat
