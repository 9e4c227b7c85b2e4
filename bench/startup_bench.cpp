// Start-up of the real program against the smallest SDL program, on a private
// Xvfb (800 x 600 unless --screen=WxH says otherwise): full screen against the
// empty program making its window full-screen the way the program does
// (hidden, renderer, texture, full-screen desktop, then shown; SDL's X11 code
// waits for a window manager that Xvfb does not have at that step), and in a
// window (--windowed) against the empty window shown at once.
//
// Time: from just before exec until the screen shows the first frame. The
// screen is read straight from the X server (one pixel at each of a few sample
// points, every 2 ms); the frame counts as shown when every sample has the
// colour of the settled frame, learnt once from a run left to settle for 3 s.
// For the program that frame is the intro screen with its button; for the
// empty SDL program it is its one plain frame. The first change of any sample
// is timed too.
// Memory: the child's peak resident set (getrusage through wait4), with the
// child left running for 1 s after its first frame, so that what start-up does
// right after showing the window (the music starting) is counted too.
// SoundFonts: where TimGM6mb and FluidR3_GM are installed and the bench may
// make a private mount namespace (as root), the program runs with each bound
// over the system's default-GM.sf2, as a family that has it gets it (TimGM6mb
// in a window); elsewhere with the system's SoundFont alone.
//
//   build/bench/startup_bench [--screen=WxH] [--compare=OTHER/src/tintorel5] [--benchmark_repetitions=N] [other benchmark flags]
//
// The programs run in turn, repetition by repetition; the medians and their
// ratios are printed at the end. --compare adds another build of the program
// (an earlier version, say) in the same ways to the same run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sched.h>
#include <sys/mount.h>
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

#include "platform/window/backend.h"
#include "ratio_reporter.h"
#include "x_screen_reader.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kSystemSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
constexpr const char* kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kLargeSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Points of the 800 x 600 frame, the intro's button among them.
const std::vector<std::pair<int, int>> kFramePoints = {{200, 150}, {400, 150}, {600, 150}, {200, 300}, {400, 300},
                                                       {600, 300}, {200, 450}, {392, 443}, {600, 450}, {20, 580}};

