#pragma once
// Periodic timers in the shape of the Windows multimedia timer calls. Each timer
// is a thread of its own that calls back against absolute deadlines on the
// monotonic clock, so the period does not drift. Killing a timer from another
// thread waits until a callback in progress has returned; a callback may kill
// its own timer (it then ends after the callback returns) and start new ones.
// Tests replace the timers with SetTimerSystem to call the callbacks by hand.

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

unsigned timeGetDevCaps(TIMECAPS* caps, unsigned size);
unsigned timeBeginPeriod(unsigned periodMs);
unsigned timeEndPeriod(unsigned periodMs);
// Periods begun and not yet ended, so tests can see that they pair up.
int TimerPeriodsBegun();
unsigned timeSetEvent(unsigned delayMs, unsigned resolutionMs, LPTIMECALLBACK callback, uintptr_t user, unsigned flags);
unsigned timeKillEvent(unsigned timerId);

}  // namespace plat
