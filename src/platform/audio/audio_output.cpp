// The audio output on SDL2: one device, 32-bit float samples at the device's
// own rate, mono or stereo.
//
// The buffer and the sound server's latency were chosen by measurement on a
// PulseAudio server (bench/audio_pulse_bench), against a plain client playing
// a tone with the same latency on the same server at the same time: with 256
// frames the server asked for each piece just as it ran dry; a buffer of 1,024
// frames made a click come late. With 512 frames (about 11 ms at 48 kHz), a
// stream latency of 15 ms lost as much sound as the plain client did on a busy
// machine (dozens of gaps in 20 s, both); 25 ms lost about as little as the
// plain client (a gap or so in 20 s, both) and a click still reaches the
// server's output within 30 ms; 30 ms lost nothing but let a click come late.
//
// With nothing to play for a while the device rests: SDL's device is closed
// (a paused one keeps its thread and the server's stream running, waking
// every buffer) and opened again, the same as before, at the next sound.

#include "platform/audio/audio_output.h"

#include <SDL.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

constexpr int kPreferredRate = 48000;
constexpr int kBufferFrames = 512;
// PulseAudio's clients (PipeWire's pulse server is reached through the same
// library) take the stream's target latency from the environment; set before
// any thread runs, and a user's own setting wins.
constexpr const char* kServerLatencyMs = "25";
[[maybe_unused]] const bool gLatencyHint = setenv("PULSE_LATENCY_MSEC", kServerLatencyMs, 0) == 0;

constexpr uint64_t kNanosPerSecond = 1'000'000'000;
// After this long with nothing to play the device is closed until the next
// sound or message.
constexpr int kQuietSeconds = 2;
// A device that has not called back for this long counts as stalled, and its
// clock goes on at the monotonic clock's pace.
constexpr uint64_t kStallNanos = 200'000'000;

class AudioClock final : public TimerClock {
public:
    constexpr AudioClock() = default;

    uint64_t NowNanos() override {
        const uint64_t mono = MonotonicNanos();
        const uint64_t audio = audioNanos_.load();
        const uint64_t at = callbackAt_.load();
        uint64_t t = audio;
        if (mono > at + kStallNanos) t += mono - at - kStallNanos;
        uint64_t prev = reported_.load();
        while (t > prev && !reported_.compare_exchange_weak(prev, t)) {
        }
        return std::max(t, prev);
    }

    void WaitUntil(uint64_t deadline, const std::atomic<bool>& stop) override {
        pthread_mutex_lock(&mutex_);
        while (!stop.load()) {
            const uint64_t now = NowNanos();
            if (now >= deadline) break;
            target_.store(deadline);
            // The callback that reaches the deadline wakes the waiter; only a
            // stalled device leaves it to the timeout.
            const uint64_t mono = MonotonicNanos();
            const bool stalled = mono > callbackAt_.load() + kStallNanos;
            const uint64_t until = mono + deadline - now + (stalled ? 0 : kStallNanos);
            timespec at{static_cast<time_t>(until / kNanosPerSecond), static_cast<long>(until % kNanosPerSecond)};
            pthread_cond_clockwait(&cv_, &mutex_, CLOCK_MONOTONIC, &at);
        }
        target_.store(UINT64_MAX);
        pthread_mutex_unlock(&mutex_);
    }

    void Wake() override { Notify(); }

    // Frame 0 of a newly opened device comes at the clock's present time.
    void Opened(int rate, int lookaheadFrames) {
        rate_.store(rate);
        lookahead_.store(lookaheadFrames);
        const uint64_t now = NowNanos();
        base_.store(now);
        audioNanos_.store(now);
        callbackAt_.store(MonotonicNanos());
    }

    // The device opened again after a pause in which it was closed: the frame
    // after the last one taken comes at the clock's present time, so that the
    // frames keep counting on from where they stopped.
    void Resumed(uint64_t frames) {
        const uint64_t now = NowNanos();
        const uint64_t ahead =
            (frames + static_cast<uint64_t>(lookahead_.load())) * kNanosPerSecond / static_cast<uint64_t>(rate_.load());
        base_.store(now > ahead ? now - ahead : 0);
        audioNanos_.store(now);
        callbackAt_.store(MonotonicNanos());
    }

