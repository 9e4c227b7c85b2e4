// The start script with the real program on a private Xvfb: a reset asked for
// while the program runs is refused in one line and changes nothing; once the
// program has ended, a reset moves aside the page the child coloured and
// leaves those that were only looked at, though the program has saved them.
//
// The program and the script run in a network namespace of their own (where
// the single-instance name lives), so that copies of the program other tests
// run for this user are not seen; where none can be made, the suite's lock on
// the real program keeps them apart.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "xvfb_fixture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const kPages[] = {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"};
const std::string kOriginals = std::string(TINTOREL_BINARY_DIR) + "/data";
const std::string kScript = std::string(TINTOREL_SOURCE_DIR) + "/scripts/tintorel5-start";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool CanIsolate() {
    static const bool can = std::system("unshare -rn true >/dev/null 2>&1") == 0;
    return can;
}

// A background pixel of a line drawing (a set bit), well inside the page.
std::pair<int, int> BackgroundOf(const std::string& lineDrawing) {
    for (int y = 200; y < 460; ++y)
        for (int x = 300; x < 660; ++x) {
            const size_t at = 62 + static_cast<size_t>(459 - y) * 84 + x / 8;
            if ((static_cast<uint8_t>(lineDrawing[at]) >> (7 - x % 8)) & 1) return {x, y};
        }
    return {-1, -1};
}

class ResetWithTheRealProgram : public XvfbTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer(800, 600));
        if (IsSkipped()) return;
        home_ = PathFor("home");
        fs::create_directories(home_);
    }
    void TearDown() override {
        program_.Stop();
        XvfbTest::TearDown();
    }

    fs::path Work() const { return fs::path(home_) / ".local/share/tintorel5"; }

    std::string Environment() const {
        return "env HOME=" + Quoted(home_) + " XDG_CONFIG_HOME=" + Quoted(home_ + "/config") +
               " XDG_DATA_HOME= XDG_STATE_HOME= TINTOREL_HOME= SDL_AUDIODRIVER=dummy TINTOREL_PROGRAM=" +
               Quoted(TINTOREL_PROGRAM) + " TINTOREL_DATA=" + Quoted(kOriginals) + " " + Quoted(kScript);
    }

    bool StartProgram() {
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec " + Environment()};
        if (CanIsolate()) argv.insert(argv.begin(), {"unshare", "-rn"});
        return program_.Start(argv, Display(), PathFor("program.log"));
    }

    // The script's --reset-pages: in the running program's namespace while it
    // runs, else in a new one. Its exit code; its standard error in err.
    int Reset(std::string& err) {
        std::string command = Environment() + " --reset-pages >/dev/null 2>" + Quoted(PathFor("reset.err"));
        if (CanIsolate()) {
            command = program_.Running() ? "nsenter -t " + std::to_string(program_.Pid()) +
                                               " -U -n --preserve-credentials sh -c " + Quoted(command)
                                         : "unshare -rn sh -c " + Quoted(command);
        }
        const int code = RunCommand({"/bin/sh", "-c", command}, "", 30000).exitCode;
        err = ReadAll(PathFor("reset.err"));
        return code;
    }

    static long Differences(const ScreenImage& a, const ScreenImage& b) {
        long changed = 0;
        for (int y = 0; y < std::min(a.height, b.height); y += 8)
            for (int x = 0; x < std::min(a.width, b.width); x += 8) changed += a.At(x, y) != b.At(x, y);
        return changed;
    }
    ScreenImage StillScreen() {
        ScreenImage last = Capture();
        for (int waited = 0; waited < 10000; waited += 200) {
            std::this_thread::sleep_for(200ms);
            ScreenImage now = Capture();
            if (Differences(last, now) == 0) return now;
            last = now;
        }
        return last;
    }
    // Sends the input and waits until the screen has changed in more than
    // that many of its sampled points and come to rest.
    bool AndWaitForNewScreen(const std::vector<std::string>& xdotool, long changes = 1000) {
        const ScreenImage before = StillScreen();
        Xdotool(xdotool);
        for (int waited = 0; waited < 10000; waited += 100) {
            std::this_thread::sleep_for(100ms);
            if (Differences(before, Capture()) > changes) {
                StillScreen();
                return true;
            }
        }
        return false;
    }
    bool WaitForIntro() {
        for (int waited = 0; waited < 15000; waited += 100) {
            if (!FindWindow("Tintorel 5").empty() && Capture().At(400, 300) != 0) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    std::string home_;
    ChildProcess program_;
};

TEST_F(ResetWithTheRealProgram, IsRefusedWhileItRunsAndThenMovesOnlyTheColouredPage) {
    if (IsSkipped()) return;
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(WaitForIntro()) << ReadAll(PathFor("program.log"));
    ASSERT_TRUE(AndWaitForNewScreen({"key", "Return"})) << "the kite came up";
    const auto [x, y] = BackgroundOf(ReadAll(kOriginals + "/kite.tpg"));
    ASSERT_GE(x, 0);
    ASSERT_TRUE(AndWaitForNewScreen({"mousemove", std::to_string(70 + x), std::to_string(70 + y), "click", "1"}, 20))
        << "the fill";
    ASSERT_TRUE(AndWaitForNewScreen({"key", "Down"}, 50)) << "the duck came up";
    ASSERT_TRUE(AndWaitForNewScreen({"key", "Down"}, 50)) << "the egg came up";

    std::map<std::string, std::string> before;
    for (const char* page : kPages) before[page] = ReadAll(Work() / page);
    ASSERT_NE(before["kite.tpg"], ReadAll(kOriginals + "/kite.tpg")) << "the fill was saved when the kite was left";
    ASSERT_EQ(before["duck.tpg"].size(), 304678u) << "the duck was saved when it was left";
    std::string err;
    EXPECT_EQ(Reset(err), 1);
    EXPECT_EQ(err, "tintorel5-start: Tintorel 5 is running; close it before putting the original pages back.\n");
    for (const char* page : kPages) EXPECT_TRUE(ReadAll(Work() / page) == before[page]) << page << " was changed";
    for (const auto& entry : fs::directory_iterator(Work()))
        EXPECT_FALSE(entry.is_directory()) << entry.path() << " was made";

    ASSERT_TRUE(AndWaitForNewScreen({"key", "q"})) << "the closing screen";
    Xdotool({"key", "Return"});
    ASSERT_EQ(program_.Wait(15000), 0) << ReadAll(PathFor("program.log"));
    EXPECT_EQ(ReadAll(Work() / "egg.tpg").size(), 304678u) << "the egg was saved at Quit";

    EXPECT_EQ(Reset(err), 0) << err;
    std::vector<std::string> moved;
    for (const auto& folder : fs::directory_iterator(Work())) {
        if (!folder.is_directory()) continue;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            moved.push_back(entry.path().filename().string());
            EXPECT_TRUE(ReadAll(entry.path()) == before[moved.back()]) << moved.back() << " kept as it was";
        }
    }
    EXPECT_EQ(moved, std::vector<std::string>{"kite.tpg"}) << "only the coloured page is the child's";
    EXPECT_TRUE(ReadAll(Work() / "kite.tpg") == ReadAll(kOriginals + "/kite.tpg")) << "the original kite is back";
    for (const char* page : {"duck.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"})
        EXPECT_TRUE(ReadAll(Work() / page) == before[page]) << page << ", which shows the original, was changed";
    EXPECT_EQ(ReadAll(Work() / "egg.tpg").size(), 304678u) << "the egg as it was saved at Quit";
}

}  // namespace
