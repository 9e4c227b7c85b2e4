// The real program on a private Xvfb, 800 x 600 unless TINTOREL_BENCH_SCREEN
// gives another size (1920x1080, 3840x2160: the frame is then made at that
// screen's scale), read from the X server's screen as it changes:
//
// - BankChange: a click on a bank button; the time between the first and the
//   last of the 28 colour swatches showing the new bank (the middle pixel of
//   each, read in three requests every millisecond or so).
// - Idle: the colouring screen with no song, nothing happening; the share of
//   one core the whole program and its main thread use over 10 s, the main
//   thread's wake-ups a second, and the program's resident memory then and
//   at its peak (VmRSS, VmHWM).
// - WholePageFill: a click on a blank page; the fill at its own pace, from
//   the click until the corners are coloured; its share of one core over
//   that time, for the whole program and for its main thread alone (a software
//   OpenGL, as on Xvfb, renders every present on threads of its own).
// - SessionEnd: the session's SIGTERM on the colouring screen, after a fill
//   and again in the middle of a whole-page fill; from the signal until the
//   program has ended, and the CPU time it used meanwhile (the figures whose
//   bounds the end tests keep, tests/robustness/ended_from_outside_test.cpp).
//
//   build/bench/real_screen_bench
//   TINTOREL_BASELINE_PROGRAM=/path/to/other/tintorel5 build/bench/real_screen_bench
//   TINTOREL_BENCH_SCREEN=3840x2160 TINTOREL_BENCH_CORE=3 build/bench/real_screen_bench
//
// TINTOREL_BENCH_CORE=N runs the programs on core N alone, as on a small
// machine: the fill's duration then shows whether it keeps its pace.
//
// With a baseline program, each case runs for both programs in turn,
// repetition by repetition, and the medians and their ratios are printed at
// the end. Sound goes to SDL's dummy driver.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "page/color_table.h"
#include "page/page_test_support.h"
#include "platform/drawing/device_scale.h"
#include "ratio_reporter.h"
#include "screen/buttons.h"
#include "x_screen_reader.h"
#include "xvfb_server.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

XvfbServer gServer;
ScreenReader gScreen;
std::string gLogDir;
int gScreenWidth = 800;
int gScreenHeight = 600;
int gCore = -1;

// Where a logical point of the program's screen lies on the real screen: the
// frame at the screen's scale, centred.
std::pair<int, int> OnScreen(int x, int y) {
    const plat::DeviceScale scale = plat::DeviceScale::ToFit(800, 600, gScreenWidth, gScreenHeight);
    const plat::Rect frame = scale.ToDevice({0, 0, 800, 600});
    const int left = (gScreenWidth - frame.Width()) / 2, top = (gScreenHeight - frame.Height()) / 2;
    // The middle of the logical pixel's device pixels.
    return {left + static_cast<int>((scale.Edge(x) + scale.Edge(x + 1)) / 2),
            top + static_cast<int>((scale.Edge(y) + scale.Edge(y + 1)) / 2)};
}

// CPU time of a thread (or, for a process, its main thread), in seconds.
double ThreadSeconds(pid_t pid, pid_t tid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns / 1e9;
}
// CPU time of all of the process's threads now alive, in seconds.
double ProcessSeconds(pid_t pid) {
    double total = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
        total += ThreadSeconds(pid, static_cast<pid_t>(std::stol(task.path().filename().string())));
    return total;
}
// CPU time of a process, also of one ended but not yet reaped, in seconds: its
// user and system time, which count every thread it has had.
double ChildCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.rfind(')');
    if (at == std::string::npos) return 0;
    std::istringstream fields(text.substr(at + 2));
    std::string skip;
    for (int field = 3; field <= 13; ++field) fields >> skip;
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
// A field of the process's status in MiB (VmRSS, VmHWM).
double StatusMiB(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}
long Wakeups(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
    long n = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) n += std::stol(line.substr(24));
        if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) n += std::stol(line.substr(27));
    }
    return n;
}

void Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    RunCommand(argv, gServer.Display());
}
// x, y: logical.
void ClickAt(int x, int y) {
    const auto [sx, sy] = OnScreen(x, y);
    Xdotool({"mousemove", std::to_string(sx), std::to_string(sy), "click", "1"});
}

