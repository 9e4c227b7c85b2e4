// Bringing a fill's frames to a Wayland desktop without a 3D driver: a private
// headless sway (wlroots' headless backend, run as an ordinary user with a
// runtime directory of its own), 1920 x 1080 unless --screen gives another
// size. Each way of presenting runs in a child process of its own that shows
// a fill's changed tiles (40 runs of 8 x 8 page tiles at the screen's scale)
// at 64 frames a second for 4 s, as the fill does. Its cost is the CPU the
// child used over those seconds (all its threads: a software OpenGL renders
// on threads of its own) and the compositor's (sway, and Xwayland where the
// frames go through X11), as a share of one core; the ways take turns,
// repetition by repetition, and the medians are printed side by side. A way
// counts only when its last frame is what the compositor's screen shows
// (read with grim).
//
//   build/bench/sway_present_bench [--screen=WxH] [--repetitions=N]
//
// The ways:
//   wayland-renderer          the SDL backend on Wayland: a streaming texture drawn 1:1 by SDL's renderer
//   wayland-renderer-opengl   the same with SDL's desktop OpenGL renderer
//   wayland-renderer-software the same with SDL's software renderer
//   wayland-window-surface    SDL's window surface, which SDL keeps in a texture on Wayland
//   xwayland-window-surface   the SDL backend on X11 through Xwayland: the window's surface, changed
//                             rectangles through shared memory
// Run as root, sway and the children run as the user nobody.

#include <SDL.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/drawing/device_scale.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace plat;

