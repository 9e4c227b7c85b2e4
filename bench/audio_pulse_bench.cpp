// The audio output on a real sound server: a private PulseAudio with null
// sinks, their monitors recorded with parecord (the path SDL takes on a
// family's desktop).
//
//   Gaps: the song on the built-in synthesizer with the program's sound
//   effects over it (a click, a fill sound, a loop, every few hundred ms) and
//   the main thread busy in bursts as in a fill; counts the runs of exact
//   silence of 1 ms or more in what the monitor heard. In the same run a plain
//   client (pacat) plays a continuous tone into a second sink with the same
//   latency asked of the server: baseline_gaps is what this machine loses
//   whoever plays.
//   ClickToMonitor: from PlaySound to the moment the click's first sample
//   reaches the monitor, measured on the monitor's recording, with the device
//   running.
//   ClickAfterRest: the same for a click that wakes the device after it has
//   rested for the quiet.
//
//   build/bench/audio_pulse_bench [--seconds=N] [--latency=MS]
//   (20 s of music unless told otherwise; the program's own server latency
//   unless told otherwise)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_test_support.h"
#include "audio/midi_messages.h"
#include "audio/private_pulse.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/wave_player.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int gSeconds = 20;
audio_test::PrivatePulse gServer;

std::string SongPath() {
    return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "data" / "tintorel5.mid").string();
}

// Keeps the calling thread busy for ms, as a fill keeps the main thread.
void Busy(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    volatile unsigned sink = 0;
    while (Clock::now() < end) sink = sink + 1;
}

void BM_Gaps(benchmark::State& state) {
    static const audio_test::Bytes click = audio_test::WaveImage(16, 0.105);
    static const audio_test::Bytes fill = audio_test::WaveImage(8, 0.45);
    static const audio_test::Bytes loop = audio_test::WaveImage(16, 0.05);
    for (auto _ : state) {
        audio_test::MonitorRecorder recorder, baselineRecorder;
        audio_test::ToneClient tone;
        if (!recorder.Start(gServer, gServer.Sink()) || !baselineRecorder.Start(gServer, gServer.BaselineSink())) {
            state.SkipWithError("parecord does not record the monitor");
            return;
        }
        if (!tone.Start(gServer, gServer.BaselineSink(), plat::AudioServerLatencyMs())) {
            state.SkipWithError("pacat does not start");
            return;
        }
        const size_t baselineFrom = baselineRecorder.Frames();
        for (const auto* w : {&click, &fill, &loop}) plat::PrepareWave(w->data(), w->size());
        const std::string song = SongPath();
        MIDIMESSAGES player;
        player.User_Opendevice();
        player.PlayMidiFile(song.c_str());
        const auto end = Clock::now() + std::chrono::seconds(gSeconds);
        for (int n = 0; Clock::now() < end; ++n) {
            switch (n % 4) {
            case 0: plat::PlaySound(click.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY); break;
            case 1: plat::PlaySound(fill.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY); break;
            case 2: plat::PlaySound(loop.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY | plat::SND_LOOP); break;
            default: plat::PlaySound(nullptr, nullptr, 0); break;
            }
            Busy(150);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const size_t baselineEnd = baselineRecorder.Frames();
        player.CloseDevice();
        plat::PlaySound(nullptr, nullptr, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        recorder.Stop();
        tone.Stop();
        baselineRecorder.Stop();
        const std::vector<float> baseline = baselineRecorder.Samples(baselineFrom, baselineEnd);
        const audio_test::SilentGaps baselineGaps = audio_test::FindSilentGaps(
            baseline, audio_test::PrivatePulse::kChannels, audio_test::PrivatePulse::kRate / 1000);
        state.counters["baseline_gaps"] = static_cast<double>(baselineGaps.Count());
        state.counters["latency_ms"] = plat::AudioServerLatencyMs();
        const std::vector<float> samples = recorder.Samples();
        const audio_test::SilentGaps gaps =
            audio_test::FindSilentGaps(samples, audio_test::PrivatePulse::kChannels, audio_test::PrivatePulse::kRate / 1000);
        state.counters["gaps"] = static_cast<double>(gaps.Count());
        state.counters["gap_pct"] = 100.0 * static_cast<double>(gaps.frames) /
                                    static_cast<double>(std::max<size_t>(1, samples.size() / 2));
        state.counters["longest_ms"] = 1000.0 * static_cast<double>(gaps.longestFrames) / audio_test::PrivatePulse::kRate;
        state.counters["buffer_frames"] = plat::AudioOutputBufferFrames();
        plat::CloseAudioOutput();
    }
}
BENCHMARK(BM_Gaps)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Clicks one by one; after each the recording is searched for its first
// sample. rest: wait until the device rests before each click.
void Clicks(benchmark::State& state, bool rest) {
    static const audio_test::Bytes click = audio_test::WaveImage(16, 0.105);
    audio_test::MonitorRecorder recorder;
    if (!recorder.Start(gServer, gServer.Sink()) || !plat::OpenAudioOutput() ||
        !plat::PrepareWave(click.data(), click.size())) {
        state.SkipWithError("no recording or no audio output");
        return;
    }
    std::vector<double> latencies;
    int nClick = 0;
    for (auto _ : state) {
        // Clicks come at any moment of the device's buffer period.
        std::this_thread::sleep_for(std::chrono::microseconds(150'000 + (nClick++ * 370) % 6500));
        while (rest && plat::AudioOutputRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const size_t from = recorder.Frames();
        const auto start = Clock::now();
        plat::PlaySound(click.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY);
        // Wait until the click is in the recording, then find its first sample.
        size_t heard = 0;
        while (heard == 0 && Clock::now() - start < std::chrono::seconds(2)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::vector<float> s = recorder.Samples(from);
            for (size_t f = 0; f < s.size() / 2; ++f) {
                if (s[2 * f] != 0.0f || s[2 * f + 1] != 0.0f) {
                    heard = from + f;
                    break;
                }
            }
        }
        plat::PlaySound(nullptr, nullptr, 0);
        if (heard == 0) {
            state.SkipWithError("the click never reached the monitor");
            return;
        }
        // The stop must be heard too before the next click.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const double ms = std::chrono::duration<double, std::milli>(recorder.FrameTime(heard) - start).count();
        state.SetIterationTime(ms / 1000.0);
        latencies.push_back(ms);
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    state.counters["max_ms"] = latencies.back();
    state.counters["buffer_frames"] = plat::AudioOutputBufferFrames();
    state.counters["latency_ms"] = plat::AudioServerLatencyMs();
    recorder.Stop();
    plat::CloseAudioOutput();
}

void BM_ClickToMonitor(benchmark::State& state) { Clicks(state, false); }
BENCHMARK(BM_ClickToMonitor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_ClickAfterRest(benchmark::State& state) { Clicks(state, true); }
BENCHMARK(BM_ClickAfterRest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            gSeconds = std::max(1, std::atoi(argv[i] + 10));
        } else if (std::strncmp(argv[i], "--latency=", 10) == 0) {
            // As a user's own setting: the program defers to it.
            setenv("PULSE_LATENCY_MSEC", argv[i] + 10, 1);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!gServer.Start()) {
        std::fprintf(stderr, "audio_pulse_bench: no private PulseAudio: %s\n", gServer.Error().c_str());
        return 1;
    }
    gServer.UseInThisProcess();
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
