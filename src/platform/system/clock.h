#pragma once
// The program's clocks.
//
// GetTickCount is the coarse system tick: milliseconds that advance in steps of
// 15.625 ms (1/64 s). The fill and wipe animations pace themselves by changes of
// this count, so its step decides their speed. timeGetTime is the fine clock, in
// whole milliseconds. Both read one time source, which tests replace with a
// clock they control.

#include <cstdint>

namespace plat {

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Microseconds since an arbitrary start; never goes backwards.
    virtual uint64_t NowMicros() = 0;
    // Returns once NowMicros() has reached micros: the system clock sleeps, a
    // test clock moves on to it.
    virtual void WaitUntil(uint64_t micros) = 0;
};

// A clock for tests: time moves only when the test says so, or by a fixed step
// at every reading, so that loops that wait by reading the clock still end.
class TestClock final : public TimeSource {
public:
    explicit TestClock(uint64_t startMicros = 1'000'000, uint64_t stepPerReadMicros = 0)
        : now_(startMicros), step_(stepPerReadMicros) {}
    uint64_t NowMicros() override {
        uint64_t t = now_;
        now_ += step_;
        return t;
    }
    void WaitUntil(uint64_t micros) override {
        if (now_ < micros) now_ = micros;
    }
    void Advance(uint64_t micros) { now_ += micros; }
    void AdvanceMs(uint64_t ms) { now_ += ms * 1000; }
    void SetStep(uint64_t stepPerReadMicros) { step_ = stepPerReadMicros; }
    uint64_t Peek() const { return now_; }

private:
    uint64_t now_;
    uint64_t step_;
};

// The monotonic system clock, the default.
TimeSource* SystemTimeSource();
// Replaces the time source (null restores the system clock). Returns the old one.
TimeSource* SetTimeSource(TimeSource* source);
TimeSource* CurrentTimeSource();

uint32_t GetTickCount();
uint32_t timeGetTime();
// Sleeps on the real clock, or advances a test clock by the same amount.
void Sleep(uint32_t ms);
// Sleeps until GetTickCount next changes (a test clock moves on to that
// moment) and returns the new count.
uint32_t SleepUntilNextTick();

// Length of one system tick in microseconds.
inline constexpr uint64_t kTickMicros = 15625;

}  // namespace plat
