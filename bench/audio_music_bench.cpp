// What the music costs, against FluidSynth's own command-line player.
//
//   Music: the song on the built-in synthesizer through the audio output, in
//   real time, for --seconds (20 unless told otherwise): the CPU time of the
//   whole process (every thread; the main thread only sleeps) per second of
//   audio, and how it splits over the threads.
//   FluidsynthCli: `fluidsynth -ni -F out.wav` rendering the same song with the
//   same SoundFont at the same sample rate: its CPU time per second of the
//   audio it wrote. Its start-up (loading the SoundFont) is measured apart with
//   an empty song and taken off, so both figures are the cost of the music.
//   Idle: the device open and the synthesizer attached, no song and no sound,
//   for 10 s from 4 s after the device was opened (by then the output has
//   been quiet long enough to rest, except on the disk driver, where it never
//   rests): CPU time per second.
//
// The sound goes to a private PulseAudio when one can start here, else (or
// with --output=disk) to SDL's disk driver into /dev/null, which paces its
// buffers like a sound card: there the figures are the music's own, without
// the sound server's client library.
//
//   build/bench/audio_music_bench [--seconds=N] [--output=disk]

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_test_support.h"
#include "audio/midi_messages.h"
#include "audio/private_pulse.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/fluid_synth_port.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int gSeconds = 20;
audio_test::PrivatePulse gServer;
double gMusicMsPerSecond = 0;
double gCliMsPerSecond = 0;
double gIdleMsPerSecond = 0;

std::string SongPath() {
    return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "data" / "tintorel5.mid").string();
}

// The CPU milliseconds, user and system, of a resource usage.
double CpuMs(const rusage& r) {
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

double ProcessCpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return CpuMs(r);
}

// CPU milliseconds of every thread of this process, by thread name.
std::map<std::string, double> ThreadCpuMs() {
    std::map<std::string, double> out;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        size_t close = text.rfind(')');
        size_t open = text.find('(');
        if (close == std::string::npos || open == std::string::npos) continue;
        std::string name = text.substr(open + 1, close - open - 1);
        std::vector<std::string> fields;
        std::string field;
        for (char c : text.substr(close + 2)) {
            if (c == ' ') {
                fields.push_back(field);
                field.clear();
            } else {
                field += c;
            }
        }
        if (fields.size() < 13) continue;
        // Fields 14 and 15 of the line (utime, stime), counted after the name.
        out[name] += (std::stod(fields[11]) + std::stod(fields[12])) * 1e3 / tick;
    }
    return out;
}

bool gPulse = false;

// The CPU milliseconds per second that each thread name used between two looks.
void CountThreads(benchmark::State& state, const std::map<std::string, double>& before,
                  const std::map<std::string, double>& after, double seconds) {
    for (const auto& [name, ms] : after) {
        auto it = before.find(name);
        double used = ms - (it == before.end() ? 0 : it->second);
        if (used > 0.5) state.counters["thread " + name] = used / seconds;
    }
}

void UseOutput() {
    if (gPulse) return;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
}

