#pragma once
// Runs the whole program on the headless display, in a fresh working
// directory (with the program's state folder in it, state/tintorel5), on a
// test clock.
//
//   Scenario s;
//   s.CopyData();                       // the six pages and the song
//   s.Step([&] { s.Display().Press(plat::VK_RETURN, 13); });
//   s.Step([&] { ...check the program's state or frame... });
//   s.Step([&] { s.Display().Type('q'); });
//   ...
//   EXPECT_EQ(s.Run(), 0);
//
// Steps run one at a time whenever the program waits with nothing to do.
// Message boxes are recorded as they open and close; a step answers one by
// pressing a key (Enter for the first button, Esc for Cancel).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/window/window.h"
#include "screen/buttons.h"
#include "scripted_display.h"

class Scenario {
public:
    // stepMicros: how far the test clock moves at every reading, so that
    // loops that wait by watching the clock come to an end.
    explicit Scenario(uint64_t stepMicros = 10);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    ScriptedDisplay& Display() { return *display_; }
    plat::TestClock& Clock() { return clock_; }
    const std::string& Dir() const { return dir_; }
    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

    // Copies the generated pages and song from the build into the working directory.
    void CopyData();
    void Step(std::function<void()> step) { display_->AddStep(std::move(step)); }
    // Runs the program to its end; returns its exit code.
    int Run();

    // Every message box seen: one record when it opened (result 0), one when it closed.
    const std::vector<plat::MessageBoxRecord>& Boxes() const { return boxes_; }
    // The texts of the boxes opened so far, in order.
    std::vector<std::string> BoxTexts() const;
    // The message box open now, or null.
    plat::Window* OpenBox() const { return openBox_; }

    static std::string DataDir();

private:
    ScriptedDisplay* display_ = nullptr;
    plat::TestClock clock_;
    plat::TimeSource* oldClock_ = nullptr;
    std::string dir_;
    std::string oldDir_;
    std::vector<plat::MessageBoxRecord> boxes_;
    plat::Window* openBox_ = nullptr;
};

// The middle of a button, where a child's click lands.
inline plat::Point Centre(const BUTTON_DEF& b) { return {b.x + b.nWidth / 2, b.y + b.nHeight / 2}; }