    // On the audio thread, with the frames taken since the open.
    void Rendered(uint64_t frames) {
        audioNanos_.store(NanosOf(frames + static_cast<uint64_t>(lookahead_.load())));
        callbackAt_.store(MonotonicNanos());
        if (NowNanos() >= target_.load()) Notify();
    }

    uint64_t FrameOf(uint64_t nanos) const {
        const uint64_t base = base_.load();
        if (nanos <= base) return 0;
        return (nanos - base) * static_cast<uint64_t>(rate_.load()) / kNanosPerSecond;
    }

private:
    void Notify() {
        pthread_mutex_lock(&mutex_);
        pthread_cond_broadcast(&cv_);
        pthread_mutex_unlock(&mutex_);
    }

    uint64_t NanosOf(uint64_t frames) const {
        return base_.load() + frames * kNanosPerSecond / static_cast<uint64_t>(std::max(1, rate_.load()));
    }

    std::atomic<int> rate_{1};
    std::atomic<int> lookahead_{0};
    std::atomic<uint64_t> base_{0};
    std::atomic<uint64_t> audioNanos_{0};  // the clock's time as of the last callback
    std::atomic<uint64_t> callbackAt_{0};  // on the monotonic clock
    std::atomic<uint64_t> reported_{0};
    std::atomic<uint64_t> target_{UINT64_MAX};
    // Plain POSIX objects: they need no constructor, so the clock lives as long
    // as the constant-initialised device that calls it.
    pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cv_ = PTHREAD_COND_INITIALIZER;
};

class AudioDevice {
public:
    constexpr AudioDevice() = default;
    ~AudioDevice() {
        Close();
        StopKeeper();
    }

    bool Open() {
        std::lock_guard lock(openMutex_);
        if (open_) return true;
        if (failed_) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "audio: SDL_InitSubSystem: %s\n", SDL_GetError());
            failed_ = true;
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = kPreferredRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kBufferFrames;
        SDL_AudioSpec have{};
        if (!OpenSdl(want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE)) {
            std::fprintf(stderr, "audio: SDL_OpenAudioDevice: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            failed_ = true;
            return false;
        }
        rate_ = have.freq;
        channels_ = have.channels;
        bufferFrames_ = have.samples;
        // SDL's disk driver writes one file from the open on: opened again it
        // would start the file afresh, so there the device never rests.
        const char* driver = SDL_GetCurrentAudioDriver();
        rests_ = !(driver && std::strcmp(driver, "disk") == 0);
        frames_.store(0);
        // What a timer sends on the clock is due two buffers ahead: the
        // buffer being played out and the one after it are already rendered.
        clock_.Opened(rate_, 2 * bufferFrames_);
        ++generation_;
        open_ = true;
        StartKeeper();
        SDL_PauseAudioDevice(device_.load(), 0);
        return true;
    }

    void Close() {
        std::lock_guard lock(openMutex_);
        if (!open_) return;
        if (SDL_AudioDeviceID device = device_.exchange(0)) SDL_CloseAudioDevice(device);
        open_ = false;
        music_ = nullptr;
        effects_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = false;
    }

    // Something may be about to sound: a device closed for the quiet is opened
    // again, the same as before, its frames counting on.
    void Wake() {
        activity_.fetch_add(1);
        std::lock_guard lock(openMutex_);
        if (!open_ || device_.load() != 0) return;
        SDL_AudioSpec want{};
        want.freq = rate_;
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(channels_);
        want.samples = static_cast<Uint16>(bufferFrames_);
        // No changes allowed: SDL converts if the server's format has changed.
        if (!OpenSdl(want, nullptr, 0)) {
            std::fprintf(stderr, "audio: SDL_OpenAudioDevice: %s\n", SDL_GetError());
            return;
        }
        clock_.Resumed(frames_.load());
        SDL_PauseAudioDevice(device_.load(), 0);
    }

