#pragma once
// The headless display with a test at the other side of it, running a list
// of steps. The program runs until it waits with nothing to do; then the next
// step runs (it may queue input, answer a message box by pressing a key, look
// at the frame or the program's state). When the program keeps waiting after
// the last step, time moves on by the wait (on a test clock) and, after a long
// while, the run is ended as a failed scenario rather than hanging.

#include <cstddef>
#include <deque>
#include <functional>

#include "platform/backends/headless/headless_backend.h"

class ScriptedDisplay final : public plat::HeadlessBackend {
public:
    void AddStep(std::function<void()> step) { steps_.push_back(std::move(step)); }
    size_t StepsLeft() const { return steps_.size(); }
    // Waits with no step left before the scenario counts as stuck.
    void SetIdleLimit(long waits) { idleLimit_ = waits; }

    void WaitEvent(int timeoutMs) override;

private:
    std::deque<std::function<void()>> steps_;
    long idleWaits_ = 0;
    long idleLimit_ = 200000;
};
