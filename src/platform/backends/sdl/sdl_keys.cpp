/*
 * Turns an SDL key symbol and its modifier bits into a virtual-key code and the character it
 * types, 0 where it types none. Letters and digits are worked out from their ranges, the other
 * keys from a switch. SdlEventTranslator drops any result whose key is 0.
 */
#include "platform/backends/sdl/sdl_keys.h"

#include "platform/window/backend.h"

namespace plat {

TranslatedKey TranslateSdlKey(SDL_Keycode sym, uint16_t mod) {
    const bool shift = (mod & KMOD_SHIFT) != 0;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        const uint32_t upper = static_cast<uint32_t>(sym - SDLK_a) + 'A';
        // Shift and Caps Lock cancel out: with both on, SDLK_c keeps the key 'C' (67) but types 67
        // - 65 + 97 = 99, 'c'.
        const bool capital = shift != ((mod & KMOD_CAPS) != 0);
        return {upper, capital ? upper : upper - 'A' + 'a'};
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        // Shifted digits type a symbol that depends on the keyboard layout; the
        // program reads none of them.
        const uint32_t digit = static_cast<uint32_t>(sym);
        return {digit, shift ? 0u : digit};
    }
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {VK_RETURN, 13};
    case SDLK_SPACE: return {VK_SPACE, 32};
    case SDLK_ESCAPE: return {VK_ESCAPE, 27};
    case SDLK_TAB: return {VK_TAB, 9};
    case SDLK_BACKSPACE: return {VK_BACK, 8};
    case SDLK_PAGEUP: return {VK_PRIOR, 0};
    case SDLK_PAGEDOWN: return {VK_NEXT, 0};
    case SDLK_END: return {VK_END, 0};
    case SDLK_HOME: return {VK_HOME, 0};
    case SDLK_LEFT: return {VK_LEFT, 0};
    case SDLK_UP: return {VK_UP, 0};
    case SDLK_RIGHT: return {VK_RIGHT, 0};
    case SDLK_DOWN: return {VK_DOWN, 0};
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return {VK_SHIFT, 0};
    case SDLK_LALT:
    case SDLK_RALT: return {VK_MENU, 0};
    default: return {};
    }
}

}  // namespace plat
