#pragma once
// Ends SDL's event wait when a descriptor becomes readable. SDL waits on its
// own display connection only, so a small thread watches the descriptor and
// posts an SDL event, which wakes the wait. It watches once: the descriptor
// stays readable, and one wake-up is all its reader needs.

#include <thread>

namespace plat {

class SdlWakeWatcher {
public:
    SdlWakeWatcher() = default;
    ~SdlWakeWatcher() { Stop(); }
    SdlWakeWatcher(const SdlWakeWatcher&) = delete;
    SdlWakeWatcher& operator=(const SdlWakeWatcher&) = delete;

    // Watches fd, in place of an earlier watch. SDL's events must be running.
    void Start(int fd);
    void Stop();

private:
    std::thread thread_;
    int stop_[2] = {-1, -1};  // written to end the watch
};

}  // namespace plat
