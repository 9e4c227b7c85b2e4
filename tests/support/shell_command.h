#pragma once
// Commands a test runs through /bin/sh: a word quoted for it, a command's exit
// status, or its status with what it wrote; and whether a command can have a
// network namespace of its own.

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>

// word as one word of a command, whatever it holds.
inline std::string ShellQuoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs command in the folder dir (the current one when dir is empty), its
// output going where the test's goes; its exit status, -1 when it did not
// exit by itself.
inline int ShellStatus(const std::string& command, const std::string& dir = "") {
    const int status = std::system((dir.empty() ? command : "cd " + ShellQuoted(dir) + " && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ShellRun {
    int status = -1;     // the exit status, -1 when it did not exit by itself
    std::string output;  // standard output and error together
};

inline ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Whether unshare -rn can give a command a user and network namespace of its
// own, where the program's single-instance name (an abstract socket) is its
// own too, apart from the copies other tests run for this user.
inline bool CanUseOwnNetwork() {
    static const bool can = std::system("unshare -rn true >/dev/null 2>&1") == 0;
    return can;
}
