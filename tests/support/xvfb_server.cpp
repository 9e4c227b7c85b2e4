#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// An X server that picks its own number (-displayfd, as other programs' tests
// start theirs) takes the lowest one free in its own network namespace, but
// the socket file it also makes, /tmp/.X11-unix/X<n>, is the whole machine's.
// Servers running side by side thus take the same low numbers, one replaces
// the other's file, and a client whose server has gone falls back on that
// file and lands on someone else's server. Numbers here come from far above,
// each held by a lock of its own for as long as its server may have clients.
constexpr int kFirstNumber = 1000;
constexpr int kLastNumber = 59999;
constexpr int kTries = 20;

std::string SocketFile(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

// Whether a server, of whatever namespace, accepts clients on number's socket file.
bool SocketFileAnswers(int number) {
    const std::string path = SocketFile(number);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

// The lock on path, held through the returned descriptor; -1 when another
// holds it. A lock file is removed by its holder, so the one locked must still
// be the one the path names.
int HoldLock(const std::string& path) {
    for (;;) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return -1;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return -1;
        }
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev)
            return fd;
        close(fd);
    }
}

}  // namespace

bool XvfbServer::Start(int width, int height, const std::string& logPath) {
    Stop();
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::mt19937 numbers(std::random_device{}());
    std::uniform_int_distribution<int> pick(kFirstNumber, kLastNumber);
    for (int i = 0; i < kTries; ++i) {
        const int number = pick(numbers);
        reservationPath_ = "/tmp/.tintorel-test-display-" + std::to_string(number) + ".lock";
        reservation_ = HoldLock(reservationPath_);
        if (reservation_ < 0) continue;
        // A server of someone who starts theirs on a number of their own.
        bool bTaken = SocketFileAnswers(number);
        if (bTaken) error_ = "a server answers on display " + std::to_string(number);
        if (!bTaken && StartOn(number, screen, logPath, bTaken)) {
            display_ = "unix:" + std::to_string(number);
            return true;
        }
        Stop();
        if (!bTaken) return false;
    }
    error_ = "no free display number in " + std::to_string(kTries) + " tries; the last: " + error_;
    return false;
}

void XvfbServer::Stop() {
    process_.Stop();
    if (reservation_ < 0) return;
    unlink(reservationPath_.c_str());
    close(reservation_);
    reservation_ = -1;
}

bool XvfbServer::StartOn(int number, const std::string& screen, const std::string& logPath, bool& bTaken) {
    bTaken = false;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return false;
    }
    // -displayfd: the server writes its number to the pipe once it accepts clients.
    bool started = process_.Start({"Xvfb", ":" + std::to_string(number), "-displayfd", std::to_string(ready[1]),
                                   "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                                  "", logPath, ready[1]);
    close(ready[1]);
    std::string announced;
    bool bEnded = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (started && announced.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char c;
        if (read(ready[0], &c, 1) != 1) {
            bEnded = true;
            break;
        }
        announced += c;
    }
    close(ready[0]);
    if (announced == std::to_string(number) + "\n") return true;
    process_.Stop();
    std::ifstream log(logPath);
    std::stringstream text;
    text << log.rdbuf();
    error_ = started ? "Xvfb reported no display; its output:\n" + text.str() : "could not start Xvfb";
    bTaken = bEnded;
    return false;
}
