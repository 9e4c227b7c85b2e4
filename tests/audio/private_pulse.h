#pragma once
// A private PulseAudio server for one test or benchmark: its own folder, its
// own socket, two null sinks (32-bit float, stereo, 48 kHz): the default one
// for the program and one for a plain client to play a tone on, as a yardstick
// of what the machine itself drops; a recorder of a sink's monitor through
// parecord, which notes when each piece of the recording arrived; and the
// plain client, pacat. Stopped with the objects.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audio_test {

class PrivatePulse {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    PrivatePulse() = default;
    ~PrivatePulse() { Stop(); }
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    // Starts the server in a fresh folder under /tmp. False, with the reason
    // in Error(), when it cannot start here.
    bool Start();
    void Stop();

    // The value for PULSE_SERVER.
    std::string Server() const { return "unix:" + dir_ + "/native"; }
    // The default sink, and the one for the yardstick.
    std::string Sink() const { return "tintorel_null"; }
    std::string BaselineSink() const { return "tintorel_baseline"; }
    const std::string& Dir() const { return dir_; }
    const std::string& Error() const { return error_; }
    // Points this process's PulseAudio clients (SDL among them) at the server.
    void UseInThisProcess() const;
    // The environment entries that do the same for a child.
    std::vector<std::string> ClientEnvironment() const;

private:
    pid_t pid_ = -1;
    std::string dir_;
    std::string error_;
};

// parecord on the monitor, raw float samples into a pipe that a thread reads.
class MonitorRecorder {
public:
    MonitorRecorder() = default;
    ~MonitorRecorder() { Stop(); }
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Records the monitor of sink. latencyMs: the fragment size asked of the
    // server, so that the pieces come as soon as the sink has mixed them.
    bool Start(const PrivatePulse& server, const std::string& sink, int latencyMs = 2);
    void Stop();

    // Interleaved stereo samples of the frames from fromFrame up to endFrame
    // (or as far as recorded so far).
    std::vector<float> Samples(size_t fromFrame = 0, size_t endFrame = SIZE_MAX);
    size_t Frames();
    // When frame reached the monitor: the arrival times lie behind the frames'
    // own pace by a delay that varies; the smallest delay seen is taken as the
    // recording's own, so a frame's time is its place in the stream plus it.
    std::chrono::steady_clock::time_point FrameTime(size_t frame);

private:
    void Read();

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<float> samples_;
    std::vector<unsigned char> partial_;
    bool haveOffset_ = false;
    std::chrono::steady_clock::duration offset_{};  // arrival minus place in the stream, smallest seen
    std::chrono::steady_clock::time_point origin_{};
};

// pacat playing a continuous sine into a sink with the latency asked of the
// server, fed from a thread through a pipe.
class ToneClient {
public:
    ToneClient() = default;
    ~ToneClient() { Stop(); }
    ToneClient(const ToneClient&) = delete;
    ToneClient& operator=(const ToneClient&) = delete;

    bool Start(const PrivatePulse& server, const std::string& sink, int latencyMs);
    void Stop();

private:
    void Write();

    pid_t pid_ = -1;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread writer_;
};

struct SilentGaps {
    size_t frames = 0;          // silent frames inside the gaps
    size_t longestFrames = 0;
    std::vector<size_t> starts;  // the first frame of each gap
    size_t Count() const { return starts.size(); }
};

// Runs of at least minFrames frames whose every sample is exactly 0, lying
// between the first and the last frame that is not (silence before the sound
// starts and after it ends is no gap).
SilentGaps FindSilentGaps(const std::vector<float>& interleaved, int channels, size_t minFrames);

}  // namespace audio_test
