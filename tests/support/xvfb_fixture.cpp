#include "xvfb_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "required_part.h"

void XvfbTest::StartServer(int width, int height) {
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
    CommandResult r = RunCommand({"xdotool", "search", "--name", "^" + title + "$"}, Display());
    std::istringstream lines(r.out);
    std::string id;
    std::string extra;
    std::getline(lines, id);
    EXPECT_FALSE(std::getline(lines, extra)) << "more than one window titled " << title;
    return id;
}

std::string XvfbTest::Geometry(const std::string& id) {
    // --shell prints WINDOW=, X=, Y=, WIDTH=, HEIGHT=, SCREEN= lines.
    std::istringstream lines(Xdotool({"getwindowgeometry", "--shell", id}));
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(lines, line);) {
        auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values["WIDTH"] + "x" + values["HEIGHT"] + "+" + values["X"] + "+" + values["Y"];
}

ScreenImage XvfbTest::Capture() {
    ScreenImage image;
    std::string error;
    EXPECT_TRUE(CaptureScreen(Display(), PathFor("screen.ppm"), image, error)) << error;
    return image;
}
