// The tests' own X servers: a client reaches its test's server and no other,
// also after that server has been killed, while other tests' servers come and
// go beside it here or in network namespaces of their own.

#include "xvfb_server.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "child_process.h"
#include "required_part.h"
#include "shell_command.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class XvfbServerTest : public testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/tintorel-xvfb-server-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir_ = templ;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string PathFor(const std::string& file) const { return dir_ + "/" + file; }

    // The root window's "-geometry" line as a client of display sees it,
    // "" when it reaches no server. The client's own network namespace, when
    // asked for, leaves it the socket file alone, as a program started
    // through "unshare -rn" has.
    static std::string RootSize(const std::string& display, bool bOwnNetwork = false) {
        const CommandResult r =
            RunCommand({"/bin/sh", "-c", std::string(bOwnNetwork ? "unshare -rn " : "") + "xwininfo -root 2>/dev/null"},
                       display);
        const size_t at = r.out.find("-geometry ");
        return r.exitCode == 0 && at != std::string::npos ? r.out.substr(at + 10, r.out.find('\n', at) - at - 10)
                                                            : "";
    }

    std::string dir_;
};

TEST_F(XvfbServerTest, TheDisplayOfAKilledServerLeadsToNoServerStartedAfterIt) {
    XvfbServer killed;
    if (!killed.Start(800, 600, PathFor("killed.log"))) TINTOREL_MISSING_PART() << "Xvfb: " << killed.Error();
    const std::string display = killed.Display();
    ASSERT_EQ(RootSize(display), "800x600+0+0");
    killed.Kill();
    for (auto start = std::chrono::steady_clock::now();
         !RootSize(display).empty() && std::chrono::steady_clock::now() - start < 10s;)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(RootSize(display), "") << "the killed server still answers";

    // Another test's server, started as the killed one's clients still look for it.
    XvfbServer beside;
    ASSERT_TRUE(beside.Start(640, 480, PathFor("beside.log"))) << beside.Error();
    EXPECT_NE(beside.Display(), display);
    EXPECT_EQ(RootSize(beside.Display()), "640x480+0+0");
    EXPECT_EQ(RootSize(display), "") << "a client of the killed server's display reached another server";
}

TEST_F(XvfbServerTest, AServerStartedInAnotherNetworkNamespaceLeavesTheDisplayToItsServer) {
    if (!CanUseOwnNetwork()) TINTOREL_MISSING_PART() << "unshare -rn cannot give a command a network of its own";
    XvfbServer ours;
    if (!ours.Start(800, 600, PathFor("ours.log"))) TINTOREL_MISSING_PART() << "Xvfb: " << ours.Error();
    // Another program's test, in a namespace of its own, whose server picks
    // the lowest number free there, as Xvfb does by itself.
    ChildProcess other;
    ASSERT_TRUE(other.Start({"unshare", "-rn", "Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten",
                             "tcp", "-noreset"},
                            "", PathFor("other.log")));
    std::string announced;
    for (auto start = std::chrono::steady_clock::now();
         announced.find('\n') == std::string::npos && std::chrono::steady_clock::now() - start < 15s;) {
        std::ifstream log(PathFor("other.log"));
        announced.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_NE(announced.find('\n'), std::string::npos) << "the other server never came up:\n" << announced;

    // A client here reaches ours through the abstract socket, one in a
    // namespace of its own through the socket file, which the other server
    // would have replaced had it taken the same number.
    EXPECT_EQ(RootSize(ours.Display()), "800x600+0+0");
    EXPECT_EQ(RootSize(ours.Display(), true), "800x600+0+0");
    other.Stop();
}

}  // namespace