namespace {

constexpr double kSeconds = 4;
constexpr int kFramesPerSecond = 64;

struct Way {
    const char* name;
    const char* videoDriver;
    const char* renderDriver;  // null: SDL's choice
};

const Way kWays[] = {
    {"wayland-renderer", "wayland", nullptr},
    {"wayland-renderer-opengl", "wayland", "opengl"},
    {"wayland-renderer-software", "wayland", "software"},
    {"wayland-window-surface", "wayland", nullptr},
    {"xwayland-window-surface", "x11", nullptr},
};

double CpuSeconds(const rusage& u) {
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// A fill's frame: the tiles its front crossed, in runs across the page.
std::vector<Rect> FillTiles(DeviceScale scale) {
    std::vector<Rect> tiles;
    for (int k = 0; k < 40; ++k) {
        const int x = 70 + (k * 37) % 600, y = 70 + (k * 53) % 400;
        tiles.push_back(scale.ToDevice({x, y, x + 8 * (1 + k % 4), y + 8}));
    }
    return tiles;
}

// The colour of a tile in the frame of shade.
Pixel TileColor(unsigned shade) { return MakePixel(shade, 255 - shade, 128); }

// Presents kSeconds of frames, each at its tick, through present(shade);
// the CPU seconds this process used meanwhile, told through report; then
// keeps the last frame up until the parent, having looked, closes report.
template <class PresentFrame>
void PresentFrames(int report, PresentFrame present) {
    const auto tick = std::chrono::microseconds(1000000 / kFramesPerSecond);
    const int frames = static_cast<int>(kSeconds * kFramesPerSecond);
    if (write(report, "s", 1) != 1) return;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    auto next = Clock::now();
    for (int i = 0; i < frames; ++i) {
        present(static_cast<unsigned>(i) & 0xFF);
        SDL_PumpEvents();
        next += tick;
        std::this_thread::sleep_until(next);
    }
    getrusage(RUSAGE_SELF, &after);
    const std::string line = std::to_string(CpuSeconds(after) - CpuSeconds(before)) + "\n";
    if (write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
    char c;
    while (read(report, &c, 1) > 0) SDL_PumpEvents();
}

// The program's own backend, on the driver the environment names.
int RunBackend(int report) {
    SdlBackend backend;
    if (!backend.Open("sway present bench") || !backend.EnterFullscreen()) return 2;
    backend.Show();
    // Let the compositor give the window its full-screen size.
    for (int i = 0; i < 50; ++i) {
        SDL_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const DeviceScale scale = backend.FrameScale();
    const Rect device = scale.ToDevice({0, 0, kScreenWidth, kScreenHeight});
    Surface frame(device.Width(), device.Height(), MakePixel(200, 200, 200));
    backend.Present(frame, {frame.Bounds()});
    const std::vector<Rect> tiles = FillTiles(scale);
    PresentFrames(report, [&](unsigned shade) {
        for (const Rect& r : tiles) frame.Fill(r, TileColor(shade));
        backend.Present(frame, tiles);
    });
    backend.Close();
    return 0;
}

// SDL's own window surface where the driver has none of its own: SDL keeps
// it in a texture and draws it through a renderer at every update.
int RunWindowSurface(int report) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    SDL_Window* window = SDL_CreateWindow("sway present bench", 0, 0, kScreenWidth, kScreenHeight,
                                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window) return 2;
    for (int i = 0; i < 50; ++i) {
        SDL_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return 2;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 200, 200));
    SDL_UpdateWindowSurface(window);
    const DeviceScale scale = DeviceScale::ToFit(kScreenWidth, kScreenHeight, s->w, s->h);
    std::vector<SDL_Rect> rects;
    for (const Rect& r : FillTiles(scale)) rects.push_back({r.left, r.top, r.Width(), r.Height()});
    PresentFrames(report, [&](unsigned shade) {
        const Pixel p = TileColor(shade);
        for (SDL_Rect& r : rects)
            SDL_FillRect(s, &r, SDL_MapRGB(s->format, PixelRed(p), PixelGreen(p), PixelBlue(p)));
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    });
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// The CPU seconds a process has used, from /proc.
double ProcessCpu(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // state ... cmajflt
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return (utime + stime) / sysconf(_SC_CLK_TCK);
}

// The processes named name whose parent is parent.
std::vector<pid_t> ChildrenNamed(pid_t parent, const std::string& name) {
    std::vector<pid_t> out;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && stat.substr(open + 1, close - open - 1) == name) out.push_back(std::stoi(pid));
    }
    return out;
}

class HeadlessSway {
public:
    ~HeadlessSway() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    bool Start(int width, int height) {
        char templ[] = "/tmp/tintorel-sway-XXXXXX";
        if (!mkdtemp(templ)) return false;
        dir_ = templ;
        const bool root = geteuid() == 0;
        {
            std::ofstream config(dir_ + "/config");
            config << "output HEADLESS-1 mode " << width << "x" << height << "\n"
                   << "xwayland enable\n"
                   << "exec sh -c 'echo $DISPLAY > " << dir_ << "/display'\n";
        }
        if (root && (chown(dir_.c_str(), 65534, 65534) != 0 || chown((dir_ + "/config").c_str(), 65534, 65534) != 0))
            return false;
        chmod(dir_.c_str(), 0700);
        pid_ = fork();
        if (pid_ == 0) {
            const int log = open((dir_ + "/sway.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            if (root && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
            std::string runtime = "XDG_RUNTIME_DIR=" + dir_, home = "HOME=" + dir_;
            char* env[] = {runtime.data(), home.data(), const_cast<char*>("WLR_BACKENDS=headless"),
                           const_cast<char*>("WLR_LIBINPUT_NO_DEVICES=1"), const_cast<char*>("PATH=/usr/bin:/bin"),
                           nullptr};
            const std::string config = dir_ + "/config";
            execle("/usr/bin/sway", "sway", "-c", config.c_str(), static_cast<char*>(nullptr), env);
            _exit(127);
        }
        for (int i = 0; i < 500 && (!fs::exists(dir_ + "/wayland-1") || !fs::exists(dir_ + "/display")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream display(dir_ + "/display");
        std::getline(display, display_);
        return fs::exists(dir_ + "/wayland-1") && !display_.empty();
    }
    const std::string& RuntimeDir() const { return dir_; }
    const std::string& Display() const { return display_; }
    // Whether the screen shows colour (0xRRGGBB) in the middle of the first
    // tile of a fill's frame, read with grim as the compositor's user.
    bool Shows(uint32_t color) const {
        const std::string shot = dir_ + "/screen.ppm";
        const pid_t pid = fork();
        if (pid == 0) {
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
            setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
            setenv("WAYLAND_DISPLAY", "wayland-1", 1);
            execl("/usr/bin/grim", "grim", "-t", "ppm", shot.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(shot, std::ios::binary);
        std::string magic;
        int w = 0, h = 0, max = 0;
        in >> magic >> w >> h >> max;
        in.get();
        if (magic != "P6" || w <= 0 || h <= 0 || max != 255) return false;
        std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        const DeviceScale scale = DeviceScale::ToFit(kScreenWidth, kScreenHeight, w, h);
        const Rect tile = FillTiles(scale).front();
        const int left = (w - static_cast<int>(scale.Edge(kScreenWidth))) / 2;
        const int top = (h - static_cast<int>(scale.Edge(kScreenHeight))) / 2;
        const size_t at =
            (static_cast<size_t>(top + (tile.top + tile.bottom) / 2) * w + left + (tile.left + tile.right) / 2) * 3;
        return ((uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2]) == color;
    }
    // What the compositor has used: sway and the Xwayland it started.
    double Cpu() const {
        double cpu = ProcessCpu(pid_);
        for (pid_t x : ChildrenNamed(pid_, "Xwayland")) cpu += ProcessCpu(x);
        return cpu;
    }

private:
    pid_t pid_ = -1;
    std::string dir_;
    std::string display_;
};

struct Shares {
    std::vector<double> program, compositor, together;
};

// One run of a way: the child's and the compositor's shares of a core.
bool RunOnce(const char* self, const HeadlessSway& sway, size_t way, Shares* shares) {
    int report[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, report) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        const Way& w = kWays[way];
        setenv("XDG_RUNTIME_DIR", sway.RuntimeDir().c_str(), 1);
        setenv("WAYLAND_DISPLAY", "wayland-1", 1);
        setenv("DISPLAY", sway.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", w.videoDriver, 1);
        if (w.renderDriver) setenv("SDL_RENDER_DRIVER", w.renderDriver, 1);
        const std::string child = "--child=" + std::to_string(way), fd = std::to_string(report[1]);
        execl(self, self, child.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    char c = 0;
    bool ok = read(report[0], &c, 1) == 1 && c == 's';
    const double before = sway.Cpu();
    std::string line;
    while (ok && read(report[0], &c, 1) == 1 && c != '\n') line += c;
    const double after = sway.Cpu();
    const bool shows = ok && sway.Shows(TileColor((kSeconds * kFramesPerSecond - 1)) & 0xFFFFFF);
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ok || line.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    if (!shows) {
        std::fprintf(stderr, "sway_present_bench: %s's frames do not reach the screen\n", kWays[way].name);
        return false;
    }
    shares->program.push_back(std::stod(line) / kSeconds);
    shares->compositor.push_back((after - before) / kSeconds);
    shares->together.push_back(shares->program.back() + shares->compositor.back());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strncmp(argv[1], "--child=", 8) == 0) {
        const size_t way = std::strtoul(argv[1] + 8, nullptr, 10);
        const int report = std::atoi(argv[2]);
        if (way >= std::size(kWays)) return 2;
        return std::strcmp(kWays[way].name, "wayland-window-surface") == 0 ? RunWindowSurface(report)
                                                                           : RunBackend(report);
    }
    int width = 1920, height = 1080, repetitions = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::sscanf(argv[i], "--screen=%dx%d", &width, &height) == 2) continue;
        if (std::sscanf(argv[i], "--repetitions=%d", &repetitions) == 1) continue;
        std::fprintf(stderr, "usage: %s [--screen=WxH] [--repetitions=N]\n", argv[0]);
        return 2;
    }
    HeadlessSway sway;
    if (!sway.Start(width, height)) {
        std::fprintf(stderr, "sway_present_bench: a headless sway cannot start here\n");
        return 1;
    }
    const std::string self = fs::canonical("/proc/self/exe");
    std::vector<Shares> shares(std::size(kWays));
    std::vector<bool> works(std::size(kWays), true);
    for (int r = 0; r < repetitions; ++r)
        for (size_t w = 0; w < std::size(kWays); ++w)
            if (works[w] && !RunOnce(self.c_str(), sway, w, &shares[w])) {
                std::fprintf(stderr, "sway_present_bench: %s does not run here\n", kWays[w].name);
                works[w] = false;
            }

    std::printf("\nheadless sway %d x %d, %d frames a second of a fill's tiles, medians over %d runs "
                "(shares of one core):\n",
                width, height, kFramesPerSecond, repetitions);
    std::printf("  %-27s %9s %11s %9s\n", "way", "program", "compositor", "together");
    for (size_t w = 0; w < std::size(kWays); ++w) {
        if (!works[w]) continue;
        std::printf("  %-27s %8.1f%% %10.1f%% %8.1f%%\n", kWays[w].name, 100 * Median(shares[w].program),
                    100 * Median(shares[w].compositor), 100 * Median(shares[w].together));
    }
    return 0;
}
