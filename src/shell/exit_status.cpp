/*
 * Turns an exit status into a line for the terminal and remembers the status for the end of the
 * program. ReportExitStatus does both, once; ExitStatus reads back what it kept.
 */
#include "shell/exit_status.h"

#include <cstdio>
#include <string>

#include "platform/system/message_catalog.h"

using plat::Translatable;

namespace {

int nExitStatus = EXIT_NORMAL;

const char* ExitLine(EXIT_STATUS nStatus) {
    switch (nStatus) {
        // TRANSLATORS: the lines the program writes on the terminal when it
        // ends in trouble, each after "tintorel5: ".
        case EXIT_DISPLAY_LOST: return Translatable("the display has gone away.");
        case EXIT_NO_DISPLAY: return Translatable("there is no display to show the program on.");
        case EXIT_NO_WINDOW: return Translatable("the program's window could not be made.");
        case EXIT_NO_TIMER: return Translatable("the program's timer could not be started.");
        case EXIT_NO_PAGES: return Translatable("all of the pages are missing or damaged.");
        case EXIT_NO_MEMORY: return Translatable("there is not enough memory for the pages.");
        // No default label: EXIT_NORMAL, like a value outside the enum, ends at the null pointer,
        // which ExitStatusLine turns into an empty string.
        case EXIT_NORMAL: break;
    }
    return nullptr;
}

}  // namespace

std::string ExitStatusLine(EXIT_STATUS nStatus) {
    const char* szLine = ExitLine(nStatus);
    return szLine ? std::string("tintorel5: ") + plat::Translate(szLine) + "\n" : std::string();
}

void ReportExitStatus(EXIT_STATUS nStatus) {
    // After EXIT_NO_PAGES (6), a later EXIT_DISPLAY_LOST (1) prints nothing and 6 stays;
    // EXIT_NORMAL neither prints nor clears a kept status.
    if (nStatus == EXIT_NORMAL || nExitStatus != EXIT_NORMAL) return;
    nExitStatus = nStatus;
    std::fputs(ExitStatusLine(nStatus).c_str(), stderr);
}

int ExitStatus() { return nExitStatus; }
