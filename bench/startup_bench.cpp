// Start-up of the real program against the smallest SDL program, on a private
// Xvfb of 800 x 600 (or the size --screen gives), both as it is (a window shown at once) and making its
// window full-screen the way the program does (hidden, renderer, texture,
// full-screen desktop, then shown; SDL's X11 code waits for a window manager
// that Xvfb does not have at that step).
//
// Time: from just before exec until the screen shows the first frame. The
// screen is read straight from the X server (one pixel at each of a few sample
// points, every 2 ms); the frame counts as shown when every sample has the
// colour of the settled frame, learnt once from a run left to settle for 3 s.
// For the program that frame is the intro screen; for the empty SDL window it
// is its one plain frame.
// Memory: the child's peak resident set (getrusage through wait4), with the
// child left running for 1 s after its first frame, so that what start-up does
// right after showing the window (the music starting) is counted too.
//
//   build/bench/startup_bench [--screen=WxH] [--compare=OTHER/src/tintorel5] [--benchmark_repetitions=N]
//                             [other benchmark flags]
//
// The programs run in turn, repetition by repetition; the medians and their
// ratios are printed at the end. --compare adds another build of the program
// (an earlier version, say) to the same run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ratio_reporter.h"
#include "x_screen_reader.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Sample points of the 800 x 600 screen; on a larger screen, where the
// letterboxed screen shows them.
const std::vector<std::pair<int, int>> kSamples = {{200, 150}, {400, 150}, {600, 150}, {200, 300}, {400, 300},
                                                   {600, 300}, {200, 450}, {392, 443}, {600, 450}, {20, 580}};

std::vector<std::pair<int, int>> SamplesOn(int width, int height) {
    const double s = std::min(width / 800.0, height / 600.0);
    const double left = (width - 800 * s) / 2, top = (height - 600 * s) / 2;
    std::vector<std::pair<int, int>> out;
    for (auto [x, y] : kSamples)
        out.emplace_back(static_cast<int>(left + (x + 0.5) * s), static_cast<int>(top + (y + 0.5) * s));
    return out;
}

int gScreenWidth = 800, gScreenHeight = 600;
std::vector<std::pair<int, int>> gSamples = kSamples;

