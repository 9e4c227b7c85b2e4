/*
 * Turns each wait with no input queued into one scripted step, then into passing time until the
 * idle limit ends the run.
 */
#include "scripted_display.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "platform/system/clock.h"

void ScriptedDisplay::WaitEvent(int timeoutMs) {
    if (InputQueued()) return;
    if (!steps_.empty()) {
        idleWaits_ = 0;
        // The step leaves the queue before it runs, so a wait inside it goes on to the next one.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return;
    }
    if (++idleWaits_ > idleLimit_) {
        std::fprintf(stderr, "headless: the program kept waiting after the scenario's last step\n");
        std::abort();
    }
    if (auto* clock = dynamic_cast<plat::TestClock*>(plat::CurrentTimeSource())) {
        clock->AdvanceMs(static_cast<uint64_t>(timeoutMs > 0 ? timeoutMs : 1));
    } else {
        timespec ts{0, 1'000'000L};
        nanosleep(&ts, nullptr);
    }
}
