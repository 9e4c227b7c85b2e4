#pragma once
// Periodic timers in the shape of the Windows multimedia timer calls. Each timer
// is a thread of its own that calls back against absolute deadlines on the
// monotonic clock, so the period does not drift. Killing a timer from another
// thread waits until a callback in progress has returned; a callback may kill
// its own timer (it then ends after the callback returns) and start new ones.
// Tests replace the timers with SetTimerSystem to call the callbacks by hand.
//
// The deadlines are counted on a TimerClock: the monotonic clock unless
// another is put in force. The built-in synthesizer puts its audio output's
// clock in force, so that music sent from a timer is paced by the sound itself
// and lands at the very sample its deadline names.

#include <atomic>
#include <cstdint>

namespace plat {

using LPTIMECALLBACK = void (*)(unsigned uTimerId, unsigned uMsg, uintptr_t dwUser, uintptr_t dw1, uintptr_t dw2);

inline constexpr unsigned TIME_ONESHOT = 0;
inline constexpr unsigned TIME_PERIODIC = 1;
inline constexpr unsigned TIMERR_NOERROR = 0;
inline constexpr unsigned TIMERR_NOCANDO = 97;

struct TIMECAPS {
    unsigned wPeriodMin;
    unsigned wPeriodMax;
};

class TimerSystem {
public:
    virtual ~TimerSystem() = default;
    // Returns the timer's id, never 0 and never reused; 0 on failure.
    virtual unsigned SetEvent(unsigned periodMs, LPTIMECALLBACK callback, uintptr_t user, unsigned flags) = 0;
    virtual unsigned KillEvent(unsigned timerId) = 0;
};

// Null restores the thread timers. Returns the previous system.
TimerSystem* SetTimerSystem(TimerSystem* system);

// The monotonic system clock, in nanoseconds.
uint64_t MonotonicNanos();

class TimerClock {
public:
    virtual ~TimerClock() = default;
    virtual uint64_t NowNanos() = 0;
    // Returns once NowNanos() has reached deadline, or soon after stop is set
    // and Wake called.
    virtual void WaitUntil(uint64_t deadline, const std::atomic<bool>& stop) = 0;
    virtual void Wake() = 0;
};

// Timers started from now on count on clock (null: the monotonic clock), which
// must outlive them. Returns the previous clock, null for the monotonic one.
TimerClock* SetTimerClock(TimerClock* clock);

// Inside a timer's callback: the clock the timer counts on and the deadline
// this call is for. Elsewhere: {nullptr, 0}.
struct TimerCall {
    TimerClock* clock = nullptr;
    uint64_t deadline = 0;
};
TimerCall CurrentTimerCall();

unsigned timeGetDevCaps(TIMECAPS* caps, unsigned size);
unsigned timeBeginPeriod(unsigned periodMs);
unsigned timeEndPeriod(unsigned periodMs);
// Periods begun and not yet ended, so tests can see that they pair up.
int TimerPeriodsBegun();
unsigned timeSetEvent(unsigned delayMs, unsigned resolutionMs, LPTIMECALLBACK callback, uintptr_t user, unsigned flags);
unsigned timeKillEvent(unsigned timerId);

}  // namespace plat
