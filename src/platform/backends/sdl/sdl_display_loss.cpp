#include "platform/backends/sdl/sdl_display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <thread>

#include "platform/backends/sdl/held_error_output.h"
#include "platform/window/backend.h"

namespace plat {
namespace {

std::thread::id gUiThread;

bool VideoDriverIs(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, name) == 0;
}

// Must not return: Xlib ends the process when it does.
extern "C" int OnFatalX11Error(Display*) {
    // Another thread that meets the error waits; the user-interface thread
    // meets it too at its next call, and ends the program.
    if (std::this_thread::get_id() != gUiThread)
        for (;;) pause();
    HeldErrorOutput::GiveBackForLastWords();
    ReportDisplayLost();
}

// A library may also abort on a reply that never came.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGABRT};
struct sigaction gFaultActionsBefore[std::size(kFaultSignals)];
// The display connection's descriptor, -1 while unknown.
std::atomic<int> gWatchedFd{-1};

bool HungUp(int fd) {
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
}

extern "C" void OnStartupFault(int sig, siginfo_t* info, void*) {
    const int fd = gWatchedFd.load();
    if (fd >= 0 && HungUp(fd)) {
        HeldErrorOutput::GiveBackForLastWords();
        ReportDisplayLostFromFault();
    }
    // Not the display's doing: the handler that was there before takes it,
    // as the faulting instruction runs again (a signal sent by someone is
    // sent again).
    for (size_t i = 0; i < std::size(kFaultSignals); ++i)
        if (kFaultSignals[i] == sig) ::sigaction(sig, &gFaultActionsBefore[i], nullptr);
    if (info->si_code <= 0) ::raise(sig);
}

int ConnectionFd(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

}  // namespace

void WatchForDisplayLoss() {
    gUiThread = std::this_thread::get_id();
    XSetIOErrorHandler(OnFatalX11Error);
}

bool IsDisplayLoss(const SDL_Event& event) {
    // With the quit-on-last-window hint off and SDL's signal handlers off, a
    // quit event on Wayland comes only from a compositor that has gone.
    return event.type == SDL_QUIT && VideoDriverIs("wayland");
}

void SdlStartupWatch::Begin() {
    End();
    struct sigaction action {};
    action.sa_sigaction = OnStartupFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kFaultSignals); ++i)
        ::sigaction(kFaultSignals[i], &action, &gFaultActionsBefore[i]);
    active_ = true;
}

void SdlStartupWatch::Watch(SDL_Window* window) {
    if (active_) gWatchedFd = ConnectionFd(window);
}

void SdlStartupWatch::End() {
    if (!active_) return;
    gWatchedFd = -1;
    for (size_t i = 0; i < std::size(kFaultSignals); ++i)
        ::sigaction(kFaultSignals[i], &gFaultActionsBefore[i], nullptr);
    active_ = false;
}

}  // namespace plat
