#pragma once
// Ownership of SDL handles: every SDL object the backend makes lives in an
// SdlPtr, whose one deleter knows how each kind is freed. Handles come from
// SdlMade, which reports a failed creation with SDL's own reason.

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Cursor;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace plat {

struct SdlDeleter {
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
    void operator()(SDL_Surface* surface) const;
    void operator()(SDL_Cursor* cursor) const;
    void operator()(SDL_GameController* controller) const;
};

template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// Writes "call: <SDL_GetError()>" to stderr.
void ReportSdlFailure(const char* call);

// Takes ownership of what an SDL creation call returned; a null result is
// reported under the call's name.
template <typename T>
SdlPtr<T> SdlMade(T* handle, const char* call) {
    if (!handle) ReportSdlFailure(call);
    return SdlPtr<T>(handle);
}

// For SDL calls that return 0 on success: reports a failure and says whether it worked.
bool SdlOk(int result, const char* call);

}  // namespace plat
