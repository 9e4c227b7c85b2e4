/*
 * Each watch is one thread asleep in poll on the caller's descriptor and a private pipe, which
 * Stop writes to.
 */
#include "platform/backends/sdl/sdl_wake_watcher.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

void SdlWakeWatcher::Start(int fd) {
    Stop();
    if (fd < 0 || ::pipe2(stop_, O_CLOEXEC) != 0) return;
    thread_ = std::thread([fd, stopFd = stop_[0]] {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        // When both are ready the stop pipe wins, and no event is posted.
        if (fds[1].revents == 0 && fds[0].revents != 0) {
            SDL_Event event{};
            event.type = SDL_USEREVENT;
            SDL_PushEvent(&event);
        }
    });
}

void SdlWakeWatcher::Stop() {
    if (!thread_.joinable()) return;
    const char byte = 1;
    (void)!::write(stop_[1], &byte, 1);
    // Joined before the closes, since the thread may still be polling stop_[0].
    thread_.join();
    ::close(stop_[0]);
    ::close(stop_[1]);
    stop_[0] = stop_[1] = -1;
}

}  // namespace plat
