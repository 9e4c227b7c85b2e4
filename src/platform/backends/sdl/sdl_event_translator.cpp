/*
 * Maps one SDL event at a time to at most one input event; an empty result means the event is
 * dropped. Mouse positions pass through the letterbox given with the call, so they leave here in
 * frame pixels. The left button's last state is all that is kept between calls, so events have to
 * come in the order SDL delivered them.
 */
#include "platform/backends/sdl/sdl_event_translator.h"

#include <SDL_events.h>

#include "platform/backends/sdl/sdl_keys.h"

namespace plat {

namespace {

InputEvent Make(InputEvent::Type type) {
    InputEvent ev;
    ev.type = type;
    return ev;
}

InputEvent MouseEvent(InputEvent::Type type, int x, int y, const Letterbox& box) {
    InputEvent ev = Make(type);
    ev.pos = box.ToFrame({x, y});
    return ev;
}

}  // namespace

std::optional<InputEvent> SdlEventTranslator::Translate(const SDL_Event& e, const Letterbox& box) {
    switch (e.type) {
    case SDL_MOUSEMOTION: return MouseEvent(InputEvent::Type::MouseMove, e.motion.x, e.motion.y, box);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // With leftDown_ starting false, down, down, up, up yields one MouseDown and one MouseUp,
        // and an up without a down before it yields nothing.
        if (down == leftDown_) return std::nullopt;  // the same press reported twice
        leftDown_ = down;
        return MouseEvent(down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp, e.button.x, e.button.y, box);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const TranslatedKey k = TranslateSdlKey(e.key.keysym.sym, e.key.keysym.mod);
        if (k.key == 0) return std::nullopt;
        InputEvent ev = Make(e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
        ev.key = k.key;
        ev.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        ev.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        ev.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        // A release leaves ch and repeat at their defaults, so text is taken from key presses
        // alone.
        if (e.type == SDL_KEYDOWN) {
            ev.ch = k.ch;
            ev.repeat = e.key.repeat != 0;
        }
        return ev;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: return Make(InputEvent::Type::FocusGained);
        case SDL_WINDOWEVENT_FOCUS_LOST: return Make(InputEvent::Type::FocusLost);
        case SDL_WINDOWEVENT_CLOSE: return Make(InputEvent::Type::CloseRequested);
        // A new size may mean a new scale: the frame is made again and shown whole.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: return Make(InputEvent::Type::Exposed);
        default: return std::nullopt;
        }
    // Here a quit looks the same as a window close; whoever must tell a lost Wayland compositor
    // apart has to ask IsDisplayLoss about the SDL event itself.
    case SDL_QUIT: return Make(InputEvent::Type::CloseRequested);
    default: return std::nullopt;
    }
}

}  // namespace plat
