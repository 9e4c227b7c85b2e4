/*
 * Frees each kind of SDL object with its own SDL call and reports failed calls on stderr, naming
 * the call.
 */
#include "platform/backends/sdl/sdl_handle.h"

#include <SDL.h>

#include <cstdio>

namespace plat {

void SdlDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlDeleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
void SdlDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
void SdlDeleter::operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
void SdlDeleter::operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }

// SDL_GetError holds the latest error only, so this has to run before another SDL call can replace
// it.
void ReportSdlFailure(const char* call) { std::fprintf(stderr, "%s: %s\n", call, SDL_GetError()); }

bool SdlOk(int result, const char* call) {
    // A positive result counts as failure too.
    if (result == 0) return true;
    ReportSdlFailure(call);
    return false;
}

}  // namespace plat
