// The built-in synthesizer loads a large SoundFont's samples only for the
// presets it plays. The song it plays through SDL's disk driver must sound as
// FluidSynth's own player makes it sound with the whole SoundFont in memory,
// from its first notes on, with the small SoundFont and with the large one a
// family may have. (Loaded sample by sample, TimGM6mb's drums come out 0.8 dB
// apart by the measure below, its first notes 1.2 dB; loaded whole, 0.4.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/midi_messages.h"
#include "child_process.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/fluid_synth_port.h"
#include "platform/system/clock.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSmall = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kLarge = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
// The synth's gain (fluid_synth_port.cpp), for the reference.
constexpr double kSynthGain = 0.35;
constexpr int kPlayMs = 5000;
constexpr int kWindow = 4096;
constexpr int kBands = 24;

std::string Song() { return std::string(TINTOREL_BINARY_DIR) + "/data/tintorel5.mid"; }

std::vector<float> ReadFloats(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
    return samples;
}

// Interleaved frames to one channel, the mean of the two.
std::vector<float> Mono(const std::vector<float>& samples, int channels) {
    std::vector<float> mono(samples.size() / static_cast<size_t>(channels));
    for (size_t f = 0; f < mono.size(); ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[f * channels + c];
        mono[f] = sum / static_cast<float>(channels);
    }
    return mono;
}

size_t FirstAudible(const std::vector<float>& mono) {
    for (size_t f = 0; f < mono.size(); ++f)
        if (std::fabs(mono[f]) > 1e-3f) return f;
    return mono.size();
}

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Per window of kWindow frames (half overlapping), from the first audible
// frame on: the energy in kBands bands spaced evenly in pitch from 60 Hz to
// 12 kHz, in dB.
std::vector<std::vector<double>> BandEnergies(const std::vector<float>& mono, int rate, size_t windows) {
    const size_t start = FirstAudible(mono);
    std::vector<std::vector<double>> out;
    for (size_t w = 0; w < windows; ++w) {
        const size_t at = start + w * kWindow / 2;
        if (at + kWindow > mono.size()) break;
        std::vector<std::complex<double>> a(kWindow);
        for (int i = 0; i < kWindow; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / kWindow);
            a[i] = mono[at + i] * hann;
        }
        Fft(a);
        std::vector<double> bands(kBands, 1e-12);
        for (int bin = 1; bin < kWindow / 2; ++bin) {
            const double hz = static_cast<double>(bin) * rate / kWindow;
            const int band = static_cast<int>(std::floor(kBands * std::log(hz / 60.0) / std::log(12000.0 / 60.0)));
            if (band >= 0 && band < kBands) bands[band] += std::norm(a[bin]);
        }
        for (double& b : bands) b = 10 * std::log10(b);
        out.push_back(bands);
    }
    return out;
}

// How far two renderings are apart: the mean over windows and bands of the
// difference in dB, counting only bands one of them has within 60 dB of its
// loudest.
double Distance(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b) {
    double loudest = -1e9;
    for (const auto& w : b)
        for (double v : w) loudest = std::max(loudest, v);
    double sum = 0;
    size_t n = 0;
    for (size_t w = 0; w < std::min(a.size(), b.size()); ++w) {
        for (int band = 0; band < kBands; ++band) {
            if (std::max(a[w][band], b[w][band]) < loudest - 60) continue;
            sum += std::fabs(a[w][band] - b[w][band]);
            ++n;
        }
    }
    return n ? sum / static_cast<double>(n) : 1e9;
}

long ResidentKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

class SoundFontSamples : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tintorel-samples-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir_ / "program.raw").c_str(), 1);
    }
    void TearDown() override {
        plat::UseSoundFont(nullptr);
        plat::CloseAudioOutput();
        fs::remove_all(dir_);
    }

    // FluidSynth's own player with the whole of soundFont loaded: the song
    // from its start, as interleaved float frames.
    std::vector<float> Reference(const char* soundFont, int rate) {
        const std::string out = (dir_ / (fs::path(soundFont).stem().string() + ".raw")).string();
        char gain[16];
        std::snprintf(gain, sizeof gain, "%.2f", kSynthGain);
        CommandResult r = RunCommand({"fluidsynth", "-ni", "-q", "-r", std::to_string(rate), "-g", gain, "-T", "raw",
                                      "-O", "float", "-F", out, soundFont, Song()},
                                     "", 60000);
        EXPECT_EQ(r.exitCode, 0) << "fluidsynth could not render the song";
        return ReadFloats(out);
    }

    fs::path dir_;
};

TEST_P(SoundFontSamples, TheSongSoundsAsWithTheWholeSoundFontLoaded) {
    const char* soundFont = GetParam();
    ASSERT_TRUE(fs::exists(soundFont)) << soundFont << " is missing (scripts/install-deps.sh test installs it)";
    ASSERT_TRUE(fs::exists(Song()));
    const long residentBefore = ResidentKb();
    plat::UseSoundFont(soundFont);
    ASSERT_TRUE(plat::OpenAudioOutput());
    const int rate = plat::AudioOutputRate();
    const int channels = plat::AudioOutputChannels();
    {
        MIDIMESSAGES player;
        player.User_Opendevice();
        ASSERT_NE(player.objFile.hMidiOut, nullptr);
        player.PlayMidiFile(Song().c_str());
        plat::Sleep(kPlayMs);
        player.CloseDevice();
    }
    const long residentGrowthKb = ResidentKb() - residentBefore;
    plat::CloseAudioOutput();
    const std::vector<float> program = Mono(ReadFloats((dir_ / "program.raw").string()), channels);

    const size_t windows = static_cast<size_t>(rate) * (kPlayMs - 1000) / 1000 / (kWindow / 2);
    const auto heard = BandEnergies(program, rate, windows);
    ASSERT_GE(heard.size(), windows) << "the music did not play for long enough";
    const auto same = BandEnergies(Mono(Reference(soundFont, rate), 2), rate, windows);
    const char* otherFont = std::string(soundFont) == kSmall ? kLarge : kSmall;
    const auto other = BandEnergies(Mono(Reference(otherFont, rate), 2), rate, windows);

    const double toSame = Distance(heard, same);
    const double toOther = Distance(heard, other);
    EXPECT_LT(toSame, 0.7) << toSame << " dB apart from the whole SoundFont's rendering";
    // The measure tells SoundFonts apart: the other one is far from it.
    EXPECT_GT(toOther, 3 * toSame) << toOther << " dB apart from " << otherFont;
    // The first notes sound as they should, not later than the rest: the first
    // windows alone are nearly as close as the whole.
    std::vector<std::vector<double>> heardStart(heard.begin(), heard.begin() + 8);
    const double atStart = Distance(heardStart, same);
    EXPECT_LT(atStart, 1.0) << "the song's first notes are " << atStart << " dB apart";

    // Only what was played is held: the process grows by less than half the
    // SoundFont's size (38 MiB here for FluidR3_GM's 142 MiB, 53 MiB in a
    // sanitizer build; loaded whole, by 134 MiB).
    if (fs::file_size(soundFont) > 100'000'000) {
        EXPECT_LT(residentGrowthKb * 1024, static_cast<long>(fs::file_size(soundFont) / 2))
            << "the process grew by " << residentGrowthKb / 1024 << " MiB";
    }
}

INSTANTIATE_TEST_SUITE_P(Audio, SoundFontSamples, testing::Values(kSmall, kLarge), [](const auto& info) {
    return std::string(info.param) == kSmall ? std::string("TimGM6mb") : std::string("FluidR3_GM");
});

}  // namespace
