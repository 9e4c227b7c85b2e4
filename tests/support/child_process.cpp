/*
 * Starts other programs by fork and exec, either collecting their output in one call or keeping
 * them under an object that ends them. Both ways build an ExecPlan before forking, so the child
 * only arranges its descriptors and execs. RunCommand reads a pipe until its end or a deadline,
 * then reaps the child; ChildProcess keeps the process id, and a positive pid_ means a child not
 * yet reaped.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace {

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ExecPlan::ExecPlan(const std::vector<std::string>& argv, const std::vector<std::string>& drop,
                   const std::vector<std::string>& add)
    : argv_(argv) {
    // The '=' must follow at once: DISPLAY matches DISPLAY=:1 but not DISPLAYS=1.
    auto Named = [](std::string_view entry, std::string_view name) {
        return entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=';
    };
    for (char** e = environ; *e; ++e) {
        bool bKept = true;
        for (const std::string& name : drop) bKept = bKept && !Named(*e, name);
        for (const std::string& entry : add) bKept = bKept && !Named(*e, entry.substr(0, entry.find('=')));
        if (bKept) env_.push_back(*e);
    }
    env_.insert(env_.end(), add.begin(), add.end());
    // Pointers are taken only once both vectors are complete, since growth would move the strings.
    for (std::string& a : argv_) args_.push_back(a.data());
    args_.push_back(nullptr);
    for (std::string& e : env_) envp_.push_back(e.data());
    envp_.push_back(nullptr);
}

void ExecPlan::Exec() {
    execvpe(args_[0], args_.data(), envp_.data());
    // Reached only when exec fails; _exit skips the exit handlers copied from the parent.
    _exit(127);
}

ExecPlan ExecPlan::WithDisplay(const std::vector<std::string>& argv, const std::string& display) {
    if (display.empty()) return ExecPlan(argv, {"DISPLAY"}, {});
    return ExecPlan(argv, {"DISPLAY"}, {"DISPLAY=" + display});
}

CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& display, int timeoutMs) {
    CommandResult result;
    ExecPlan plan = ExecPlan::WithDisplay(argv, display);
    int out[2];
    // Both ends close at exec, but the dup2 copy on stdout stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        plan.Exec();
    }
    // While the parent held a write end, read would never report the end of the output.
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the deadline check decides.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(out[0], buffer, sizeof(buffer));
        if (n <= 0) break;
        result.out.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = timedOut ? -1 : ExitCodeOf(status);
    return result;
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& display, const std::string& outputPath,
                         int keepFd) {
    Stop();
    ExecPlan plan = ExecPlan::WithDisplay(argv, display);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
        }
        if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
        plan.Exec();
    }
    if (pid < 0) return false;
    pid_ = pid;
    return true;
}

int ChildProcess::Wait(int timeoutMs) {
    if (pid_ <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Forgotten once reaped, as the system may give the id to another process.
            pid_ = -1;
            return ExitCodeOf(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return -1;
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

void ChildProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Wait also returns -1 for a child that died of the signal; only a pid_ still set means it is
    // running.
    if (Wait(3000) == -1 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}
