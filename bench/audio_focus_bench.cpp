// Getting the focus back: how long the user-interface thread is held in
// MidiManager.ActivateApp(1) after an ActivateApp(0), with the built-in
// synthesizer and the real song, against the pause that the device's opening
// sequence itself calls for (a reset, then 16 program changes 10 ms apart).
// The sound goes to SDL's disk driver into /dev/null.
//
//   build/bench/audio_focus_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "audio/midi_manager.h"
#include "audio/midi_messages.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kSpecifiedPauseMs = 16 * 10;

void BM_FocusReturn(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    const fs::path data = fs::canonical("/proc/self/exe").parent_path().parent_path() / "data";
    const std::string dir = fs::temp_directory_path() / ("tintorel-focus-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(data / "tintorel5.mid", fs::path(dir) / "tintorel5.mid", fs::copy_options::overwrite_existing);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    static const char* const names[] = {"tintorel5.mid", nullptr};
    MidiManager.ActivateApp(1);
    MidiManager.InitializeFileNames(names);
    MidiManager.bInitialized = 1;
    if (!MidiMessages.objFile.hMidiOut) {
        state.SkipWithError("no synthesizer");
        return;
    }
    for (auto _ : state) {
        MidiManager.ActivateApp(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto start = Clock::now();
        MidiManager.ActivateApp(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    state.counters["specified_pause_ms"] = kSpecifiedPauseMs;
    MidiManager.CloseMusic();
    fs::current_path(old);
    fs::remove_all(dir);
}
BENCHMARK(BM_FocusReturn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