    bool Running() const { return device_.load() != 0; }

    void SetLevel(AudioSlot slot, int percent) {
        const float gain = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
        (slot == AudioSlot::Music ? musicGain_ : effectsGain_).store(gain);
    }

    void SetSource(AudioSlot slot, AudioSource* source) {
        std::lock_guard lock(openMutex_);
        const SDL_AudioDeviceID device = device_.load();
        if (device != 0) SDL_LockAudioDevice(device);
        (slot == AudioSlot::Music ? music_ : effects_) = source;
        if (device != 0) SDL_UnlockAudioDevice(device);
    }

    int rate_ = 0;
    int channels_ = 0;
    int bufferFrames_ = 0;
    unsigned generation_ = 0;
    std::atomic<uint64_t> frames_{0};
    AudioClock clock_;

private:
    bool OpenSdl(SDL_AudioSpec want, SDL_AudioSpec* have, int allowedChanges) {
        want.callback = &AudioDevice::Callback;
        want.userdata = this;
        quietFrames_ = 0;
        quietFrom_ = activity_.load();
        device_.store(SDL_OpenAudioDevice(nullptr, 0, &want, have, allowedChanges));
        return device_.load() != 0;
    }

    static void Callback(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<AudioDevice*>(userdata);
        auto* out = reinterpret_cast<float*>(stream);
        int frames = len / static_cast<int>(sizeof(float)) / self->channels_;
        std::memset(stream, 0, static_cast<size_t>(len));
        // A wake-up since the last look begins the count of quiet frames anew.
        const uint64_t activity = self->activity_.load();
        if (activity != self->quietFrom_) {
            self->quietFrom_ = activity;
            self->quietFrames_ = 0;
        }
        bool sound = false;
        const int samples = frames * self->channels_;
        if (self->music_) {
            sound = self->music_->Render(out, frames, self->channels_);
            const float gain = self->musicGain_.load(std::memory_order_relaxed);
            if (sound && gain != 1.0f)
                for (int i = 0; i < samples; ++i) out[i] *= gain;
        }
        if (self->effects_) {
            const float gain = self->effectsGain_.load(std::memory_order_relaxed);
            if (gain == 1.0f) {
                sound = self->effects_->Render(out, frames, self->channels_) || sound;
            } else {
                // The effects at their own level over the music: rendered
                // apart, a scratch buffer at a time, and added scaled.
                const int chunkFrames = static_cast<int>(self->scratch_.size()) / self->channels_;
                for (int done = 0; done < frames; done += chunkFrames) {
                    const int n = std::min(chunkFrames, frames - done);
                    float* scratch = self->scratch_.data();
                    std::fill_n(scratch, n * self->channels_, 0.0f);
                    if (!self->effects_->Render(scratch, n, self->channels_)) continue;
                    sound = true;
                    float* to = out + static_cast<ptrdiff_t>(done) * self->channels_;
                    for (int i = 0; i < n * self->channels_; ++i) to[i] += gain * scratch[i];
                }
            }
        }
        const int limit = kQuietSeconds * self->rate_;
        if (sound) {
            for (int i = 0; i < frames * self->channels_; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
            self->quietFrames_ = 0;
        } else if (self->rests_ && self->quietFrames_ < limit) {
            self->quietFrames_ = std::min(self->quietFrames_ + frames, limit);
            if (self->quietFrames_ == limit) {
                self->quietAt_.store(activity);
                self->keeper_.Raise();
            }
        }
        const uint64_t total = self->frames_.fetch_add(static_cast<uint64_t>(frames)) + static_cast<uint64_t>(frames);
        self->clock_.Rendered(total);
    }

    // On the keeper thread, once the output has been quiet for a while: the
    // device is closed, unless something has asked for sound since the quiet
    // began. A paused SDL device keeps its thread and the sound server's
    // stream running, so only closing it leaves the machine alone.
    void CloseForTheQuiet() {
        std::lock_guard lock(openMutex_);
        if (!open_ || device_.load() == 0 || activity_.load() != quietAt_.load()) return;
        SDL_CloseAudioDevice(device_.exchange(0));
    }

    void StartKeeper() {
        if (keeperStarted_) return;
        keeperStarted_ = pthread_create(&keeperThread_, nullptr, &AudioDevice::Keeper, this) == 0;
    }

    void StopKeeper() {
        if (!keeperStarted_) return;
        keeper_.Stop();
        pthread_join(keeperThread_, nullptr);
        keeperStarted_ = false;
    }

    static void* Keeper(void* userdata) {
        auto* self = static_cast<AudioDevice*>(userdata);
        while (self->keeper_.Wait()) self->CloseForTheQuiet();
        return nullptr;
    }

    // The audio thread's signal to the keeper: a flag under a plain POSIX
    // mutex (constant-initialised, as is the whole device).
    class KeeperSignal {
    public:
        void Raise() {
            pthread_mutex_lock(&mutex_);
            signalled_ = true;
            pthread_cond_signal(&cv_);
            pthread_mutex_unlock(&mutex_);
        }
        void Stop() {
            pthread_mutex_lock(&mutex_);
            stop_ = true;
            pthread_cond_signal(&cv_);
            pthread_mutex_unlock(&mutex_);
        }
        // False once stopped.
        bool Wait() {
            pthread_mutex_lock(&mutex_);
            while (!signalled_ && !stop_) pthread_cond_wait(&cv_, &mutex_);
            signalled_ = false;
            const bool go = !stop_;
            pthread_mutex_unlock(&mutex_);
            return go;
        }

    private:
        pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
        pthread_cond_t cv_ = PTHREAD_COND_INITIALIZER;
        bool signalled_ = false;
        bool stop_ = false;
    };

    std::mutex openMutex_;
    bool open_ = false;
    std::atomic<SDL_AudioDeviceID> device_{0};  // 0 while closed for the quiet
    bool failed_ = false;
    AudioSource* music_ = nullptr;
    AudioSource* effects_ = nullptr;
    std::atomic<float> musicGain_{1.0f};
    std::atomic<float> effectsGain_{1.0f};
    // Room for the effects at a level of their own (any channel count up to 8).
    std::array<float, 4096> scratch_{};

    std::atomic<uint64_t> activity_{0};  // counts the Wake calls
    // The audio thread's: silent frames in a row since the last wake-up (up to
    // the limit), and activity_ as it last saw it.
    int quietFrames_ = 0;
    uint64_t quietFrom_ = 0;
    bool rests_ = true;  // set at the open, before the audio thread runs
    std::atomic<uint64_t> quietAt_{0};  // activity_ when the keeper was told of the quiet
    KeeperSignal keeper_;
    pthread_t keeperThread_{};
    bool keeperStarted_ = false;
};

constinit AudioDevice gOutput;

}  // namespace

bool OpenAudioOutput() { return gOutput.Open(); }
void CloseAudioOutput() { gOutput.Close(); }
void WakeAudioOutput() { gOutput.Wake(); }
int AudioServerLatencyMs() {
    const char* ms = getenv("PULSE_LATENCY_MSEC");
    return std::atoi(ms ? ms : kServerLatencyMs);
}
bool AudioOutputRunning() { return gOutput.Running(); }
int AudioOutputRate() { return gOutput.rate_; }
int AudioOutputChannels() { return gOutput.channels_; }
int AudioOutputBufferFrames() { return gOutput.bufferFrames_; }
unsigned AudioOutputGeneration() { return gOutput.generation_; }
uint64_t AudioFramesRendered() { return gOutput.frames_.load(); }
void SetAudioSource(AudioSlot slot, AudioSource* source) { gOutput.SetSource(slot, source); }

void SetAudioLevel(AudioSlot slot, int percent) { gOutput.SetLevel(slot, percent); }
TimerClock* AudioOutputClock() { return &gOutput.clock_; }
uint64_t AudioClockFrame(uint64_t nanos) { return gOutput.clock_.FrameOf(nanos); }

}  // namespace plat
