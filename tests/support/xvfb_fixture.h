#pragma once
// A test with its own X server in a private temporary folder. When the server
// cannot start the test is skipped, with the reason, in a partial run, and
// fails under the full suite (required_part.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "screen_capture.h"
#include "xvfb_server.h"

// Where a window lies on the screen.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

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
    // The id of the one window titled exactly title once it is there, "" after timeoutMs.
    std::string WaitForWindow(const std::string& title, int timeoutMs = 15000);
    // "WIDTHxHEIGHT+X+Y" of window id.
    std::string Geometry(const std::string& id);
    WindowPlace PlaceOf(const std::string& id);
    ScreenImage Capture();
    // The screen once it has stopped changing (an animation has ended), or after 10 s.
    ScreenImage StillScreen();
    // Sends xdotool's arguments once the screen is still and waits until more
    // than changes of the sampled points (SampledDifferences) have changed and
    // the screen has come to rest; false when it has not changed so after timeoutMs.
    bool SendAndWaitForNewScreen(const std::vector<std::string>& xdotool, long changes = 1000, int timeoutMs = 10000);

private:
    std::string dir_;
    XvfbServer server_;
};
