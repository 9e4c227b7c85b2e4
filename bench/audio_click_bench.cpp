// Click-to-sound latency: from PlaySound to the callback that hands the
// click's first samples to the audio device. Uses the SDL driver named by
// SDL_AUDIODRIVER; without one, SDL's disk driver into /dev/null, which paces
// its buffers like a sound card.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "audio/audio_test_support.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/wave_player.h"

namespace {

void BM_ClickToSound(benchmark::State& state) {
    if (!std::getenv("SDL_AUDIODRIVER")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }
    static const audio_test::Bytes click = audio_test::WaveImage(16, 0.105);
    if (!plat::PrepareWave(click.data(), click.size())) {
        state.SkipWithError("no audio output");
        return;
    }
    std::vector<double> latencies;
    int nClick = 0;
    for (auto _ : state) {
        // Clicks come at any moment of the device's buffer period, not just
        // after a callback: wait a varying 0-6.5 ms first (not timed).
        std::this_thread::sleep_for(std::chrono::microseconds((nClick++ * 370) % 6500));
        uint64_t before = plat::WavesStarted();
        auto start = std::chrono::steady_clock::now();
        plat::PlaySound(click.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY);
        while (plat::WavesStarted() == before) {
        }
        auto end = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        latencies.push_back(seconds * 1000.0);
        plat::PlaySound(nullptr, nullptr, 0);
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    state.counters["max_ms"] = latencies.back();
    state.counters["rate_hz"] = plat::AudioOutputRate();
    state.counters["buffer_frames"] = plat::AudioOutputBufferFrames();
}
BENCHMARK(BM_ClickToSound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