void BM_Music(benchmark::State& state) {
    UseOutput();
    const std::string song = SongPath();
    for (auto _ : state) {
        MIDIMESSAGES player;
        player.User_Opendevice();
        if (!player.objFile.hMidiOut) {
            state.SkipWithError("no synthesizer");
            return;
        }
        player.PlayMidiFile(song.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::map<std::string, double> threadsBefore = ThreadCpuMs();
        const double before = ProcessCpuMs();
        const uint64_t framesBefore = plat::AudioFramesRendered();
        std::this_thread::sleep_for(std::chrono::seconds(gSeconds));
        const double cpu = ProcessCpuMs() - before;
        const double audioSeconds =
            static_cast<double>(plat::AudioFramesRendered() - framesBefore) / plat::AudioOutputRate();
        const std::map<std::string, double> threadsAfter = ThreadCpuMs();
        player.CloseDevice();
        gMusicMsPerSecond = cpu / audioSeconds;
        state.counters["cpu_ms_per_audio_s"] = gMusicMsPerSecond;
        CountThreads(state, threadsBefore, threadsAfter, audioSeconds);
        state.counters["buffer_frames"] = plat::AudioOutputBufferFrames();
        state.counters["rate_hz"] = plat::AudioOutputRate();
    }
}
BENCHMARK(BM_Music)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// CPU milliseconds of one run of the command-line player on midi at rate.
double CliRun(const std::string& midi, int rate, const std::string& wav) {
    const char* soundFont = plat::FindSoundFont();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::string r = std::to_string(rate);
        execlp("fluidsynth", "fluidsynth", "-ni", "-q", "-r", r.c_str(), "-F", wav.c_str(), soundFont, midi.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage r{};
    wait4(pid, &status, 0, &r);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return CpuMs(r);
}

void BM_FluidsynthCli(benchmark::State& state) {
    UseOutput();
    // The rate the program's own output runs at.
    if (!plat::OpenAudioOutput()) {
        state.SkipWithError("no audio output");
        return;
    }
    const int rate = plat::AudioOutputRate();
    plat::CloseAudioOutput();
    const std::string dir = fs::temp_directory_path() / ("tintorel-cli-" + std::to_string(getpid()));
    fs::create_directories(dir);
    audio_test::TempFile empty(audio_test::Song({}));
    const std::string wav = dir + "/out.wav";
    for (auto _ : state) {
        const double fixed = CliRun(empty.Path(), rate, wav);
        const double whole = CliRun(SongPath(), rate, wav);
        if (fixed < 0 || whole < 0) {
            state.SkipWithError("fluidsynth cannot run here");
            break;
        }
        const double audioSeconds = static_cast<double>(fs::file_size(wav) - 44) / (4.0 * rate);
        gCliMsPerSecond = (whole - fixed) / audioSeconds;
        state.counters["cpu_ms_per_audio_s"] = gCliMsPerSecond;
        state.counters["startup_ms"] = fixed;
        state.counters["audio_s"] = audioSeconds;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_FluidsynthCli)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Idle(benchmark::State& state) {
    UseOutput();
    for (auto _ : state) {
        MIDIMESSAGES player;
        player.User_Opendevice();
        if (!player.objFile.hMidiOut) {
            state.SkipWithError("no synthesizer");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(4));
        state.counters["resting"] = plat::AudioOutputRunning() ? 0 : 1;
        const std::map<std::string, double> threadsBefore = ThreadCpuMs();
        const double before = ProcessCpuMs();
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        gIdleMsPerSecond = (ProcessCpuMs() - before) / seconds;
        state.counters["cpu_ms_per_s"] = gIdleMsPerSecond;
        CountThreads(state, threadsBefore, ThreadCpuMs(), seconds);
        player.CloseDevice();
    }
}
BENCHMARK(BM_Idle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    bool disk = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            gSeconds = std::max(1, std::atoi(argv[i] + 10));
        } else if (std::strcmp(argv[i], "--output=disk") == 0) {
            disk = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (disk) {
        std::fprintf(stderr, "audio_music_bench: SDL's disk driver\n");
    } else if (gServer.Start()) {
        gServer.UseInThisProcess();
        gPulse = true;
    } else {
        std::fprintf(stderr, "audio_music_bench: no private PulseAudio (%s): SDL's disk driver\n",
                     gServer.Error().c_str());
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gMusicMsPerSecond > 0 && gCliMsPerSecond > 0) {
        std::printf("\nCPU per second of audio: the program's music %.2f ms, fluidsynth -ni -F %.2f ms, ratio %.2f\n",
                    gMusicMsPerSecond, gCliMsPerSecond, gMusicMsPerSecond / gCliMsPerSecond);
    }
    if (gIdleMsPerSecond > 0) {
        std::printf("Idle, device open and synthesizer attached: %.2f ms of CPU per second (%.2f %% of a core)\n",
                    gIdleMsPerSecond, gIdleMsPerSecond / 10.0);
    }
    return 0;
}
