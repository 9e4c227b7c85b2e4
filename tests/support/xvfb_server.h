#pragma once
// A private X server for one test: Xvfb on a display number of its own, no
// TCP, no authorisation (only local clients reach it), stopped with the object.

#include <signal.h>

#include <string>

#include "child_process.h"

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts Xvfb with one screen of width x height at 24 bits; its log goes to
    // logPath. False (with the reason in Error()) when no server comes up.
    bool Start(int width, int height, const std::string& logPath);
    // Ends the server; its display number is free again.
    void Stop();
    // Kills the server at once, as a crash would: its clients lose their
    // display. The number stays this server's until Stop, so that a client
    // still looking for it finds no other test's server there.
    void Kill() { process_.Signal(SIGKILL); }
    // "unix:N": the local sockets only, never TCP.
    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }

private:
    // Starts Xvfb on display number; false when it did not come up, with
    // bTaken set when it ended by itself (the number in use after all).
    bool StartOn(int number, const std::string& screen, const std::string& logPath, bool& bTaken);

    ChildProcess process_;
    int reservation_ = -1;  // the held lock on the display number, -1 when none
    std::string reservationPath_;
    std::string display_;
    std::string error_;
};
