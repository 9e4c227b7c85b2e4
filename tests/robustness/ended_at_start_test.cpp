// The real program ended from outside while it starts: the session asks it to
// end before its window exists, or its X server goes away at a random moment
// of its start-up. Every run must end by itself, with the status of what
// happened and, where there is one, the program's own line before anything
// else on the standard error.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "file_text.h"
#include "platform/window/backend.h"
#include "real_program_fixture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kProgram = TINTOREL_PROGRAM;
const std::string kDisplayLostLine = "tintorel5: the display has gone away.";
const std::string kNoDisplayLine = "tintorel5: there is no display to show the program on.";

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

class EndedAtStart : public RealProgramTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer(plat::kScreenWidth, plat::kScreenHeight));
        if (IsSkipped()) return;
        work_ = PathFor("work");
        fs::create_directories(work_);
        // No settings file: the program starts as it does out of the box.
        setenv("XDG_CONFIG_HOME", PathFor("config").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Starts the program and returns once it runs as itself (the shell that
    // starts it has made way for it), or false after a while.
    bool StartAndWaitForExec() {
        if (!program_.Start({"/bin/sh", "-c", "cd '" + work_ + "' && exec '" + kProgram + "'"}, Display(),
                            PathFor("program.log")))
            return false;
        const fs::path program = fs::canonical(kProgram);
        const std::string exe = "/proc/" + std::to_string(program_.Pid()) + "/exe";
        for (auto start = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - start < 5s;) {
            std::error_code ec;
            if (fs::read_symlink(exe, ec) == program) return true;
            std::this_thread::sleep_for(100us);
        }
        return false;
    }
    std::string Output() const { return FileText(PathFor("program.log")); }

    std::string work_;
};

// --- the session ends it ---------------------------------------------------------

struct EarlySignal {
    const char* name;
    int signal;
};
void PrintTo(const EarlySignal& c, std::ostream* os) { *os << c.name; }

class EarlySignals : public EndedAtStart, public testing::WithParamInterface<EarlySignal> {};

TEST_P(EarlySignals, EndTheProgramWithStatusZeroAtEveryMomentOfItsStart) {
    if (IsSkipped()) return;
    // While the settings are read: the settings file has a bad line, and the
    // program's standard error is a pipe this test has filled, so that the
    // program waits in the middle of telling of that line until the signal
    // is on its way.
    const std::string settings = PathFor("config") + "/tintorel5/settings";
    fs::create_directories(fs::path(settings).parent_path());
    std::ofstream(settings) << "music = loud\n";
    const std::string errors = PathFor("errors");
    ASSERT_EQ(mkfifo(errors.c_str(), 0600), 0);
    const int pipe = open(errors.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    const std::string filler(4096, '.');
    while (write(pipe, filler.data(), filler.size()) > 0) {
    }
    ASSERT_TRUE(program_.Start({"/bin/sh", "-c", "cd '" + work_ + "' && exec '" + kProgram + "' 2>'" + errors + "'"},
                               Display(), PathFor("program.log")));
    const std::string wchan = "/proc/" + std::to_string(program_.Pid()) + "/wchan";
    bool bTelling = false;
    for (auto start = std::chrono::steady_clock::now(); !bTelling && std::chrono::steady_clock::now() - start < 5s;) {
        bTelling = FileText(wchan).find("pipe_write") != std::string::npos;
        if (!bTelling) std::this_thread::sleep_for(100us);
    }
    EXPECT_TRUE(bTelling) << "the program never told of its settings";
    program_.Signal(GetParam().signal);
    std::this_thread::sleep_for(20ms);
    char sink[4096];
    int exitCode = -1;
    for (auto start = std::chrono::steady_clock::now();
         program_.Running() && std::chrono::steady_clock::now() - start < 10s;) {
        while (read(pipe, sink, sizeof sink) > 0) {
        }
        exitCode = program_.Wait(0);
    }
    close(pipe);
    EXPECT_EQ(exitCode, 0) << "while telling of its settings (-1: ended by the signal or still running)";
    program_.Stop();
    fs::remove(settings);

    // From just after the system has loaded the program and its libraries,
    // through the making of the window, to the intro on the screen.
    for (int afterMs : {20, 30, 40, 50, 70, 100, 150, 250}) {
        ASSERT_TRUE(StartAndWaitForExec());
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        program_.Signal(GetParam().signal);
        EXPECT_EQ(program_.Wait(10000), 0) << afterMs << " ms after exec (-1: ended by the signal or still running)\n"
                                           << Output();
        program_.Stop();
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, EarlySignals,
                         testing::Values(EarlySignal{"Term", SIGTERM}, EarlySignal{"HangUp", SIGHUP},
                                         EarlySignal{"Interrupt", SIGINT}),
                         [](const testing::TestParamInfo<EarlySignal>& info) { return std::string(info.param.name); });

// --- the X server goes away --------------------------------------------------------

TEST_F(EndedAtStart, ADisplayLostAtAnyMomentOfTheStartEndsWithItsStatusAndItsLine) {
    if (IsSkipped()) return;
    // Moments from before SDL connects, through the window, the renderer and
    // the first frames; the same ones at every run of the test.
    std::mt19937 moments(20);
    std::uniform_int_distribution<int> afterMs(0, 250);
    int lost = 0;
    for (int run = 0; run < 40; ++run) {
        if (run > 0) {
            ASSERT_NO_FATAL_FAILURE(RestartServer(plat::kScreenWidth, plat::kScreenHeight));
        }
        const int ms = afterMs(moments);
        ASSERT_TRUE(StartAndWaitForExec());
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        KillServer();
        const int exitCode = program_.Wait(10000);
        const std::string output = Output();
        // Lost, or never found when it went before SDL had connected.
        const std::string want = exitCode == 3 ? kNoDisplayLine : kDisplayLostLine;
        EXPECT_TRUE(exitCode == 1 || exitCode == 3)
            << "killed " << ms << " ms after exec: exit " << exitCode << " (-1: a crash)\n" << output;
        EXPECT_EQ(FirstLine(output), want) << "killed " << ms << " ms after exec";
        lost += exitCode == 1;
        program_.Stop();
    }
    EXPECT_GT(lost, 20) << "most moments come after the program has found its display";
}

// --- no display at all -------------------------------------------------------------

TEST(StartWithoutADisplay, SaysSoFirstWhateverSdlsVideoDriversSayWhileTheyLook) {
    char templ[] = "/tmp/tintorel-no-display-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string dir = templ;
    // An X display that is not there, and no run-time folder: the Wayland
    // driver, tried next, complains of it.
    const CommandResult r = RunCommand({"/bin/sh", "-c",
                                        "cd '" + dir + "' && unset WAYLAND_DISPLAY XDG_RUNTIME_DIR && DISPLAY=:31999 " +
                                            "XDG_CONFIG_HOME='" + dir + "' exec '" + kProgram + "' 2>&1"},
                                       "");
    fs::remove_all(dir);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, kNoDisplayLine + "\n");
}

}  // namespace
