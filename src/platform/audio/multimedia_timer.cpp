// The thread timers behind timeSetEvent: one thread per timer, waiting for
// absolute deadlines on its clock; on the monotonic clock that is
// clock_nanosleep(TIMER_ABSTIME).

#include "platform/audio/multimedia_timer.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace plat {
namespace {

constexpr uint64_t kNanosPerMs = 1'000'000;
constexpr uint64_t kNanosPerSecond = 1'000'000'000;
// After a stall longer than this (a suspended machine), the timer starts its
// deadlines afresh instead of calling back in a burst to catch up.
constexpr uint64_t kCatchUpLimitNanos = 100 * kNanosPerMs;

class MonotonicClock final : public TimerClock {
public:
    uint64_t NowNanos() override { return MonotonicNanos(); }
    void WaitUntil(uint64_t deadline, const std::atomic<bool>&) override {
        timespec at{};
        at.tv_sec = static_cast<time_t>(deadline / kNanosPerSecond);
        at.tv_nsec = static_cast<long>(deadline % kNanosPerSecond);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
    }
    // A sleeper wakes at its deadline, at most one period away.
    void Wake() override {}
};

constinit MonotonicClock gMonotonic;
std::atomic<TimerClock*> gClock{nullptr};
thread_local TimerCall tCall;

struct TimerThread {
    unsigned id = 0;
    unsigned periodMs = 1;
    unsigned flags = 0;
    LPTIMECALLBACK callback = nullptr;
    uintptr_t user = 0;
    TimerClock* clock = &gMonotonic;
    std::atomic<bool> stop{false};
    std::thread thread;

    void Run() {
        // Like a system multimedia timer, the thread asks for real-time
        // priority so that a busy machine does not make the music stumble;
        // without the right to it, it runs at normal priority.
        sched_param priority{};
        priority.sched_priority = 1;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        const uint64_t period = static_cast<uint64_t>(periodMs) * kNanosPerMs;
        uint64_t deadline = clock->NowNanos();
        for (;;) {
            deadline += period;
            clock->WaitUntil(deadline, stop);
            if (stop.load()) return;
            tCall = {clock, deadline};
            callback(id, 0, user, 0, 0);
            tCall = {};
            if (stop.load() || (flags & TIME_PERIODIC) == 0) return;
            const uint64_t now = clock->NowNanos();
            if (now > deadline + kCatchUpLimitNanos) deadline = now;
        }
    }
};

// Constant-initialised, so it outlives every object that stops a timer from its
// destructor at program end.
class ThreadTimers final : public TimerSystem {
public:
    ~ThreadTimers() override {
        for (auto& slot : slots_) {
            if (slot) KillEvent(slot->id);
        }
    }

    unsigned SetEvent(unsigned periodMs, LPTIMECALLBACK callback, uintptr_t user, unsigned flags) override {
        std::lock_guard lock(mutex_);
        for (auto& slot : slots_) {
            if (slot) continue;
            auto timer = std::make_shared<TimerThread>();
            timer->id = ++lastId_;
            timer->periodMs = periodMs ? periodMs : 1;
            timer->flags = flags;
            timer->callback = callback;
            timer->user = user;
            if (TimerClock* clock = gClock.load()) timer->clock = clock;
            timer->thread = std::thread([timer] { timer->Run(); });
            slot = timer;
            return timer->id;
        }
        return 0;
    }

    unsigned KillEvent(unsigned timerId) override {
        std::shared_ptr<TimerThread> timer;
        {
            std::lock_guard lock(mutex_);
            for (auto& slot : slots_) {
                if (slot && slot->id == timerId) {
                    timer = std::move(slot);
                    slot.reset();
                    break;
                }
            }
        }
        if (!timer) return TIMERR_NOCANDO;
        timer->stop.store(true);
        timer->clock->Wake();
        // A callback that kills its own timer cannot wait for itself: the thread
        // ends once the callback has returned.
        if (timer->thread.get_id() == std::this_thread::get_id()) {
            timer->thread.detach();
        } else {
            timer->thread.join();
        }
        return TIMERR_NOERROR;
    }

private:
    std::mutex mutex_;
    std::array<std::shared_ptr<TimerThread>, 16> slots_{};
    unsigned lastId_ = 0;
};

constinit ThreadTimers gThreadTimers;
TimerSystem* gTimers = &gThreadTimers;
std::atomic<int> gPeriodsBegun{0};

}  // namespace

uint64_t MonotonicNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * kNanosPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

TimerSystem* SetTimerSystem(TimerSystem* system) {
    TimerSystem* old = gTimers;
    gTimers = system ? system : &gThreadTimers;
    return old;
}

TimerClock* SetTimerClock(TimerClock* clock) { return gClock.exchange(clock); }

TimerCall CurrentTimerCall() { return tCall; }

unsigned timeGetDevCaps(TIMECAPS* caps, unsigned size) {
    if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    caps->wPeriodMin = 1;
    caps->wPeriodMax = 1'000'000;
    return TIMERR_NOERROR;
}

// The thread timers always run at the period asked for; these only count, so
// that the pairing of begin and end can be checked.
unsigned timeBeginPeriod(unsigned) {
    gPeriodsBegun.fetch_add(1);
    return TIMERR_NOERROR;
}

unsigned timeEndPeriod(unsigned) {
    gPeriodsBegun.fetch_sub(1);
    return TIMERR_NOERROR;
}

int TimerPeriodsBegun() { return gPeriodsBegun.load(); }

unsigned timeSetEvent(unsigned delayMs, unsigned, LPTIMECALLBACK callback, uintptr_t user, unsigned flags) {
    return gTimers->SetEvent(delayMs, callback, user, flags);
}

unsigned timeKillEvent(unsigned timerId) { return gTimers->KillEvent(timerId); }

}  // namespace plat
