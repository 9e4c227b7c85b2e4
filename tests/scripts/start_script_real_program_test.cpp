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

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_text.h"
#include "page/canvas.h"
#include "platform/window/backend.h"
#include "real_program_fixture.h"
#include "shell_command.h"

namespace fs = std::filesystem;

namespace {

const char* const kPages[] = {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"};
const std::string kOriginals = std::string(TINTOREL_BINARY_DIR) + "/data";
const std::string kScript = std::string(TINTOREL_SOURCE_DIR) + "/scripts/tintorel5-start";
// A page the program has saved: its head and one byte a pixel.
constexpr size_t kSavedPageBytes = PAGE_HEAD_BYTES + PAGE_BYTES;

// A background pixel of a line drawing (paper), well inside the page.
std::pair<int, int> BackgroundOf(const std::string& lineDrawing) {
    PAGE_FILE_HEADER header{};
    if (lineDrawing.size() < sizeof header) return {-1, -1};
    std::memcpy(&header, lineDrawing.data(), sizeof header);
    if (lineDrawing.size() < header.bfOffBits + static_cast<size_t>(LINE_DRAWING_BYTES)) return {-1, -1};
    const auto* rows = reinterpret_cast<const uint8_t*>(lineDrawing.data()) + header.bfOffBits;
    for (int y = 200; y < PAGE_HEIGHT; ++y)
        for (int x = 300; x < PAGE_WIDTH; ++x)
            if (!IsLineInDrawing(rows, x, y)) return {x, y};
    return {-1, -1};
}

class ResetWithTheRealProgram : public RealProgramTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer(plat::kScreenWidth, plat::kScreenHeight));
        if (IsSkipped()) return;
        home_ = PathFor("home");
        fs::create_directories(home_);
    }

    fs::path Work() const { return fs::path(home_) / ".local/share/tintorel5"; }

    std::string Environment() const {
        return "env HOME=" + ShellQuoted(home_) + " XDG_CONFIG_HOME=" + ShellQuoted(home_ + "/config") +
               " XDG_DATA_HOME= XDG_STATE_HOME= TINTOREL_HOME= SDL_AUDIODRIVER=dummy TINTOREL_PROGRAM=" +
               ShellQuoted(TINTOREL_PROGRAM) + " TINTOREL_DATA=" + ShellQuoted(kOriginals) + " " + ShellQuoted(kScript);
    }

    bool StartProgram() {
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec " + Environment()};
        if (CanUseOwnNetwork()) argv.insert(argv.begin(), {"unshare", "-rn"});
        return program_.Start(argv, Display(), PathFor("program.log"));
    }

    // The script's --reset-pages: in the running program's namespace while it
    // runs, else in a new one. Its exit code; its standard error in err.
    int Reset(std::string& err) {
        std::string command = Environment() + " --reset-pages >/dev/null 2>" + ShellQuoted(PathFor("reset.err"));
        if (CanUseOwnNetwork()) {
            command = program_.Running() ? "nsenter -t " + std::to_string(program_.Pid()) +
                                               " -U -n --preserve-credentials sh -c " + ShellQuoted(command)
                                         : "unshare -rn sh -c " + ShellQuoted(command);
        }
        const int code = RunCommand({"/bin/sh", "-c", command}, "", 30000).exitCode;
        err = FileText(PathFor("reset.err"));
        return code;
    }

    std::string home_;
};

TEST_F(ResetWithTheRealProgram, IsRefusedWhileItRunsAndThenMovesOnlyTheColouredPage) {
    if (IsSkipped()) return;
    ASSERT_TRUE(StartProgram());
    ASSERT_FALSE(WaitForIntro().empty()) << FileText(PathFor("program.log"));
    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "Return"})) << "the kite came up";
    const auto [x, y] = BackgroundOf(FileText(kOriginals + "/kite.tpg"));
    ASSERT_GE(x, 0);
    ASSERT_TRUE(SendAndWaitForNewScreen(
        {"mousemove", std::to_string(CANVAS_LEFT + x), std::to_string(CANVAS_TOP + y), "click", "1"}, 20))
        << "the fill";
    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "Down"}, 50)) << "the duck came up";
    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "Down"}, 50)) << "the egg came up";

    std::map<std::string, std::string> before;
    for (const char* page : kPages) before[page] = FileText(Work() / page);
    ASSERT_NE(before["kite.tpg"], FileText(kOriginals + "/kite.tpg")) << "the fill was saved when the kite was left";
    ASSERT_EQ(before["duck.tpg"].size(), kSavedPageBytes) << "the duck was saved when it was left";
    std::string err;
    EXPECT_EQ(Reset(err), 1);
    EXPECT_EQ(err, "tintorel5-start: Tintorel 5 is running; close it before putting the original pages back.\n");
    for (const char* page : kPages) EXPECT_TRUE(FileText(Work() / page) == before[page]) << page << " was changed";
    for (const auto& entry : fs::directory_iterator(Work()))
        EXPECT_FALSE(entry.is_directory()) << entry.path() << " was made";

    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "q"})) << "the closing screen";
    Xdotool({"key", "Return"});
    ASSERT_EQ(program_.Wait(15000), 0) << FileText(PathFor("program.log"));
    EXPECT_EQ(FileText(Work() / "egg.tpg").size(), kSavedPageBytes) << "the egg was saved at Quit";

    EXPECT_EQ(Reset(err), 0) << err;
    std::vector<std::string> moved;
    for (const auto& folder : fs::directory_iterator(Work())) {
        if (!folder.is_directory()) continue;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            moved.push_back(entry.path().filename().string());
            EXPECT_TRUE(FileText(entry.path()) == before[moved.back()]) << moved.back() << " kept as it was";
        }
    }
    EXPECT_EQ(moved, std::vector<std::string>{"kite.tpg"}) << "only the coloured page is the child's";
    EXPECT_TRUE(FileText(Work() / "kite.tpg") == FileText(kOriginals + "/kite.tpg")) << "the original kite is back";
    for (const char* page : {"duck.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"})
        EXPECT_TRUE(FileText(Work() / page) == before[page]) << page << ", which shows the original, was changed";
    EXPECT_EQ(FileText(Work() / "egg.tpg").size(), kSavedPageBytes) << "the egg as it was saved at Quit";
}

}  // namespace
