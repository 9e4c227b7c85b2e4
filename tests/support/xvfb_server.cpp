/*
 * Starts Xvfb and waits for it to report its display number through a pipe. Start first stops any
 * earlier server, so one object can be started again. It succeeds only once a whole line has
 * arrived; otherwise it stops the process and builds the error text.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

bool XvfbServer::Start(int width, int height, const std::string& logPath) {
    Stop();
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return false;
    }
    // -displayfd: the server takes the first free display number and writes it
    // to the pipe once it accepts clients, so tests running side by side never race.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    bool started = process_.Start({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten",
                                   "tcp", "-noreset"},
                                  "", logPath, ready[1]);
    // With the parent's write end closed, a server that exits early ends the read at once instead
    // of using up the 15 seconds.
    close(ready[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (started && number.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{ready[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, which ends the wait.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char c;
        if (read(ready[0], &c, 1) != 1) break;
        number += c;
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        Stop();
        std::ifstream log(logPath);
        std::stringstream text;
        text << log.rdbuf();
        error_ = started ? "Xvfb reported no display; its output:\n" + text.str() : "could not start Xvfb";
        return false;
    }
    // Drops the newline, so "99\n" becomes display ":99".
    number.pop_back();
    display_ = ":" + number;
    return true;
}
