/*
 * Installs an Xlib error handler that drops BadWindow, writes other errors to stderr and returns.
 */
#include "platform/backends/sdl/sdl_x_errors.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace plat {
namespace {

extern "C" int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d.%d, resource 0x%lx)\n", text, error->request_code,
                 error->minor_code, error->resourceid);
    // Xlib ignores the value; returning at all is what keeps the process running.
    return 0;
}

}  // namespace

void KeepXErrorsFromEndingTheProgram() { XSetErrorHandler(OnXError); }

}  // namespace plat
