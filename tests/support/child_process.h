#pragma once
// Programs the Xvfb tests start: one-shot commands whose output is wanted
// (xdotool, import) and long-running children (Xvfb, the probe).

#include <sys/types.h>

#include <string>
#include <vector>

struct CommandResult {
    int exitCode = -1;  // -1: did not run, was killed or timed out
    std::string out;    // standard output
};

// Runs argv with DISPLAY set to display (when not empty), waiting at most timeoutMs.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& display, int timeoutMs = 10000);

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv with DISPLAY set to display (when not empty), its stdout and
    // stderr going to outputPath. keepFd stays open in the child (-1: none).
    bool Start(const std::vector<std::string>& argv, const std::string& display, const std::string& outputPath,
               int keepFd = -1);
    // Waits up to timeoutMs for the child to end; its exit code, or -1.
    int Wait(int timeoutMs);
    // Ends the child (SIGTERM, then SIGKILL) and reaps it.
    void Stop();
    bool Running() const { return pid_ > 0; }
    // The running child's process id, -1 when there is none.
    pid_t Pid() const { return pid_; }
    // Sends signal to the child, leaving it to end (or not) by itself.
    void Signal(int signal);

private:
    pid_t pid_ = -1;
};
