// The wave player: decoding with SDL_LoadWAV_RW and SDL's audio stream (which
// resamples the 22,050 Hz waves to the output's rate), playing as the
// effects source of the audio output. Waves prepared for later are decoded on
// a thread of the player's own, in the order asked; a play request for one
// still in that queue waits for it.

#include "platform/audio/wave_player.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/audio_output.h"

namespace plat {
namespace {

struct DecodedWave {
    const void* image = nullptr;
    unsigned generation = 0;  // of the audio output whose format it has
    std::vector<float> samples;  // interleaved in the output's channel count
    size_t frames = 0;
};

std::unique_ptr<DecodedWave> Decode(const void* image, size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(image, static_cast<int>(size));
    if (!rw) return nullptr;
    SDL_AudioSpec spec{};
    Uint8* pcm = nullptr;
    Uint32 pcmLength = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &pcm, &pcmLength)) return nullptr;

    const int channels = AudioOutputChannels();
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    const size_t sourceFrames = frameBytes > 0 ? pcmLength / static_cast<Uint32>(frameBytes) : 0;
    const size_t wantFrames = sourceFrames * static_cast<size_t>(AudioOutputRate()) / static_cast<size_t>(spec.freq);
    auto wave = std::make_unique<DecodedWave>();
    wave->image = image;
    wave->generation = AudioOutputGeneration();
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                                 static_cast<Uint8>(channels), AudioOutputRate());
    // The resampler keeps the last few hundred frames back even when flushed;
    // silence after the wave pushes them out, and the result is cut to length.
    std::vector<Uint8> padding(static_cast<size_t>(frameBytes) * 4096, spec.silence);
    bool ok = stream && SDL_AudioStreamPut(stream, pcm, static_cast<int>(pcmLength)) == 0 &&
              SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        int available = SDL_AudioStreamAvailable(stream);
        wave->samples.resize(static_cast<size_t>(available) / sizeof(float));
        int got = SDL_AudioStreamGet(stream, wave->samples.data(), available);
        ok = got >= 0;
        if (ok) {
            size_t frames = std::min(static_cast<size_t>(got) / sizeof(float) / static_cast<size_t>(channels), wantFrames);
            wave->samples.resize(frames * static_cast<size_t>(channels));
            wave->frames = frames;
        }
    }
    if (stream) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(pcm);
    return ok ? std::move(wave) : nullptr;
}

// Size of a RIFF image from its own header.
size_t RiffSize(const void* image) {
    const auto* p = static_cast<const uint8_t*>(image);
    if (std::memcmp(p, "RIFF", 4) != 0) return 0;
    uint32_t length;
    std::memcpy(&length, p + 4, sizeof length);
    return static_cast<size_t>(length) + 8;
}

class WavePlayer final : public AudioSource {
public:
    ~WavePlayer() override {
        {
            std::lock_guard lock(pendingMutex_);
            stop_ = true;
        }
        pendingCv_.notify_all();
        if (decoder_.joinable()) decoder_.join();
        if (attached_ == AudioOutputGeneration()) SetAudioSource(AudioSlot::Effects, nullptr);
    }

    const DecodedWave* Find(const void* image) {
        std::lock_guard lock(decodedMutex_);
        for (const auto& wave : decoded_) {
            if (wave->image == image && wave->generation == AudioOutputGeneration()) return wave.get();
        }
        return nullptr;
    }

    const DecodedWave* Prepare(const void* image, size_t size) {
        std::lock_guard prepare(prepareMutex_);
        if (const DecodedWave* found = Find(image)) return found;
        if (!OpenAudioOutput()) return nullptr;
        if (attached_ != AudioOutputGeneration()) {
            // A new device: the waves decoded for the old one are of no use.
            Start(nullptr, false);
            {
                std::lock_guard lock(decodedMutex_);
                decoded_.clear();
            }
            SetAudioSource(AudioSlot::Effects, this);
            attached_ = AudioOutputGeneration();
        }
        std::unique_ptr<DecodedWave> wave = Decode(image, size);
        if (!wave) return nullptr;
        std::lock_guard lock(decodedMutex_);
        decoded_.push_back(std::move(wave));
        return decoded_.back().get();
    }

    void PrepareLater(const void* image, size_t size) {
        {
            std::lock_guard lock(pendingMutex_);
            pending_.emplace_back(image, size);
            if (!decoder_.joinable()) decoder_ = std::thread([this] { Decoder(); });
        }
        pendingCv_.notify_all();
    }

