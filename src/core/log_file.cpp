/*
 * Appends one printf-style line a call, opening and closing the file each time, so that finished
 * lines outlast a crash of the program.
 */
#include "core/log_file.h"

#include <cstdarg>
#include <cstdio>

#include "platform/system/clock.h"

#ifdef TINTOREL_LOG
int fLogEnabled = 1;
#else
int fLogEnabled = 0;
#endif

// A clock reading of 12345 ms becomes the prefix "123:  ".
int WriteLog(const char* format, ...) {
    // Tenths of a second on the fine clock.
    unsigned t = plat::timeGetTime() / 100;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%i:  ", static_cast<int>(t));
    if (fLogEnabled == 0) return 1;

    FILE* file = std::fopen("log.txt", "a+");
    if (!file) return 0;
    std::fputs(prefix, file);
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
    return 1;
}
