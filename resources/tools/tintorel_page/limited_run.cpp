#include "tools/tintorel_page/limited_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tpage {

namespace {

using Clock = std::chrono::steady_clock;

// Lowers a limit of the child's; one the tool was started with that is lower still stays.
void Lower(int resource, rlim_t value) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0) return;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < value) value = limit.rlim_max;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > value) limit.rlim_cur = value;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > value) limit.rlim_max = value;
    setrlimit(resource, &limit);
}

[[noreturn]] void RunChild(const std::function<void()>& work, const RunLimits& limits, pid_t parent) {
    // The child goes with the tool, whatever ends the tool.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    Lower(RLIMIT_DATA, limits.memoryBytes);
    Lower(RLIMIT_CORE, 0);
    // The libraries' own complaints (and an allocation's last words) are not
    // for a parent to read; the tool says in its own line what went wrong.
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    work();
    FinishWork();
}

RunEnd EndOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? RunEnd::kFinished : RunEnd::kCrashed;
    if (!WIFSIGNALED(status)) return RunEnd::kCrashed;
    switch (WTERMSIG(status)) {
        case SIGABRT:  // Rust's and the C++ library's end when an allocation fails
        case SIGTRAP:  // GLib's
        case SIGKILL:  // the kernel's, when memory runs out
            return RunEnd::kOverMemory;
        default:
            return RunEnd::kCrashed;
    }
}

}  // namespace

void FinishWork() { _exit(0); }

RunEnd RunLimited(const std::function<void()>& work, const RunLimits& limits) {
    // The child holds the write end of this pipe until it ends; the parent
    // waits for the pipe to close, with the time limit as its time-out.
    int ended[2];
    if (pipe2(ended, O_CLOEXEC) != 0) return RunEnd::kNotStarted;
    std::fflush(nullptr);
    pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0) {
        close(ended[0]);
        RunChild(work, limits, parent);
    }
    close(ended[1]);
    if (child < 0) {
        close(ended[0]);
        return RunEnd::kNotStarted;
    }
    Clock::time_point deadline = Clock::now() + limits.time;
    bool over = true;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) break;
        pollfd p{ended[0], POLLIN, 0};
        int n = poll(&p, 1, static_cast<int>(left) + 1);
        if (n < 0 && errno == EINTR) continue;
        over = n == 0;
        break;
    }
    close(ended[0]);
    if (over) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return over ? RunEnd::kOverTime : EndOf(status);
}

SharedMemory::SharedMemory(size_t bytes) : bytes_(bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) data_ = p;
}

SharedMemory::~SharedMemory() {
    if (data_) munmap(data_, bytes_);
}

}  // namespace tpage
