#pragma once
// A test with its own X server in a private temporary folder. When the server
// cannot start the test is skipped, with the reason, in a partial run, and
// fails under the full suite (required_part.h).

#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "screen_capture.h"
#include "xvfb_server.h"

class XvfbTest : public testing::Test {
protected:
    void TearDown() override;

    // Call first, with ASSERT_NO_FATAL_FAILURE; skips or fails the test when no server starts.
    void StartServer(int width, int height);
    const std::string& Display() const { return server_.Display(); }
    // Kills the server at once, as a crash or a logout would.
    void KillServer() { server_.Kill(); }
    // A new server, on a display of its own, after the first has gone; skips
    // or fails the test when none starts.
    void RestartServer(int width, int height);
    std::string PathFor(const std::string& file) const { return dir_ + "/" + file; }

    // Runs xdotool with args on the test's display and returns its output.
    std::string Xdotool(const std::vector<std::string>& args);
    // The id of the one window titled exactly title, "" if none.
    std::string FindWindow(const std::string& title);
    // "WIDTHxHEIGHT+X+Y" of window id.
    std::string Geometry(const std::string& id);
    ScreenImage Capture();

private:
    std::string dir_;
    XvfbServer server_;
};
