#include "platform/system/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace plat {
namespace {

std::atomic<bool> gSignalled{false};
// The self-pipe: one byte goes in at the first request and is never taken out.
int gPipe[2] = {-1, -1};

extern "C" void NoteEndRequest(int) {
    const int savedErrno = errno;
    if (!gSignalled.exchange(true)) {
        const char byte = 1;
        (void)!::write(gPipe[1], &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

void CatchEndSignals() {
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = NoteEndRequest;
    // Interrupted system calls carry on, so a request arriving while a page is
    // being written never cuts the write short.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&action.sa_mask, sig);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
}

void IgnoreBrokenPipes() { ::signal(SIGPIPE, SIG_IGN); }

bool EndSignalled() { return gSignalled.load(); }

int EndSignalFd() { return gPipe[0]; }

void EndProcessNow(int status) {
    std::fflush(nullptr);
    ::_exit(status);
}

}  // namespace plat
