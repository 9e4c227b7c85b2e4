/*
 * Readiness is found by polling the screen, as the program sends the test no signal: a window must
 * exist and its middle pixel must differ from 0.
 */
#include "real_program_fixture.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/window/backend.h"

void RealProgramTest::TearDown() {
    program_.Stop();
    XvfbTest::TearDown();
}

void RealProgramTest::CopyStartingFiles(const std::string& folder) {
    std::filesystem::create_directories(folder);
    // copy_file throws if the target exists, so folder must not hold these files yet.
    for (const char* name : {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg", "tintorel5.mid"})
        std::filesystem::copy_file(std::string(TINTOREL_BINARY_DIR) + "/data/" + name, folder + "/" + name);
}

std::string RealProgramTest::WaitForIntro(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        const std::string id = FindWindow(kProgramWindow);
        if (!id.empty()) {
            const WindowPlace p = PlaceOf(id);
            const ScreenImage s = Capture();
            const int x = p.x + p.width / 2, y = p.y + p.height / 2;
            // A middle outside the captured screen counts as not ready and is tried again.
            if (x >= 0 && y >= 0 && x < s.width && y < s.height && s.At(x, y) != 0) return id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return "";
}

void FreshStartTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(StartServer(plat::kScreenWidth, plat::kScreenHeight));
    // A skip inside StartServer returns only from there and is no fatal failure, so it is checked
    // here.
    if (IsSkipped()) return;
    work_ = PathFor("work");
    CopyStartingFiles(work_);
    setenv("XDG_CONFIG_HOME", PathFor("config").c_str(), 1);
}
