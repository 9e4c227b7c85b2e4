/*
 * Gives a test its own X server, drives windows there through xdotool and reads the screen back as
 * images. The server's logs and the captures share one temporary folder, which TearDown removes.
 * Nothing here is told of changes: windows and pixels are polled for, and screens are compared by
 * sampled points.
 */
#include "xvfb_fixture.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "required_part.h"

void XvfbTest::StartServer(int width, int height) {
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array.
    char templ[] = "/tmp/tintorel-xvfb-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    if (!server_.Start(width, height, PathFor("xvfb.log"))) TINTOREL_MISSING_PART() << "Xvfb cannot start: " << server_.Error();
}

void XvfbTest::RestartServer(int width, int height) {
    if (!server_.Start(width, height, PathFor("xvfb-again.log")))
        TINTOREL_MISSING_PART() << "Xvfb cannot start again: " << server_.Error();
}

void XvfbTest::TearDown() {
    // The server stops first, since its log lies in the folder removed next.
    server_.Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

std::string XvfbTest::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult r = RunCommand(argv, Display());
    EXPECT_EQ(r.exitCode, 0) << "xdotool " << (args.empty() ? "" : args[0]);
    return r.out;
}

std::string XvfbTest::FindWindow(const std::string& title) {
    // Run directly and not through Xdotool, which fails the test on a non-zero exit: finding no
    // window is an ordinary result while WaitForWindow polls.
    CommandResult r = RunCommand({"xdotool", "search", "--name", "^" + title + "$"}, Display());
    std::istringstream lines(r.out);
    std::string id;
    std::string extra;
    std::getline(lines, id);
    EXPECT_FALSE(std::getline(lines, extra)) << "more than one window titled " << title;
    return id;
}

std::string XvfbTest::WaitForWindow(const std::string& title, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::string id = FindWindow(title);
        if (!id.empty() || std::chrono::steady_clock::now() >= end) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string XvfbTest::Geometry(const std::string& id) {
    const WindowPlace p = PlaceOf(id);
    return std::to_string(p.width) + "x" + std::to_string(p.height) + "+" + std::to_string(p.x) + "+" +
           std::to_string(p.y);
}

WindowPlace XvfbTest::PlaceOf(const std::string& id) {
    // --shell prints WINDOW=, X=, Y=, WIDTH=, HEIGHT=, SCREEN= lines.
    std::istringstream lines(Xdotool({"getwindowgeometry", "--shell", id}));
    std::map<std::string, int> values;
    for (std::string line; std::getline(lines, line);) {
        auto eq = line.find('=');
        // "WIDTH=800" is stored as 800 under "WIDTH"; a key that was never printed reads as 0
        // below.
        if (eq != std::string::npos) values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
    return {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
}

ScreenImage XvfbTest::Capture() {
    ScreenImage image;
    std::string error;
    EXPECT_TRUE(CaptureScreen(Display(), PathFor("screen.ppm"), image, error)) << error;
    return image;
}

ScreenImage XvfbTest::StillScreen() {
    ScreenImage last = Capture();
    // Counts only the sleeps, at most 50 of them; the time the captures take comes on top.
    for (int waited = 0; waited < 10000; waited += 200) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ScreenImage now = Capture();
        if (SampledDifferences(last, now) == 0) return now;
        last = now;
    }
    return last;
}

bool XvfbTest::SendAndWaitForNewScreen(const std::vector<std::string>& xdotool, long changes, int timeoutMs) {
    const ScreenImage before = StillScreen();
    Xdotool(xdotool);
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Compared with the screen before the input, not with the previous capture, so gradual
        // changes add up. With the default of 1000, at least 1001 points must differ.
        if (SampledDifferences(before, Capture()) > changes) {
            StillScreen();
            return true;
        }
    }
    return false;
}
