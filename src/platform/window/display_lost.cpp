// The end of the program when its display has gone away.

#include <unistd.h>

#include <string>

#include "platform/system/end_signals.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"

namespace plat {
namespace {

int (*gDisplayLostHandler)() = nullptr;
std::string gNotice;
int gNoticeStatus = 1;

}  // namespace

void SetDisplayLostHandler(int (*handler)()) { gDisplayLostHandler = handler; }

void SetDisplayLostNotice(const std::string& line, int status) {
    gNotice = line;
    gNoticeStatus = status;
}

void ReportDisplayLostFromFault() {
    (void)!::write(STDERR_FILENO, gNotice.data(), gNotice.size());
    ::_exit(gNoticeStatus);
}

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
