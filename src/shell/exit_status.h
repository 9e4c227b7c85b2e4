#pragma once
// The program's exit status. 0 when it ends normally, when a second start
// hands over to the copy that runs, and when the session asks it to end;
// another value, with one plain line on the standard error, when it could not
// run or its display went away.

#include <string>

// (2, an option the program does not know, is the settings' own.)
enum EXIT_STATUS {
    EXIT_NORMAL = 0,
    EXIT_DISPLAY_LOST = 1,
    EXIT_NO_DISPLAY = 3,
    EXIT_NO_WINDOW = 4,
    EXIT_NO_TIMER = 5,
    EXIT_NO_PAGES = 6,
    EXIT_NO_MEMORY = 7,
};

// "tintorel5: " and the line for nStatus in the language in force, with its
// newline; empty for EXIT_NORMAL.
std::string ExitStatusLine(EXIT_STATUS nStatus);
// Writes the line for nStatus to the standard error and keeps the status for
// the end of the program; the first one reported is the one kept.
void ReportExitStatus(EXIT_STATUS nStatus);
// The status kept, EXIT_NORMAL when nothing was reported.
int ExitStatus();