    // Returns once image is no longer waiting to be decoded.
    void WaitDecoded(const void* image) {
        std::unique_lock lock(pendingMutex_);
        pendingCv_.wait(lock, [&] {
            return std::none_of(pending_.begin(), pending_.end(), [image](const auto& p) { return p.first == image; });
        });
    }

    // A request waits in a mailbox that the audio thread empties when it can
    // take the lock at once: a thread put aside while holding it never holds
    // up the sound.
    void Start(const DecodedWave* wave, bool loop) {
        std::lock_guard lock(mutex_);
        request_ = {wave, loop};
        requested_ = true;
    }

    bool Render(float* out, int frames, int channels) override {
        if (mutex_.try_lock()) {
            if (requested_) {
                requested_ = false;
                current_ = request_.wave;
                loop_ = request_.loop;
                position_ = 0;
                playing_.store(current_ ? current_->image : nullptr);
                if (current_) started_.fetch_add(1);
            }
            mutex_.unlock();
        }
        if (!current_ || current_->frames == 0) return false;
        const float* samples = current_->samples.data();
        for (int f = 0; f < frames; ++f) {
            if (position_ >= current_->frames) {
                if (!loop_) {
                    current_ = nullptr;
                    playing_.store(nullptr);
                    break;
                }
                position_ = 0;
            }
            const float* frame = samples + position_ * static_cast<size_t>(channels);
            for (int c = 0; c < channels; ++c) out[f * channels + c] += frame[c];
            ++position_;
        }
        return true;
    }

    const void* Playing(bool* looping) {
        std::lock_guard lock(mutex_);
        if (requested_) {
            if (looping) *looping = request_.wave && request_.loop;
            return request_.wave ? request_.wave->image : nullptr;
        }
        const void* image = playing_.load();
        if (looping) *looping = image && loop_;
        return image;
    }

    std::atomic<uint64_t> started_{0};

private:
    void Decoder() {
        std::unique_lock lock(pendingMutex_);
        for (;;) {
            pendingCv_.wait(lock, [this] { return stop_ || !pending_.empty(); });
            if (stop_) return;
            // Listed until it is decoded, so that a play request waits for it.
            const auto [image, size] = pending_.front();
            lock.unlock();
            Prepare(image, size);
            lock.lock();
            pending_.pop_front();
            pendingCv_.notify_all();
        }
    }

    std::mutex prepareMutex_;  // one decoding at a time, and the attaching
    std::mutex decodedMutex_;
    std::vector<std::unique_ptr<DecodedWave>> decoded_;
    unsigned attached_ = 0;  // the output generation this player is a source of

    std::mutex pendingMutex_;
    std::condition_variable pendingCv_;
    std::deque<std::pair<const void*, size_t>> pending_;
    bool stop_ = false;
    std::thread decoder_;

    struct Request {
        const DecodedWave* wave = nullptr;
        bool loop = false;
    };
    std::mutex mutex_;  // the mailbox
    Request request_;
    bool requested_ = false;
    // The audio thread's own, but for what it tells the other threads.
    const DecodedWave* current_ = nullptr;
    size_t position_ = 0;
    std::atomic<bool> loop_{false};
    std::atomic<const void*> playing_{nullptr};
};

// Made on first use, after the constant-initialised audio output, so it is
// destroyed (and detached) while the output still exists.
WavePlayer& Player() {
    static WavePlayer player;
    return player;
}

}  // namespace

int PrepareWave(const void* image, size_t size) {
    if (!image) return 0;
    return Player().Prepare(image, size) ? 1 : 0;
}

void PrepareWaveLater(const void* image, size_t size) {
    if (image) Player().PrepareLater(image, size);
}

int PlaySound(const void* image, void*, unsigned flags) {
    if (!image) {
        Player().Start(nullptr, false);
        return 0;
    }
    const DecodedWave* wave = Player().Find(image);
    if (!wave) {
        Player().WaitDecoded(image);
        wave = Player().Find(image);
    }
    if (!wave) wave = Player().Prepare(image, RiffSize(image));
    Player().Start(wave, (flags & SND_LOOP) != 0);
    if (wave) WakeAudioOutput();
    return wave ? 1 : 0;
}

const void* PlayingWave(bool* looping) { return Player().Playing(looping); }

uint64_t WavesStarted() { return Player().started_.load(); }

}  // namespace plat