// The middle of each colour button, where it shows its colour.
std::vector<std::pair<int, int>> SwatchPoints() {
    std::vector<std::pair<int, int>> points;
    for (const BUTTON_DEF& b : aColorButtons) points.push_back(OnScreen(b.x + 22, b.y + 22));
    return points;
}
// What those points show while bank b is chosen.
std::vector<unsigned long> BankSwatches(int b) {
    std::vector<unsigned long> values;
    for (int j = 0; j < 28; ++j) {
        const MASTER_COLOR& c = MasterColors[28 * b + j + 1];
        values.push_back((static_cast<unsigned long>(c.red) << 16) | (c.green << 8) | c.blue);
    }
    return values;
}

// Waits until the points have kept their values for quietMs; those values.
std::vector<unsigned long> Settled(const std::vector<std::pair<int, int>>& points, int quietMs = 400,
                                   int timeoutMs = 20000) {
    std::vector<unsigned long> last = gScreen.Read(points);
    auto since = Clock::now();
    for (auto end = Clock::now() + std::chrono::milliseconds(timeoutMs); Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<unsigned long> now = gScreen.Read(points);
        if (now != last) {
            last = now;
            since = Clock::now();
        } else if (Clock::now() - since > std::chrono::milliseconds(quietMs)) {
            break;
        }
    }
    return last;
}

// A one-bit page without a single line: one region, the whole page.
void WriteBlankPage(const std::string& path) {
    const std::vector<uint8_t> file = page_test::OneBitPageFile([](int, int) { return true; });
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                 static_cast<std::streamsize>(file.size()));
}

struct Subject {
    std::string name;
    std::string path;
    std::map<std::string, std::vector<double>> figures;  // every figure measured, by name
};

