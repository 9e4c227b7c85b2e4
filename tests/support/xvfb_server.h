#pragma once
// A private X server for one test: Xvfb on a display number it picks itself,
// no TCP, no authorisation (only local clients reach it), stopped with the object.

#include <signal.h>

#include <string>

#include "child_process.h"

class XvfbServer {
public:
    // Starts Xvfb with one screen of width x height at 24 bits; its log goes to
    // logPath. False (with the reason in Error()) when no server comes up.
    bool Start(int width, int height, const std::string& logPath);
    void Stop() { process_.Stop(); }
    // Kills the server at once, as a crash would: its clients lose their display.
    void Kill() { process_.Signal(SIGKILL); }
    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }

private:
    ChildProcess process_;
    std::string display_;
    std::string error_;
};