// The frame's points where they land on a screen of width x height: scaled
// and letterboxed (full screen), in a window in the middle, and in a window
// at the top left (the empty window's place).
std::vector<std::pair<int, int>> SamplePoints(int width, int height) {
    constexpr int W = plat::kScreenWidth, H = plat::kScreenHeight;
    const double scale = std::min(static_cast<double>(width) / W, static_cast<double>(height) / H);
    const int left = static_cast<int>((width - W * scale) / 2), top = static_cast<int>((height - H * scale) / 2);
    std::vector<std::pair<int, int>> points;
    for (const auto& [x, y] : kFramePoints) {
        points.push_back({left + static_cast<int>(x * scale), top + static_cast<int>(y * scale)});
        points.push_back({(width - W) / 2 + x, (height - H) / 2 + y});
        points.push_back({x, y});
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// A private X server for the whole session; it picks its own display number.
class Xvfb {
public:
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Start(const std::string& size) {
        int ready[2];
        if (pipe(ready) != 0) return false;
        const std::string screen = size + "x24";
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            std::string fd = std::to_string(ready[1]);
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
    std::string arg;        // one argument, if any
    std::string soundFont;  // bound over the system's SoundFont, if any
    std::string workDir;
    std::vector<unsigned long> frame;  // the settled first frame at the sample points
    std::vector<double> seconds;
    std::vector<double> changeSeconds;
    std::vector<double> peakMiB;
};

struct RunResult {
    double seconds = -1;  // -1: the frame never showed
    double changeSeconds = -1;
    double peakMiB = 0;
};

Xvfb gServer;
ScreenReader gScreen;
std::vector<std::pair<int, int>> gSamples;
std::vector<unsigned long> gEmpty;  // the screen before anything ran

// In the child: the SoundFont bound over the system's, seen by this process only.
bool UseSoundFont(const std::string& soundFont) {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(soundFont.c_str(), kSystemSoundFont, nullptr, MS_BIND, nullptr) == 0;
}

// Whether a child may bind a SoundFont here.
bool CanBindSoundFont(const std::string& soundFont) {
    if (access(soundFont.c_str(), R_OK) != 0 || access(kSystemSoundFont, R_OK) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) _exit(UseSoundFont(soundFont) ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pid_t Launch(const Subject& s) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(s.workDir.c_str()) != 0) _exit(126);
        if (!s.soundFont.empty() && !UseSoundFont(s.soundFont)) _exit(125);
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
    const std::vector<unsigned long> before = gScreen.Read(gSamples);
    const auto start = Clock::now();
    pid_t pid = Launch(s);
    if (pid < 0) return r;
    while (Clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        const std::vector<unsigned long> now = gScreen.Read(gSamples);
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        if (r.changeSeconds < 0 && now != before) r.changeSeconds = t;
        if (now == s.frame) {
            r.seconds = t;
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
        state.counters["first_change_ms"] = r.changeSeconds * 1000;
        state.counters["peak_MiB"] = r.peakMiB;
        s->seconds.push_back(r.seconds);
        s->changeSeconds.push_back(r.changeSeconds);
        s->peakMiB.push_back(r.peakMiB);
    }
}

void PrintAgainst(const Subject& s, const Subject& base) {
    const double t = Median(s.seconds) * 1000, t0 = Median(base.seconds) * 1000;
    const double c = Median(s.changeSeconds) * 1000, c0 = Median(base.changeSeconds) * 1000;
    const double m = Median(s.peakMiB), m0 = Median(base.peakMiB);
    std::printf("  %-34s first frame %6.1f ms (%.2f), first change %6.1f ms (%.2f), peak %6.1f MiB (%.2f)\n",
                s.name.c_str(), t, t0 > 0 ? t / t0 : 0, c, c0 > 0 ? c / c0 : 0, m, m0 > 0 ? m / m0 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    // build/bench/startup_bench: the program and the empty window are built next to it.
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    std::vector<char*> args(argv, argv + argc);
    std::string compared, size = "800x600";
    for (auto it = args.begin(); it != args.end();) {
        if (std::string(*it).rfind("--compare=", 0) == 0) {
            compared = *it + 10;
            it = args.erase(it);
        } else if (std::string(*it).rfind("--screen=", 0) == 0) {
            size = *it + 9;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    int width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width < plat::kScreenWidth ||
        height < plat::kScreenHeight) {
        std::fprintf(stderr, "startup_bench: --screen=WxH, at least 800x600\n");
        return 2;
    }
    gSamples = SamplePoints(width, height);
    char templ[] = "/tmp/tintorel-startup-XXXXXX";
    if (!mkdtemp(templ)) return 1;
    const std::string work = templ;
    for (const char* name : {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg", "tintorel5.mid"})
        fs::copy_file(build / "data" / name, fs::path(work) / name);

    if (!gServer.Start(size) || !gScreen.Open(gServer.Name())) {
        std::fprintf(stderr, "startup_bench: Xvfb cannot start here\n");
        return 1;
    }
    setenv("DISPLAY", gServer.Name().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    gEmpty = gScreen.Read(gSamples);

    const bool bBind = CanBindSoundFont(kSmallSoundFont) && CanBindSoundFont(kLargeSoundFont);
    if (!bBind) {
        std::fprintf(stderr, "startup_bench: %s and %s are not both installed, or cannot be bound here (needs root): "
                             "the program runs with the system's SoundFont only\n", kSmallSoundFont, kLargeSoundFont);
    }
    // The program's ways (and the compared build's): full screen, windowed,
    // and full screen with the large SoundFont.
    auto ways = [&](const std::string& name, const std::string& path) {
        std::vector<Subject> list(bBind ? 3 : 2);
        const std::string small = bBind ? " TimGM6mb" : "";
        list[0].name = name + small;
        list[1].name = name + " --windowed" + small;
        list[1].arg = "--windowed";
        if (bBind) {
            list[0].soundFont = list[1].soundFont = kSmallSoundFont;
            list[2].name = name + " FluidR3_GM";
            list[2].soundFont = kLargeSoundFont;
        }
        for (Subject& s : list) s.path = path;
        return list;
    };
    std::vector<Subject> program = ways("tintorel5", (build / "src/tintorel5").string());
    std::vector<Subject> other = compared.empty() ? std::vector<Subject>{} : ways("compared", compared);
    Subject empty, fullscreen;
    empty.name = "empty_sdl_window";
    empty.path = (build / "tests/e2e/empty_sdl_window").string();
    fullscreen.name = "empty_sdl_fullscreen";
    fullscreen.path = empty.path;
    fullscreen.arg = "--fullscreen";
    std::vector<Subject*> subjects = {&empty, &fullscreen};
    for (Subject& s : program) subjects.push_back(&s);
    for (Subject& s : other) subjects.push_back(&s);
    for (Subject* s : subjects) s->workDir = work;
    // The settled frames, from a first run of each left for 3 s (which also
    // warms the file cache for the measured runs).
    for (Subject* s : subjects) {
        pid_t pid = Launch(*s);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        s->frame = gScreen.Read(gSamples);
        Finish(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (s->frame == gEmpty || gScreen.Read(gSamples) == s->frame) {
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

    std::printf("\nMedians on a %s screen over %zu runs each; in brackets the ratio to the empty SDL program\n"
                "(full screen: made full-screen the program's way; windowed: its window shown at once):\n",
                size.c_str(), empty.seconds.size());
    PrintAgainst(fullscreen, fullscreen);
    PrintAgainst(empty, empty);
    for (const std::vector<Subject>* list : {&program, &other}) {
        for (const Subject& s : *list) PrintAgainst(s, s.arg == "--windowed" ? empty : fullscreen);
    }
    std::printf("Peak memory against the empty window: ");
    for (const std::vector<Subject>* list : {&program, &other}) {
        for (const Subject& s : *list) {
            const double m0 = Median(empty.peakMiB);
            std::printf("%s %.2f; ", s.name.c_str(), m0 > 0 ? Median(s.peakMiB) / m0 : 0);
        }
    }
    std::printf("\n");
    fs::remove_all(work);
    return 0;
}
