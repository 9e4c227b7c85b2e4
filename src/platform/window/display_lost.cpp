// The end of the program when its display has gone away.

#include "platform/system/end_signals.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"

namespace plat {
namespace {

int (*gDisplayLostHandler)() = nullptr;

}  // namespace

void SetDisplayLostHandler(int (*handler)()) { gDisplayLostHandler = handler; }

void ReportDisplayLost() {
    int status = 1;
    // Only once, should the handler itself touch the dead display.
    static bool reported = false;
    if (!reported && gDisplayLostHandler) {
        reported = true;
        status = gDisplayLostHandler();
    }
    EndProcessNow(status);
}

}  // namespace plat
