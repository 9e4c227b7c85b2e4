#pragma once
// Programs the Xvfb tests start: one-shot commands whose output is wanted
// (xdotool, import) and long-running children (Xvfb, the probe).

#include <sys/types.h>

#include <string>
#include <vector>

// What a child needs for exec, made before fork: after fork in a process with
// threads only async-signal-safe calls are allowed, so nothing is allocated there.
class ExecPlan {
public:
    // argv with this process's environment, less the variables named in drop
    // and those that add (NAME=value entries) sets anew.
    ExecPlan(const std::vector<std::string>& argv, const std::vector<std::string>& drop,
             const std::vector<std::string>& add);
    // Without DISPLAY, or with it set to display when that is not empty.
    static ExecPlan WithDisplay(const std::vector<std::string>& argv, const std::string& display);
    ExecPlan(const ExecPlan&) = delete;
    ExecPlan& operator=(const ExecPlan&) = delete;
    // In the child: runs the program, found on PATH.
    [[noreturn]] void Exec();

private:
    std::vector<std::string> argv_;
    std::vector<std::string> env_;
    std::vector<char*> args_;  // into argv_ and env_
    std::vector<char*> envp_;
};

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
