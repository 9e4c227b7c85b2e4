/*
 * Turns controller events into key events through a list of the pads now open. Start has to
 * succeed before Translate does anything; from then on the added and removed events passed to
 * Translate keep the list current, and button and stick events count only for a pad found in it.
 * Buttons map straight to keys, while each stick axis remembers where it leaned, so that a stream
 * of positions becomes single presses and releases. Stop closes the pads and allows a new Start.
 */
#include "platform/backends/sdl/sdl_game_controllers.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace plat {

namespace {

// Of the stick's 32767 steps either way: past the first it counts as pushed,
// within the second as back in the middle.
constexpr int kPushed = 16000;
constexpr int kReleased = 8000;

InputEvent Key(bool down, uint32_t key, uint32_t ch, bool shift = false) {
    InputEvent ev;
    ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.key = key;
    ev.ch = down ? ch : 0;
    ev.shift = shift;
    return ev;
}

std::optional<InputEvent> ButtonKey(uint8_t button, bool down) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key(down, VK_UP, 0);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key(down, VK_DOWN, 0);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key(down, VK_LEFT, 0);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key(down, VK_RIGHT, 0);
    case SDL_CONTROLLER_BUTTON_A: return Key(down, VK_RETURN, 13);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key(down, VK_TAB, 9);
    // Shift is only a flag on the Tab event, set on press and release alike; no separate Shift key
    // event is made.
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key(down, VK_TAB, 9, true);
    default: return std::nullopt;
    }
}

// lean: where the stick leaned on this axis, brought up to date with value.
std::optional<InputEvent> Stick(int& lean, int value, uint32_t negative, uint32_t positive) {
    // Starting from the old lean leaves a gap between the two limits where nothing changes, so a
    // stick trembling near one limit does not repeat its key. Values 17000, 12000, 7000 give a
    // press, nothing, then a release.
    int now = lean;
    if (value <= -kPushed)
        now = -1;
    else if (value >= kPushed)
        now = 1;
    else if (value > -kReleased && value < kReleased)
        now = 0;
    if (now == lean) return std::nullopt;
    // The old lean is kept because a release has to name the key that was pressed, and a centred
    // value no longer tells which one that was.
    const int was = std::exchange(lean, now);
    // Swung straight across: the new way is what counts.
    if (now != 0) return Key(true, now < 0 ? negative : positive, 0);
    return Key(false, was < 0 ? negative : positive, 0);
}

}  // namespace

bool SdlGameControllers::Start() {
    // SDL counts starts of a subsystem, so a repeated Start must not add one: Stop quits it just
    // once.
    if (!started_) started_ = SdlOk(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), "SDL_InitSubSystem");
    return started_;
}

void SdlGameControllers::Stop() {
    // Pads are closed while the subsystem that owns them still runs.
    pads_.clear();
    if (!started_) return;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

SdlGameControllers::Pad* SdlGameControllers::Find(int id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

std::optional<InputEvent> SdlGameControllers::Translate(const SDL_Event& e) {
    if (!started_) return std::nullopt;
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // In an added event, which is a device index; in the later events it is the joystick's
        // instance id, so that id is fetched and stored for Find.
        SdlPtr<SDL_GameController> controller =
            SdlMade(SDL_GameControllerOpen(e.cdevice.which), "SDL_GameControllerOpen");
        if (!controller) return std::nullopt;
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
        // SDL counts opens of the same controller, so for a pad already listed the local handle
        // just gives its extra open back on return.
        if (!Find(id)) pads_.push_back(Pad{std::move(controller), id});
        return std::nullopt;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(pads_, [&](const Pad& pad) { return pad.id == e.cdevice.which; });
        return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (!Find(e.cbutton.which)) return std::nullopt;
        return ButtonKey(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = Find(e.caxis.which);
        if (!pad) return std::nullopt;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) return Stick(pad->leanX, e.caxis.value, VK_LEFT, VK_RIGHT);
        // SDL's vertical axis grows downwards, so negative values are up.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) return Stick(pad->leanY, e.caxis.value, VK_UP, VK_DOWN);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

}  // namespace plat
