#include "shell/exit_status.h"

#include <cstdio>

namespace {

int nExitStatus = EXIT_NORMAL;

const char* ExitLine(EXIT_STATUS nStatus) {
    switch (nStatus) {
        case EXIT_DISPLAY_LOST: return "the display has gone away.";
        case EXIT_NO_DISPLAY: return "there is no display to show the program on.";
        case EXIT_NO_WINDOW: return "the program's window could not be made.";
        case EXIT_NO_TIMER: return "the program's timer could not be started.";
        case EXIT_NO_PAGES: return "all of the pages are missing or damaged.";
        case EXIT_NO_MEMORY: return "there is not enough memory for the pages.";
        case EXIT_NORMAL: break;
    }
    return nullptr;
}

}  // namespace

void ReportExitStatus(EXIT_STATUS nStatus) {
    const char* szLine = ExitLine(nStatus);
    if (!szLine || nExitStatus != EXIT_NORMAL) return;
    nExitStatus = nStatus;
    std::fprintf(stderr, "tintorel5: %s\n", szLine);
}

int ExitStatus() { return nExitStatus; }
