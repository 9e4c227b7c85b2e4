#include "scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/system/instance_lock.h"
#include "platform/system/resources.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

Scenario::Scenario(uint64_t stepMicros) : clock_(1'000'000, stepMicros) {
    // Sound goes nowhere: scenario tests must not reach a real sound server.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char templ[] = "/tmp/tintorel-scenario-XXXXXX";
    if (!mkdtemp(templ)) throw std::runtime_error("cannot make a working directory");
    dir_ = templ;
    // The program's state folder, where a save in place keeps its copy of the
    // old page, is the run's own: made beforehand, so that a working
    // directory a test makes read-only still has one.
    fs::create_directory(dir_ + "/state");
    setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
    plat::InstanceLock::SetTestScope(fs::path(dir_).filename().string());
    oldDir_ = fs::current_path().string();
    fs::current_path(dir_);
    oldClock_ = plat::SetTimeSource(&clock_);
    auto display = std::make_unique<ScriptedDisplay>();
    display_ = display.get();
    plat::InstallBackend(std::move(display));
    plat::SetMessageBoxObserver([this](const plat::MessageBoxRecord& record) {
        boxes_.push_back(record);
        openBox_ = record.result == 0 ? record.box : nullptr;
    });
}

Scenario::~Scenario() {
    // The observer captures this, so it is removed before the members it writes to go away.
    plat::SetMessageBoxObserver(nullptr);
    plat::ShutdownWindows();
    plat::InstallBackend(nullptr);
    plat::SetTimeSource(oldClock_);
    std::error_code ec;
    // Leave the directory before deleting it; the error_code overloads keep a failure from
    // throwing out of the destructor.
    fs::current_path(oldDir_, ec);
    fs::remove_all(dir_, ec);
}

std::string Scenario::DataDir() { return std::string(TINTOREL_BINARY_DIR) + "/data"; }

void Scenario::CopyData() {
    for (const char* name : {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg", "tintorel5.mid"})
        fs::copy_file(DataDir() + "/" + name, PathOf(name), fs::copy_options::overwrite_existing);
}

int Scenario::Run() { return WinMain(plat::GetProgramInstance(), nullptr, "", plat::SW_SHOW); }

std::vector<std::string> Scenario::BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_)
        if (b.result == 0) texts.push_back(b.text);
    return texts;
}
