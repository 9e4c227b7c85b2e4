// The built-in synthesizer: a FluidSynth synth that renders into the music
// slot of the audio output.
//
// Messages do not go to the synth at once: they queue, each marked with the
// frame it is due at, and the audio thread hands them over as it renders, at
// that frame. A message sent from a timer on the audio output's clock is due
// at the frame its deadline names, so the music keeps the song's own time to
// the sample however the timer thread is scheduled; any other message is due
// as soon as possible, after those sent before it.
//
// Once the synth has had no voice and its output has stayed below anything
// audible for a while, it is not rendered until the next message: the audio
// thread then has nothing to do for the music.
//
// The synth is kept when its device is closed, reset to the state of a new
// one, so that opening the device again is immediate.
//
// A large SoundFont's samples are loaded only for the presets that are played
// (FluidSynth's dynamic sample loading): a General MIDI SoundFont can hold
// 150 MB of samples of which a song uses a few. A preset's samples are read
// on the thread that sends the program change choosing it, before the message
// is queued, and kept from then on: the audio thread never waits for a file.
// A small SoundFont is loaded whole, as it costs little: loaded preset by
// preset, some drum samples play differently (TimGM6mb's differ from the
// whole load by up to a third of their peak; FluidR3_GM's song sounds the
// same to the sample).

#include "platform/audio/fluid_synth_port.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_output.h"

namespace plat {
namespace {

// The music sits under the sound effects.
constexpr double kSynthGain = 0.35;
constexpr int kRenderChunkFrames = 1024;
// The reverberation never dies out to exact zero; a second below this level
// (far under the least step of 16-bit sound) with no voice counts as silence.
constexpr float kQuietLevel = 1e-6f;
constexpr int kQuietSeconds = 1;
// Not channel messages: they stand for midiOutReset and for the reset to a new
// synth's state when the device is closed.
constexpr uint32_t kResetMessage = 0xFFFFFFFFu;
constexpr uint32_t kSystemResetMessage = 0xFFFFFFFEu;
constexpr int kChannels = 16;
// Up to this size a SoundFont is loaded whole.
constexpr off_t kWholeSoundFontBytes = 32 << 20;
// General MIDI's percussion channel plays the drum kits, FluidSynth's bank 128.
constexpr int kPercussionChannel = 9;
constexpr int kDrumBank = 128;

void QuietLog(int, const char*, void*) {}

class FluidSynthPort final : public AudioSource {
public:
    FluidSynthPort(fluid_settings_t* settings, fluid_synth_t* synth, int soundFont, bool bPlayedSamplesOnly)
        : settings_(settings),
          synth_(synth),
          soundFont_(soundFont),
          bPlayedSamplesOnly_(bPlayedSamplesOnly),
          scratch_(2 * kRenderChunkFrames),
          generation_(AudioOutputGeneration()) {}