// One run of the program in a fresh working directory: the six pages, no
// song; with a blank first page when asked. Left on the colouring screen.
class Run {
public:
    Run(const Subject& s, bool bBlankFirstPage) {
        char templ[] = "/tmp/tintorel-screen-bench-XXXXXX";
        if (!mkdtemp(templ)) return;
        dir_ = templ;
        const fs::path data = fs::canonical("/proc/self/exe").parent_path().parent_path() / "data";
        for (const char* name : {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"})
            fs::copy_file(data / name, fs::path(dir_) / name);
        if (bBlankFirstPage) WriteBlankPage(dir_ + "/kite.tpg");
        const std::string log = gLogDir + "/" + s.name + ".log";
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(dir_.c_str()) != 0) _exit(126);
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            if (gCore >= 0) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(gCore, &one);
                sched_setaffinity(0, sizeof one, &one);
            }
            execl(s.path.c_str(), s.path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Enter on the intro until the colouring screen shows the second bank.
        const std::vector<std::pair<int, int>> swatches = SwatchPoints();
        const std::vector<unsigned long> coloring = BankSwatches(1);
        for (auto end = Clock::now() + std::chrono::seconds(30); !bReady_ && Clock::now() < end;) {
            Xdotool({"key", "Return"});
            for (auto next = Clock::now() + std::chrono::seconds(1); !bReady_ && Clock::now() < next;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                bReady_ = gScreen.Read(swatches) == coloring;
            }
        }
        Settled(swatches);
    }
    ~Run() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    bool Ready() const { return bReady_; }
    pid_t Pid() const { return pid_; }

    // Sends the signal and waits until the program has ended; false when it
    // had not within 10 s. The time and CPU time from the signal to the end.
    bool End(int signal, double& seconds, double& cpuSeconds) {
        const double cpu0 = ChildCpuSeconds(pid_);
        const auto start = Clock::now();
        kill(pid_, signal);
        // The ended process's threads are gone; what the main thread had used
        // is in its stat until it is reaped.
        for (auto end = start + std::chrono::seconds(10); Clock::now() < end;) {
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_) {
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
                cpuSeconds = std::max(0.0, ChildCpuSeconds(pid_) - cpu0);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    std::string dir_;
    pid_t pid_ = -1;
    bool bReady_ = false;
};

void BankChange(benchmark::State& state, Subject* s) {
    Run run(*s, false);
    if (!run.Ready()) {
        state.SkipWithError("the colouring screen never showed");
        return;
    }
    const std::vector<std::pair<int, int>> swatches = SwatchPoints();
    int nBank = 1;
    for (auto _ : state) {
        Settled(swatches);
        nBank = (nBank + 3) % 8;
        const BUTTON_DEF& bank = aBankButtons[nBank];
        const std::vector<unsigned long> after = BankSwatches(nBank);
        std::thread click([&] { ClickAt(bank.x + 22, bank.y + 22); });
        // When each swatch first showed the new bank's colour.
        std::vector<double> changed(swatches.size(), -1);
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(15);
        while (std::count(changed.begin(), changed.end(), -1.0) > 0 && Clock::now() < end) {
            std::vector<unsigned long> now = gScreen.Read(swatches);
            const double t = std::chrono::duration<double>(Clock::now() - start).count();
            for (size_t i = 0; i < now.size(); ++i)
                if (changed[i] < 0 && now[i] == after[i]) changed[i] = t;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        click.join();
        if (std::count(changed.begin(), changed.end(), -1.0) > 0) {
            state.SkipWithError("not every swatch changed");
            break;
        }
        const double spread = *std::max_element(changed.begin(), changed.end()) -
                              *std::min_element(changed.begin(), changed.end());
        state.SetIterationTime(spread);
        s->figures["bank change: first to last swatch, ms"].push_back(spread * 1000);
    }
}

void Idle(benchmark::State& state, Subject* s) {
    Run run(*s, false);
    if (!run.Ready()) {
        state.SkipWithError("the colouring screen never showed");
        return;
    }
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double cpu0 = ProcessSeconds(run.Pid()), main0 = ThreadSeconds(run.Pid(), run.Pid());
        const long wakes0 = Wakeups(run.Pid());
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = (ProcessSeconds(run.Pid()) - cpu0) / seconds * 100;
        const double main = (ThreadSeconds(run.Pid(), run.Pid()) - main0) / seconds * 100;
        const double wakes = (Wakeups(run.Pid()) - wakes0) / seconds;
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = cpu;
        state.counters["main_thread_percent"] = main;
        state.counters["main_wakeups_per_s"] = wakes;
        s->figures["idle: whole program, % of a core"].push_back(cpu);
        s->figures["idle: main thread, % of a core"].push_back(main);
        s->figures["idle: main thread wake-ups a second"].push_back(wakes);
        s->figures["idle: resident memory, MiB"].push_back(StatusMiB(run.Pid(), "VmRSS"));
        s->figures["idle: peak resident memory, MiB"].push_back(StatusMiB(run.Pid(), "VmHWM"));
    }
}

void WholePageFill(benchmark::State& state, Subject* s) {
    Run run(*s, true);
    if (!run.Ready()) {
        state.SkipWithError("the colouring screen never showed");
        return;
    }
    const std::vector<std::pair<int, int>> corners = {OnScreen(70, 70), OnScreen(729, 70), OnScreen(70, 529),
                                                      OnScreen(729, 529)};
    const std::vector<std::pair<int, int>> centre = {OnScreen(400, 300)};
    int nColor = 3;
    for (auto _ : state) {
        // A new colour, so that the page can be filled again.
        const BUTTON_DEF& button = aColorButtons[nColor];
        nColor = nColor == 3 ? 4 : 3;
        ClickAt(button.x + 22, button.y + 22);
        Xdotool({"mousemove", std::to_string(centre[0].first), std::to_string(centre[0].second)});
        const std::vector<unsigned long> before = Settled(corners);
        const std::vector<unsigned long> centreBefore = gScreen.Read(centre);
        const double cpu0 = ProcessSeconds(run.Pid()), main0 = ThreadSeconds(run.Pid(), run.Pid());
        std::thread click([&] { Xdotool({"click", "1"}); });
        Clock::time_point first{}, last{};
        for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
            if (first == Clock::time_point{} && gScreen.Read(centre) != centreBefore) first = Clock::now();
            std::vector<unsigned long> now = gScreen.Read(corners);
            bool bDone = true;
            for (size_t i = 0; i < now.size(); ++i) bDone = bDone && now[i] != before[i];
            if (bDone) {
                last = Clock::now();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double cpu = ProcessSeconds(run.Pid()) - cpu0, main = ThreadSeconds(run.Pid(), run.Pid()) - main0;
        click.join();
        if (first == Clock::time_point{} || last == Clock::time_point{}) {
            state.SkipWithError("the fill was not seen to end");
            break;
        }
        const double seconds = std::chrono::duration<double>(last - first).count();
        state.SetIterationTime(seconds);
        state.counters["cpu_s"] = cpu;
        state.counters["cpu_percent"] = cpu / seconds * 100;
        state.counters["main_thread_percent"] = main / seconds * 100;
        s->figures["whole-page fill: duration, s"].push_back(seconds);
        s->figures["whole-page fill: whole program CPU, s"].push_back(cpu);
        s->figures["whole-page fill: whole program, % of a core"].push_back(cpu / seconds * 100);
        s->figures["whole-page fill: main thread CPU, s"].push_back(main);
        s->figures["whole-page fill: main thread, % of a core"].push_back(main / seconds * 100);
    }
}

void SessionEnd(benchmark::State& state, Subject* s, bool bDuringAFill) {
    const char* moment = bDuringAFill ? "session end during a whole-page fill" : "session end after a fill";
    for (auto _ : state) {
        Run run(*s, true);
        if (!run.Ready()) {
            state.SkipWithError("the colouring screen never showed");
            break;
        }
        const std::vector<std::pair<int, int>> corners = {OnScreen(70, 70), OnScreen(729, 70), OnScreen(70, 529),
                                                          OnScreen(729, 529)};
        const std::vector<unsigned long> before = Settled(corners);
        ClickAt(400, 300);
        if (bDuringAFill) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } else {
            for (auto end = Clock::now() + std::chrono::seconds(20);
                 gScreen.Read(corners) == before && Clock::now() < end;)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Settled(corners);
        }
        double seconds = 0, cpu = 0;
        if (!run.End(SIGTERM, seconds, cpu)) {
            state.SkipWithError("the program did not end");
            break;
        }
        state.SetIterationTime(seconds);
        state.counters["cpu_ms"] = cpu * 1000;
        s->figures[std::string(moment) + ": to the end, ms"].push_back(seconds * 1000);
        s->figures[std::string(moment) + ": CPU, ms"].push_back(cpu * 1000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    char templ[] = "/tmp/tintorel-screen-bench-logs-XXXXXX";
    if (!mkdtemp(templ)) return 1;
    gLogDir = templ;
    if (const char* size = std::getenv("TINTOREL_BENCH_SCREEN"))
        std::sscanf(size, "%dx%d", &gScreenWidth, &gScreenHeight);
    if (const char* core = std::getenv("TINTOREL_BENCH_CORE")) gCore = std::atoi(core);
    std::printf("screen %d x %d%s\n", gScreenWidth, gScreenHeight,
                gCore >= 0 ? (", on core " + std::to_string(gCore) + " alone").c_str() : "");
    if (!gServer.Start(gScreenWidth, gScreenHeight, gLogDir + "/xvfb.log") || !gScreen.Open(gServer.Display())) {
        std::fprintf(stderr, "real_screen_bench: Xvfb cannot start here: %s\n", gServer.Error().c_str());
        return 1;
    }
    setenv("DISPLAY", gServer.Display().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InitColorTable();

    std::vector<Subject> subjects = {{"tintorel5", (build / "src/tintorel5").string(), {}}};
    if (const char* baseline = std::getenv("TINTOREL_BASELINE_PROGRAM"))
        subjects.push_back({"baseline", baseline, {}});
    for (Subject& s : subjects) {
        benchmark::RegisterBenchmark(("BankChange/" + s.name).c_str(), BankChange, &s)
            ->UseManualTime()
            ->Iterations(8)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Idle/" + s.name).c_str(), Idle, &s)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("WholePageFill/" + s.name).c_str(), WholePageFill, &s)
            ->UseManualTime()
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
        for (bool bDuringAFill : {false, true})
            benchmark::RegisterBenchmark(((bDuringAFill ? "SessionEndDuringAFill/" : "SessionEnd/") + s.name).c_str(),
                                         SessionEnd, &s, bDuringAFill)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
    }

    InitializeSideBySide(std::vector<char*>(argv, argv + argc), 3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nMedians:\n");
    for (const auto& [figure, values] : subjects.front().figures) {
        std::printf("  %-48s %s %.3g", figure.c_str(), subjects.front().name.c_str(), Median(values));
        if (subjects.size() > 1) {
            const double base = Median(subjects[1].figures[figure]);
            std::printf(", %s %.3g, ratio %.3g", subjects[1].name.c_str(), base, base != 0 ? Median(values) / base : 0);
        }
        std::printf("\n");
    }
    gScreen.Close();
    gServer.Stop();
    fs::remove_all(gLogDir);
    return 0;
}
