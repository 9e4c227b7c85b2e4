#pragma once
// SDL keys as the program knows them: a virtual key (the codes of backend.h,
// letters and digits as upper-case ASCII) and the character the key types.

#include <SDL_keyboard.h>

#include <cstdint>

namespace plat {

struct TranslatedKey {
    uint32_t key = 0;  // 0: a key the program has no code for
    uint32_t ch = 0;   // 0: the key types nothing
};

// mod is the SDL modifier state at the key press (Shift and Caps Lock choose
// the case of letters).
TranslatedKey TranslateSdlKey(SDL_Keycode sym, uint16_t mod);

}  // namespace plat