    ~FluidSynthPort() override {
        if (generation_ == AudioOutputGeneration()) SetAudioSource(AudioSlot::Music, nullptr);
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    FluidSynthPort(const FluidSynthPort&) = delete;
    FluidSynthPort& operator=(const FluidSynthPort&) = delete;

    unsigned Generation() const { return generation_; }

    void Send(uint32_t message) {
        LoadSamplesFor(message);
        // First, so that a device that rested has its clock running again
        // before the message's frame is reckoned on it.
        WakeAudioOutput();
        const TimerCall call = CurrentTimerCall();
        const uint64_t due = call.clock == AudioOutputClock() ? AudioClockFrame(call.deadline) : 0;
        std::lock_guard lock(mutex_);
        if (count_ == queue_.size()) {
            // Only a device that has stopped calling back lets the queue fill:
            // the message goes to the synth at once.
            Apply(message);
            return;
        }
        lastDue_ = std::max(lastDue_, due);
        queue_[(head_ + count_) % queue_.size()] = {lastDue_, message};
        ++count_;
    }

    bool Render(float* out, int frames, int channels) override {
        const uint64_t first = AudioFramesRendered();
        int done = 0;
        while (done < frames) {
            int until = frames;
            // A thread put aside while it holds the queue must not hold up the
            // sound: its messages are taken at the next turn.
            if (mutex_.try_lock()) {
                std::lock_guard lock(mutex_, std::adopt_lock);
                while (count_ > 0 && queue_[head_].frame <= first + static_cast<uint64_t>(done)) {
                    Apply(queue_[head_].message);
                    head_ = (head_ + 1) % queue_.size();
                    --count_;
                    quietFrames_ = 0;
                }
                if (count_ > 0 && queue_[head_].frame < first + static_cast<uint64_t>(frames)) {
                    until = static_cast<int>(queue_[head_].frame - first);
                }
            }
            if (quietFrames_ >= kQuietSeconds * AudioOutputRate()) {
                // Silent until the next message: nothing to render up to it.
                if (until == frames) return done > 0;
                done = until;
                continue;
            }
            while (done < until) {
                const int chunk = std::min(until - done, kRenderChunkFrames);
                RenderChunk(out + static_cast<ptrdiff_t>(done) * channels, chunk, channels);
                done += chunk;
            }
        }
        return true;
    }

private:
    struct Message {
        uint64_t frame;
        uint32_t message;
    };

    void Apply(uint32_t message) {
        if (message == kResetMessage) {
            fluid_synth_all_sounds_off(synth_, -1);
            for (int channel = 0; channel < 16; ++channel) fluid_synth_cc(synth_, channel, 121, 0);
            return;
        }
        if (message == kSystemResetMessage) {
            fluid_synth_system_reset(synth_);
            return;
        }
        int status = static_cast<int>(message & 0xFF);
        int data1 = static_cast<int>((message >> 8) & 0x7F);
        int data2 = static_cast<int>((message >> 16) & 0x7F);
        int channel = status & 0x0F;
        switch (status & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth_, channel, data1); break;
        case 0x90: fluid_synth_noteon(synth_, channel, data1, data2); break;
        case 0xA0: fluid_synth_key_pressure(synth_, channel, data1, data2); break;
        case 0xB0: fluid_synth_cc(synth_, channel, data1, data2); break;
        case 0xC0: fluid_synth_program_change(synth_, channel, data1); break;
        case 0xD0: fluid_synth_channel_pressure(synth_, channel, data1); break;
        case 0xE0: fluid_synth_pitch_bend(synth_, channel, data1 | data2 << 7); break;
        default: break;  // not a channel message (status 0 from a bare data byte)
        }
    }

    // Keeps the samples of the preset a program change will choose loaded,
    // and follows the bank selects and resets that decide which one it is.
    void LoadSamplesFor(uint32_t message) {
        if (!bPlayedSamplesOnly_) return;
        std::lock_guard lock(samplesMutex_);
        if (message == kSystemResetMessage) {
            banks_.fill(0);
            return;
        }
        if (message == kResetMessage) return;
        const int status = static_cast<int>(message & 0xF0);
        const int channel = static_cast<int>(message & 0x0F);
        const int data1 = static_cast<int>((message >> 8) & 0x7F);
        if (status == 0xB0 && data1 == 0) banks_[channel] = static_cast<int>((message >> 16) & 0x7F);
        if (status != 0xC0) return;
        // The preset FluidSynth will choose: the one asked for, else its
        // stand-in (the first drum kit, or the same program of bank 0, or the
        // first preset of bank 0).
        const int bank = channel == kPercussionChannel ? kDrumBank : banks_[channel];
        const std::array<std::pair<int, int>, 3> choices = {
            std::make_pair(bank, data1),
            channel == kPercussionChannel ? std::make_pair(kDrumBank, 0) : std::make_pair(0, data1),
            std::make_pair(0, 0)};
        for (const auto& [b, program] : choices) {
            if (pinned_.count(b << 8 | program) > 0) return;
            if (fluid_synth_pin_preset(synth_, soundFont_, b, program) == FLUID_OK) {
                pinned_.insert(b << 8 | program);
                return;
            }
        }
    }

