// The built-in synthesizer: a FluidSynth synth that renders into the music
// slot of the audio output, driven by short messages from the player's timer
// thread (FluidSynth's calls are thread-safe by default).

#include "platform/audio/fluid_synth_port.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/audio/audio_output.h"

namespace plat {
namespace {

// The music sits under the sound effects.
constexpr double kSynthGain = 0.35;
constexpr int kRenderChunkFrames = 1024;

void QuietLog(int, const char*, void*) {}

class FluidSynthPort final : public MidiOutPort, public AudioSource {
public:
    FluidSynthPort(fluid_settings_t* settings, fluid_synth_t* synth)
        : settings_(settings), synth_(synth), scratch_(2 * kRenderChunkFrames) {}

    ~FluidSynthPort() override {
        SetAudioSource(AudioSlot::Music, nullptr);
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    FluidSynthPort(const FluidSynthPort&) = delete;
    FluidSynthPort& operator=(const FluidSynthPort&) = delete;

    void ShortMsg(uint32_t message) override {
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

    void Reset() override {
        fluid_synth_all_sounds_off(synth_, -1);
        for (int channel = 0; channel < 16; ++channel) fluid_synth_cc(synth_, channel, 121, 0);
    }

    void Render(float* out, int frames, int channels) override {
        while (frames > 0) {
            int chunk = std::min(frames, kRenderChunkFrames);
            float* lr = scratch_.data();
            fluid_synth_write_float(synth_, chunk, lr, 0, 2, lr, 1, 2);
            for (int f = 0; f < chunk; ++f) {
                float left = lr[2 * f];
                float right = lr[2 * f + 1];
                if (channels == 1) {
                    out[f] += 0.5f * (left + right);
                } else {
                    out[f * channels] += left;
                    out[f * channels + 1] += right;
                }
            }
            out += chunk * channels;
            frames -= chunk;
        }
    }

private:
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    std::vector<float> scratch_;  // made before the audio thread sees the port
};

}  // namespace

const char* FindSoundFont() {
    static const char* const kCandidates[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
    for (const char* path : kCandidates) {
        if (access(path, R_OK) == 0) return path;
    }
    return nullptr;
}

std::unique_ptr<MidiOutPort> OpenSynthPort() {
    const char* soundFont = FindSoundFont();
    if (!soundFont || !OpenAudioOutput()) return nullptr;
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, QuietLog, nullptr);
    }
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", AudioOutputRate());
    fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        return nullptr;
    }
    if (fluid_synth_sfload(synth, soundFont, 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return nullptr;
    }
    auto port = std::make_unique<FluidSynthPort>(settings, synth);
    SetAudioSource(AudioSlot::Music, port.get());
    return port;
}

}  // namespace plat
