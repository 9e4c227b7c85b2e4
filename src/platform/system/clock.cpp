/*
 * Derives the coarse tick, the fine clock and the sleeps from one replaceable time source, so a
 * test clock moves them all together.
 */
#include "platform/system/clock.h"

#include <time.h>

#include <cerrno>

namespace plat {
namespace {

class MonotonicClock final : public TimeSource {
public:
    uint64_t NowMicros() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<uint64_t>(ts.tv_sec) * 1'000'000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
    }
    void WaitUntil(uint64_t micros) override {
        const timespec ts{static_cast<time_t>(micros / 1'000'000u), static_cast<long>(micros % 1'000'000u) * 1000L};
        // A signal can end the sleep early. The deadline is absolute, so going round again does
        // not lengthen the wait.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
};

MonotonicClock gMonotonic;
TimeSource* gSource = &gMonotonic;

}  // namespace

TimeSource* SystemTimeSource() { return &gMonotonic; }

TimeSource* SetTimeSource(TimeSource* source) {
    TimeSource* old = gSource;
    // gSource is never null, so its readers need no check.
    gSource = source ? source : &gMonotonic;
    return old;
}

TimeSource* CurrentTimeSource() { return gSource; }

uint32_t GetTickCount() {
    // Whole ticks of 1/64 s, expressed in milliseconds: 0, 15, 31, 46, 62, ...
    uint64_t ticks = gSource->NowMicros() / kTickMicros;
    return static_cast<uint32_t>(ticks * kTickMicros / 1000u);
}

uint32_t timeGetTime() { return static_cast<uint32_t>(gSource->NowMicros() / 1000u); }

void Sleep(uint32_t ms) { gSource->WaitUntil(gSource->NowMicros() + uint64_t{ms} * 1000u); }

uint32_t SleepUntilNextTick() {
    // Always moves to a later tick: at exactly 31250 microseconds it waits until 46875, and the
    // count goes from 31 to 46.
    gSource->WaitUntil((gSource->NowMicros() / kTickMicros + 1) * kTickMicros);
    return GetTickCount();
}

}  // namespace plat