    void RenderChunk(float* out, int chunk, int channels) {
        float* lr = scratch_.data();
        fluid_synth_write_float(synth_, chunk, lr, 0, 2, lr, 1, 2);
        float peak = 0.0f;
        for (int f = 0; f < chunk; ++f) {
            float left = lr[2 * f];
            float right = lr[2 * f + 1];
            peak = std::max(peak, std::max(std::fabs(left), std::fabs(right)));
            if (channels == 1) {
                out[f] += 0.5f * (left + right);
            } else {
                out[f * channels] += left;
                out[f * channels + 1] += right;
            }
        }
        if (peak < kQuietLevel && fluid_synth_get_active_voice_count(synth_) == 0) {
            quietFrames_ += chunk;
        } else {
            quietFrames_ = 0;
        }
    }

    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    const int soundFont_;         // FluidSynth's id of the loaded SoundFont
    const bool bPlayedSamplesOnly_;
    std::vector<float> scratch_;  // made before the audio thread sees the port
    const unsigned generation_;   // of the audio output it renders for

    std::mutex mutex_;  // the queue; held by either side only to add or take
    std::array<Message, 4096> queue_{};
    size_t head_ = 0;
    size_t count_ = 0;
    uint64_t lastDue_ = 0;
    int quietFrames_ = 0;  // audio thread only

    std::mutex samplesMutex_;  // the senders' own, never the audio thread's
    std::array<int, kChannels> banks_{};
    std::set<int> pinned_;  // bank << 8 | program
};

// What midiOutOpen hands out for the synthesizer: the kept synth, reset to a
// new one's state when the handle is closed.
class SynthHandle final : public MidiOutPort {
public:
    explicit SynthHandle(std::shared_ptr<FluidSynthPort> port) : port_(std::move(port)) {
        SetTimerClock(AudioOutputClock());
    }
    ~SynthHandle() override {
        SetTimerClock(nullptr);
        port_->Send(kSystemResetMessage);
    }
    SynthHandle(const SynthHandle&) = delete;
    SynthHandle& operator=(const SynthHandle&) = delete;

    void ShortMsg(uint32_t message) override { port_->Send(message); }
    void Reset() override { port_->Send(kResetMessage); }

private:
    std::shared_ptr<FluidSynthPort> port_;
};

std::shared_ptr<FluidSynthPort> NewSynth(const char* soundFont) {
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, QuietLog, nullptr);
    }
    // FluidSynth loads a SoundFont's samples with OpenMP over every core, whose
    // threads spin as they wait: on a busy machine that takes the cores the
    // window needs as it comes up, for several times the CPU one thread uses.
    // One thread (this one) loads it; the samples are the same.
    if (auto* setThreads = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) setThreads(1);
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", AudioOutputRate());
    fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    struct stat file {};
    const bool bPlayedSamplesOnly = stat(soundFont, &file) == 0 && file.st_size > kWholeSoundFontBytes;
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", bPlayedSamplesOnly ? 1 : 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        return nullptr;
    }
    const int id = fluid_synth_sfload(synth, soundFont, 1);
    if (id == FLUID_FAILED) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return nullptr;
    }
    auto port = std::make_shared<FluidSynthPort>(settings, synth, id, bPlayedSamplesOnly);
    SetAudioSource(AudioSlot::Music, port.get());
    return port;
}

// The synth made for the open audio output, kept from one open of the device
// to the next.
std::mutex gKeptMutex;
std::shared_ptr<FluidSynthPort> gKept;
std::string gKeptSoundFont;    // the file gKept loaded
std::string gChosenSoundFont;  // UseSoundFont's, if any

}  // namespace

const char* FindSoundFont() {
    static const char* const kCandidates[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
    {
        std::lock_guard lock(gKeptMutex);
        if (!gChosenSoundFont.empty()) return gChosenSoundFont.c_str();
    }
    for (const char* path : kCandidates) {
        if (access(path, R_OK) == 0) return path;
    }
    return nullptr;
}

void UseSoundFont(const char* path) {
    std::lock_guard lock(gKeptMutex);
    gChosenSoundFont = path ? path : "";
    gKeptSoundFont.clear();
}

std::unique_ptr<MidiOutPort> OpenSynthPort() {
    const char* soundFont = FindSoundFont();
    if (!soundFont || !OpenAudioOutput()) return nullptr;
    std::lock_guard lock(gKeptMutex);
    if (!gKept || gKept->Generation() != AudioOutputGeneration() || gKeptSoundFont != soundFont) {
        gKept.reset();
        gKept = NewSynth(soundFont);
        if (!gKept) return nullptr;
        gKeptSoundFont = soundFont;
    }
    return std::make_unique<SynthHandle>(gKept);
}

}  // namespace plat
