#pragma once
// The diagnostic log: time-stamped lines appended to "log.txt" in the current
// directory. The switch is off in every normal build; the TINTOREL_LOG build
// option turns it on.

extern int fLogEnabled;

// Returns 1 when the line was handled (also when the log is off), 0 when the
// file cannot be opened.
int WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
