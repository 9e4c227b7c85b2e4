// The audio output on SDL2: one device, 32-bit float samples at the device's
// own rate, mono or stereo, with a buffer of 256 frames (about 5 ms at 48 kHz)
// so that a click is heard at once.

#include "platform/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>


namespace plat {
namespace {

constexpr int kPreferredRate = 48000;
constexpr int kBufferFrames = 256;

class AudioDevice {
public:
    constexpr AudioDevice() = default;
    ~AudioDevice() { Close(); }

    bool Open() {
        if (device_ != 0) return true;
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
        want.callback = &AudioDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device_ == 0) {
            std::fprintf(stderr, "audio: SDL_OpenAudioDevice: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            failed_ = true;
            return false;
        }
        rate_ = have.freq;
        channels_ = have.channels;
        bufferFrames_ = have.samples;
        frames_.store(0);
        ++generation_;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() {
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        music_ = nullptr;
        effects_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed_ = false;
    }

    void SetSource(AudioSlot slot, AudioSource* source) {
        if (device_ == 0) {
            (slot == AudioSlot::Music ? music_ : effects_) = source;
            return;
        }
        SDL_LockAudioDevice(device_);
        (slot == AudioSlot::Music ? music_ : effects_) = source;
        SDL_UnlockAudioDevice(device_);
    }

    int rate_ = 0;
    int channels_ = 0;
    int bufferFrames_ = 0;
    unsigned generation_ = 0;
    std::atomic<uint64_t> frames_{0};

private:
    static void Callback(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<AudioDevice*>(userdata);
        auto* out = reinterpret_cast<float*>(stream);
        int frames = len / static_cast<int>(sizeof(float)) / self->channels_;
        std::memset(stream, 0, static_cast<size_t>(len));
        if (self->music_) self->music_->Render(out, frames, self->channels_);
        if (self->effects_) self->effects_->Render(out, frames, self->channels_);
        for (int i = 0; i < frames * self->channels_; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
        self->frames_.fetch_add(static_cast<uint64_t>(frames));
    }

    SDL_AudioDeviceID device_ = 0;
    bool failed_ = false;
    AudioSource* music_ = nullptr;
    AudioSource* effects_ = nullptr;
};

constinit AudioDevice gOutput;

}  // namespace

bool OpenAudioOutput() { return gOutput.Open(); }
void CloseAudioOutput() { gOutput.Close(); }
int AudioOutputRate() { return gOutput.rate_; }
int AudioOutputChannels() { return gOutput.channels_; }
int AudioOutputBufferFrames() { return gOutput.bufferFrames_; }
unsigned AudioOutputGeneration() { return gOutput.generation_; }
uint64_t AudioFramesRendered() { return gOutput.frames_.load(); }
void SetAudioSource(AudioSlot slot, AudioSource* source) { gOutput.SetSource(slot, source); }

}  // namespace plat
