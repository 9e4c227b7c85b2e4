// The multimedia timer over a long run: how far the ticks drift from their
// nominal 1 ms spacing and how late single ticks come.
//   audio_timer_bench [--seconds=N]   (60 s unless told otherwise)

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/audio/multimedia_timer.h"

namespace {

int gSeconds = 60;

struct TickLog {
    std::vector<int64_t> nanos;
};

int64_t NowNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void OnTick(unsigned, unsigned, uintptr_t user, uintptr_t, uintptr_t) {
    auto* log = reinterpret_cast<TickLog*>(user);
    // Stopping at the reserved capacity keeps push_back from reallocating inside the timer
    // callback, which would disturb the timing being measured; further ticks are dropped.
    if (log->nanos.size() < log->nanos.capacity()) log->nanos.push_back(NowNanos());
}

void BM_TimerDriftAndLateness(benchmark::State& state) {
    for (auto _ : state) {
        TickLog log;
        // One slot per nominal 1 ms tick and 1000 spare: 60 s reserves room for 61,000.
        log.nanos.reserve(static_cast<size_t>(gSeconds) * 1000 + 1000);
        plat::timeBeginPeriod(1);
        unsigned id = plat::timeSetEvent(1, 0, OnTick, reinterpret_cast<uintptr_t>(&log), plat::TIME_PERIODIC);
        std::this_thread::sleep_for(std::chrono::seconds(gSeconds));
        // The timer holds the address of log, which lives only for this iteration, so it is killed
        // before the ticks are read.
        plat::timeKillEvent(id);
        plat::timeEndPeriod(1);

        const size_t n = log.nanos.size();
        if (n < 2) {
            state.SkipWithError("no ticks");
            return;
        }
        // Measured from the first tick, so the thread's start-up does not count.
        const int64_t first = log.nanos.front();
        std::vector<double> lateMs(n);
        for (size_t k = 0; k < n; ++k) {
            // Tick k is due k ms after the first, so lateness includes accumulated drift: tick 5
            // arriving 5.3 ms after the first is 0.3 ms late, and an early tick is negative.
            lateMs[k] = static_cast<double>(log.nanos[k] - first - static_cast<int64_t>(k) * 1'000'000) / 1e6;
        }
        // n ticks span n - 1 intervals; the n < 2 check above keeps this divisor from being zero.
        const double nominal = static_cast<double>(n - 1) * 1e6;
        const double actual = static_cast<double>(log.nanos.back() - first);
        std::vector<double> sorted = lateMs;
        std::sort(sorted.begin(), sorted.end());
        state.counters["ticks"] = static_cast<double>(n);
        state.counters["drift_pct"] = (actual - nominal) / nominal * 100.0;
        state.counters["late_p50_ms"] = sorted[n / 2];
        state.counters["late_p99_ms"] = sorted[std::min(n - 1, n * 99 / 100)];
        state.counters["late_max_ms"] = sorted.back();
    }
}
BENCHMARK(BM_TimerDriftAndLateness)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            // atoi returns 0 for text that is not a number, which becomes 1 s here.
            gSeconds = std::max(1, std::atoi(argv[i] + 10));
        } else {
            // The program name in argv[0] passes through too, as Initialize expects it first;
            // --seconds is held back because ReportUnrecognizedArguments would reject it.
            rest.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
