#include "platform/backends/sdl/sdl_display_loss.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/window/backend.h"

namespace plat {
namespace {

std::thread::id gUiThread;

bool VideoDriverIs(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, name) == 0;
}

// Must not return: Xlib ends the process when it does.
extern "C" int OnFatalX11Error(Display*) {
    // Another thread that meets the error waits; the user-interface thread
    // meets it too at its next call, and ends the program.
    if (std::this_thread::get_id() != gUiThread)
        for (;;) pause();
    ReportDisplayLost();
}

}  // namespace

void WatchForDisplayLoss() {
    gUiThread = std::this_thread::get_id();
    if (VideoDriverIs("x11")) XSetIOErrorHandler(OnFatalX11Error);
}

bool IsDisplayLoss(const SDL_Event& event) {
    // With the quit-on-last-window hint off and SDL's signal handlers off, a
    // quit event on Wayland comes only from a compositor that has gone.
    return event.type == SDL_QUIT && VideoDriverIs("wayland");
}

}  // namespace plat