// A private X server for the whole session; it picks its own display number.
class Xvfb {
public:
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Start() {
        int ready[2];
        if (pipe(ready) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            std::string fd = std::to_string(ready[1]);
            const std::string screen = std::to_string(gScreenWidth) + "x" + std::to_string(gScreenHeight) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        char c;
        pollfd p{ready[0], POLLIN, 0};
        while (poll(&p, 1, 15000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    const std::string& Name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Subject {
    std::string name;
    std::string path;
    std::string arg;  // one argument, if any
    std::string workDir;
    std::vector<unsigned long> frame;  // the settled first frame at the sample points
    std::vector<double> seconds;
    std::vector<double> peakMiB;
};

struct RunResult {
    double seconds = -1;  // -1: the frame never showed
    double peakMiB = 0;
};

Xvfb gServer;
ScreenReader gScreen;

pid_t Launch(const Subject& s) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(s.workDir.c_str()) != 0) _exit(126);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(s.path.c_str(), s.path.c_str(), s.arg.empty() ? nullptr : s.arg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Ends the child at once, whatever a close would show; its peak resident set
// in MiB.
double Finish(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Starts the subject, waits for its frame, leaves it running for lingerMs, then ends it.
RunResult RunOnce(const Subject& s, int lingerMs, int timeoutMs = 20000) {
    RunResult r;
    const auto start = Clock::now();
    pid_t pid = Launch(s);
    if (pid < 0) return r;
    while (Clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        if (gScreen.Read(gSamples) == s.frame) {
            r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(lingerMs));
    r.peakMiB = Finish(pid);
    return r;
}

void Startup(benchmark::State& state, Subject* s) {
    for (auto _ : state) {
        RunResult r = RunOnce(*s, 1000);
        if (r.seconds < 0) {
            state.SkipWithError("the first frame never showed");
            break;
        }
        state.SetIterationTime(r.seconds);
        state.counters["peak_MiB"] = r.peakMiB;
        s->seconds.push_back(r.seconds);
        s->peakMiB.push_back(r.peakMiB);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // build/bench/startup_bench: the program and the empty window are built next to it.
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    std::vector<char*> args(argv, argv + argc);
    std::string compared;
    for (auto it = args.begin(); it != args.end();) {
        if (std::string(*it).rfind("--compare=", 0) == 0) {
            compared = *it + 10;
            it = args.erase(it);
        } else if (std::sscanf(*it, "--screen=%dx%d", &gScreenWidth, &gScreenHeight) == 2) {
            gSamples = SamplesOn(gScreenWidth, gScreenHeight);
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    char templ[] = "/tmp/tintorel-startup-XXXXXX";
    if (!mkdtemp(templ)) return 1;
    const std::string work = templ;
    for (const char* name : {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg", "tintorel5.mid"})
        fs::copy_file(build / "data" / name, fs::path(work) / name);

    if (!gServer.Start() || !gScreen.Open(gServer.Name())) {
        std::fprintf(stderr, "startup_bench: Xvfb cannot start here\n");
        return 1;
    }
    setenv("DISPLAY", gServer.Name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    Subject program, empty, fullscreen, other;
    program.name = "tintorel5";
    program.path = (build / "src/tintorel5").string();
    empty.name = "empty_sdl_window";
    empty.path = (build / "tests/e2e/empty_sdl_window").string();
    fullscreen.name = "empty_sdl_fullscreen";
    fullscreen.path = empty.path;
    fullscreen.arg = "--fullscreen";
    other.name = "compared";
    other.path = compared;
    program.workDir = empty.workDir = fullscreen.workDir = other.workDir = work;
    std::vector<Subject*> subjects = {&program, &empty, &fullscreen};
    if (!compared.empty()) subjects.push_back(&other);
    // The settled frames, from a first run of each left for 3 s (which also
    // warms the file cache for the measured runs).
    for (Subject* s : subjects) {
        pid_t pid = Launch(*s);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        s->frame = gScreen.Read(gSamples);
        Finish(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (gScreen.Read(gSamples) == s->frame) {
            std::fprintf(stderr, "startup_bench: %s's frame cannot be told from the empty screen\n", s->name.c_str());
            return 1;
        }
    }

    for (Subject* s : subjects) {
        benchmark::RegisterBenchmark(("Startup/" + s->name).c_str(), Startup, s)->UseManualTime()->Iterations(1)->Unit(
            benchmark::kMillisecond);
    }

    // Side by side: they alternate, several repetitions each, unless told otherwise.
    InitializeSideBySide(args, 9);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double t = Median(program.seconds) * 1000, t0 = Median(empty.seconds) * 1000;
    const double tf = Median(fullscreen.seconds) * 1000;
    const double m = Median(program.peakMiB), m0 = Median(empty.peakMiB);
    std::printf("\nMedians over %zu and %zu runs:\n", program.seconds.size(), empty.seconds.size());
    std::printf("  exec to first frame: tintorel5 %.1f ms, empty SDL window %.1f ms, ratio %.2f\n", t, t0,
                t0 > 0 ? t / t0 : 0);
    std::printf("  exec to first frame: empty SDL window made full-screen the program's way %.1f ms, tintorel5's "
                "ratio to it %.2f\n",
                tf, tf > 0 ? t / tf : 0);
    std::printf("  peak memory:         tintorel5 %.1f MiB, empty SDL window %.1f MiB, ratio %.2f\n", m, m0,
                m0 > 0 ? m / m0 : 0);
    if (!compared.empty()) {
        const double tc = Median(other.seconds) * 1000, mc = Median(other.peakMiB);
        std::printf("  %s: first frame %.1f ms, ratio to the empty SDL window %.2f, to the full-screen one %.2f; "
                    "peak memory %.1f MiB\n",
                    compared.c_str(), tc, t0 > 0 ? tc / t0 : 0, tf > 0 ? tc / tf : 0, mc);
    }
    fs::remove_all(work);
    return 0;
}
