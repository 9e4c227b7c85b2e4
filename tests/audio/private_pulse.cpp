/*
 * Runs a PulseAudio server and its command line clients as child processes and looks for dropouts
 * in what they record. PrivatePulse must be started first, because the recorder and the tone
 * client take their environment and log folder from it. Each of those two joins a child to a
 * thread through a pipe: one thread collects samples under a mutex, the other writes a sine.
 * Stopping ends the child before joining the thread, since the end of the child is what releases a
 * blocked read or write. FindSilentGaps then works on plain interleaved samples.
 */
#include "private_pulse.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "child_process.h"

namespace audio_test {
namespace {

using Clock = std::chrono::steady_clock;

// A successful connect shows that the server is listening, which the mere presence of the socket
// file would not.
bool CanConnect(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// Allows 200 * 10 ms = 2 s after SIGTERM, then kills. Setting pid to -1 makes a second call
// harmless, and the guard matters because kill with 0 or -1 addresses whole groups of processes.
void Reap(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Forks argv with the entries of env added to the environment (and the
// program's own latency hint left out); its output goes to logPath, or its
// standard output into outFd when that is not -1; its standard input comes
// from inFd, or from /dev/null.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
            int outFd = -1, int inFd = -1) {
    // Built before the fork: in a process with several threads the child may only make
    // async-signal-safe calls until it execs.
    ExecPlan plan(argv, {"PULSE_LATENCY_MSEC"}, env);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int null = inFd >= 0 ? -1 : open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t pid = fork();
    if (pid == 0) {
        if (log >= 0) {
            // The copies made by dup2 survive the exec, while the originals are closed by
            // O_CLOEXEC, so the child holds no stray pipe end.
            dup2(outFd >= 0 ? outFd : log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        const int in = inFd >= 0 ? inFd : null;
        if (in >= 0) dup2(in, STDIN_FILENO);
        plan.Exec();
    }
    if (log >= 0) close(log);
    if (null >= 0) close(null);
    return pid;
}

}  // namespace

bool PrivatePulse::Start() {
    char templ[] = "/tmp/tintorel-pulse-XXXXXX";
    if (!mkdtemp(templ)) {
        error_ = "cannot make a folder for the server";
        return false;
    }
    dir_ = templ;
    const std::string socketPath = dir_ + "/native";
    {
        // The enclosing block closes the file, and so flushes it, before the server is started to
        // read it.
        std::ofstream conf(dir_ + "/server.pa");
        for (const std::string& sink : {Sink(), BaselineSink()}) {
            conf << "load-module module-null-sink sink_name=" << sink << " format=float32le rate=" << kRate
                 << " channels=" << kChannels << "\n";
        }
        conf
             << "load-module module-native-protocol-unix socket=" << socketPath << " auth-anonymous=1\n"
             << "set-default-sink " << Sink() << "\n";
    }
    std::vector<std::string> env = {"HOME=" + dir_, "XDG_RUNTIME_DIR=" + dir_, "PULSE_RUNTIME_PATH=" + dir_ + "/run",
                                    "PULSE_STATE_PATH=" + dir_ + "/state"};
    // Staying in the foreground keeps the server a direct child, so pid_ can be waited for and
    // signalled; the idle setting keeps it up while no client is connected.
    pid_ = Spawn({"pulseaudio", "-n", "-F", dir_ + "/server.pa", "--daemonize=no", "--exit-idle-time=-1",
                  "--use-pid-file=no", "--disallow-exit", "--log-target=stderr"},
                 env, dir_ + "/server.log");
    if (pid_ < 0) {
        error_ = "cannot start pulseaudio";
        return false;
    }
    for (int i = 0; i < 500; ++i) {
        if (CanConnect(socketPath)) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Already reaped by waitpid, so the number may be reused and must not be signalled
            // later.
            pid_ = -1;
            error_ = WIFEXITED(status) && WEXITSTATUS(status) == 127
                         ? "pulseaudio is not installed"
                         : "pulseaudio ended at once (see " + dir_ + "/server.log)";
            return false;
        }
        usleep(10'000);
    }
    Stop();
    error_ = "pulseaudio did not open its socket within 5 s";
    return false;
}

void PrivatePulse::Stop() {
    Reap(pid_);
    // After a recorded error the folder stays, as the message may point to the log in it.
    if (!dir_.empty() && error_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::vector<std::string> PrivatePulse::ClientEnvironment() const {
    return {"PULSE_SERVER=" + Server(), "PULSE_RUNTIME_PATH=" + dir_ + "/client", "PULSE_COOKIE=" + dir_ + "/cookie",
            "SDL_AUDIODRIVER=pulseaudio"};
}

void PrivatePulse::UseInThisProcess() const {
    for (const std::string& e : ClientEnvironment()) {
        // Splits at the first '=', so a value may itself contain one.
        size_t eq = e.find('=');
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
}

bool MonitorRecorder::Start(const PrivatePulse& server, const std::string& sink, int latencyMs) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    std::vector<std::string> env = server.ClientEnvironment();
    pid_ = Spawn({"parecord", "--raw", "--format=float32le", "--rate=" + std::to_string(PrivatePulse::kRate),
                  "--channels=" + std::to_string(PrivatePulse::kChannels), "--latency-msec=" + std::to_string(latencyMs),
                  "-d", sink + ".monitor"},
                 env, server.Dir() + "/parecord-" + sink + ".log", pipeFds[1]);
    // With the parent's write end closed, read returns 0 once parecord is gone; otherwise Read
    // would never finish and Stop would hang in join.
    close(pipeFds[1]);
    if (pid_ < 0) {
        close(pipeFds[0]);
        return false;
    }
    fd_ = pipeFds[0];
    // Set before the thread starts, because Read uses it.
    origin_ = Clock::now();
    reader_ = std::thread([this] { Read(); });
    // The recording has begun once the first samples arrive.
    for (int i = 0; i < 300 && Frames() == 0; ++i) usleep(10'000);
    // After about 3 s without a frame this is false, with child and thread still running until
    // Stop.
    return Frames() > 0;
}

void MonitorRecorder::Read() {
    unsigned char buffer[4096];
    for (;;) {
        ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        // Taken before the lock, so that waiting for a reader of the samples does not count as a
        // late arrival.
        Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex_);
        // A read can cut a float in two: of 4095 bytes, 1023 floats are moved to samples_ and 3
        // bytes wait here for the next piece.
        partial_.insert(partial_.end(), buffer, buffer + got);
        size_t whole = partial_.size() / sizeof(float);
        size_t at = samples_.size();
        samples_.resize(at + whole);
        std::memcpy(samples_.data() + at, partial_.data(), whole * sizeof(float));
        partial_.erase(partial_.begin(), partial_.begin() + static_cast<long>(whole * sizeof(float)));
        const size_t frames = samples_.size() / PrivatePulse::kChannels;
        const auto place = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(frames) / PrivatePulse::kRate));
        // If frame 960 is reached 25 ms after origin_, its place is 20 ms and the offset 5 ms; if
        // frame 1920 is reached at 43 ms, the offset is 3 ms and replaces it.
        const Clock::duration offset = (now - origin_) - place;
        if (!haveOffset_ || offset < offset_) offset_ = offset;
        haveOffset_ = true;
    }
}

void MonitorRecorder::Stop() {
    Reap(pid_);
    if (reader_.joinable()) reader_.join();
    // Closed only after the join, so the thread never reads from a descriptor number that has been
    // given to something else.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

std::vector<float> MonitorRecorder::Samples(size_t fromFrame, size_t endFrame) {
    std::lock_guard lock(mutex_);
    const size_t frames = samples_.size() / PrivatePulse::kChannels;
    // The end is clamped first, then the start to it: with 100 frames recorded, a request from 150
    // gives an empty vector.
    endFrame = std::min(endFrame, frames);
    fromFrame = std::min(fromFrame, endFrame);
    return std::vector<float>(samples_.begin() + static_cast<long>(fromFrame * PrivatePulse::kChannels),
                              samples_.begin() + static_cast<long>(endFrame * PrivatePulse::kChannels));
}

size_t MonitorRecorder::Frames() {
    std::lock_guard lock(mutex_);
    return samples_.size() / PrivatePulse::kChannels;
}

// The answer for the same frame can move earlier while recording goes on, as offset_ only shrinks
// after the first piece.
Clock::time_point MonitorRecorder::FrameTime(size_t frame) {
    std::lock_guard lock(mutex_);
    return origin_ + offset_ +
           std::chrono::duration_cast<Clock::duration>(
               std::chrono::duration<double>(static_cast<double>(frame) / PrivatePulse::kRate));
}

bool ToneClient::Start(const PrivatePulse& server, const std::string& sink, int latencyMs) {
    // A pacat that ends must not end this process through a write to its pipe.
    signal(SIGPIPE, SIG_IGN);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    pid_ = Spawn({"pacat", "--raw", "--format=float32le", "--rate=" + std::to_string(PrivatePulse::kRate),
                  "--channels=" + std::to_string(PrivatePulse::kChannels), "--latency-msec=" + std::to_string(latencyMs),
                  "-d", sink},
                 server.ClientEnvironment(), server.Dir() + "/pacat.log", -1, pipeFds[0]);
    // Leaves pacat with the only read end, so a write fails once it has ended, and the thread
    // returns.
    close(pipeFds[0]);
    if (pid_ < 0) {
        close(pipeFds[1]);
        return false;
    }
    fd_ = pipeFds[1];
    writer_ = std::thread([this] { Write(); });
    return true;
}

void ToneClient::Write() {
    // A 440 Hz sine at a third of full scale, one second at a time; the pipe
    // holds the writer back to the pace pacat plays at.
    constexpr int kHz = 440;
    // One second holds exactly 440 periods, so going from the end back to the start makes no jump
    // in the sine.
    std::vector<float> second(static_cast<size_t>(PrivatePulse::kRate) * PrivatePulse::kChannels);
    for (int f = 0; f < PrivatePulse::kRate; ++f) {
        const float v = 0.3f * static_cast<float>(std::sin(2 * M_PI * kHz * f / PrivatePulse::kRate));
        for (int c = 0; c < PrivatePulse::kChannels; ++c) second[static_cast<size_t>(f) * PrivatePulse::kChannels + c] = v;
    }
    const auto* bytes = reinterpret_cast<const char*>(second.data());
    const size_t size = second.size() * sizeof(float);
    for (size_t at = 0; !stop_.load();) {
        ssize_t put = write(fd_, bytes + at, std::min<size_t>(size - at, 4096));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        // Counts bytes, so a partial write resumes where it stopped, even inside a sample; at
        // 384000 it wraps to 0.
        at = (at + static_cast<size_t>(put)) % size;
    }
}

void ToneClient::Stop() {
    stop_.store(true);
    Reap(pid_);
    if (writer_.joinable()) writer_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// Trims silence from both ends, then measures the runs between. With mono samples 0 5 0 0 0 7 0
// and minFrames 2, first is 1 and end is 6, giving one gap of 3 frames starting at 2. Input that
// is silent throughout, or empty, gives no gaps.
SilentGaps FindSilentGaps(const std::vector<float>& interleaved, int channels, size_t minFrames) {
    SilentGaps gaps;
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    auto silent = [&](size_t f) {
        for (int c = 0; c < channels; ++c) {
            if (interleaved[f * channels + c] != 0.0f) return false;
        }
        return true;
    };
    size_t first = 0;
    while (first < frames && silent(first)) ++first;
    size_t end = frames;
    while (end > first && silent(end - 1)) --end;
    for (size_t f = first; f < end;) {
        if (!silent(f)) {
            ++f;
            continue;
        }
        size_t run = f;
        while (run < end && silent(run)) ++run;
        // Shorter runs are left out of every total, such as the single zero frame where a sine
        // starts a period.
        if (run - f >= minFrames) {
            gaps.starts.push_back(f);
            gaps.frames += run - f;
            gaps.longestFrames = std::max(gaps.longestFrames, run - f);
        }
        f = run;
    }
    return gaps;
}

}  // namespace audio_test
