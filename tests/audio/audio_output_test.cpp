#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "audio/midi_messages.h"
#include "audio_test_support.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/fluid_synth_port.h"
#include "platform/audio/wave_player.h"
#include "platform/system/clock.h"
#include "required_part.h"

using namespace audio_test;

namespace {

// SDL's disk driver writes every buffer the program renders into a file, in
// real time, so the test can look at what would have been heard and when.
class DiskAudioTest : public testing::Test {
protected:
    void SetUp() override {
        path_ = "/tmp/tintorel_disk_audio_" + std::to_string(getpid()) + ".raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        ASSERT_TRUE(plat::OpenAudioOutput());
        rate_ = plat::AudioOutputRate();
        channels_ = plat::AudioOutputChannels();
    }
    void TearDown() override {
        plat::CloseAudioOutput();
        std::remove(path_.c_str());
    }

    // Closes the output and returns one value per frame: the largest magnitude
    // over its channels.
    std::vector<float> Recorded() {
        plat::CloseAudioOutput();
        std::ifstream in(path_, std::ios::binary);
        std::vector<float> samples;
        float v;
        while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
        std::vector<float> frames(samples.size() / static_cast<size_t>(channels_));
        for (size_t f = 0; f < frames.size(); ++f) {
            for (int c = 0; c < channels_; ++c) frames[f] = std::max(frames[f], std::fabs(samples[f * channels_ + c]));
        }
        return frames;
    }

    // The first and one past the last audible frame in [from, to).
    static std::pair<size_t, size_t> AudibleSpan(const std::vector<float>& frames, size_t from, size_t to) {
        size_t first = to, last = from;
        for (size_t f = from; f < std::min(to, frames.size()); ++f) {
            if (frames[f] > 1e-3f) {
                first = std::min(first, f);
                last = f + 1;
            }
        }
        return {first, last};
    }

    std::string path_;
    int rate_ = 0;
    int channels_ = 0;
};

TEST_F(DiskAudioTest, ClickAndFillSoundAtOnceForTheirLength) {
    Bytes click = WaveImage(16, 0.105);
    Bytes fill = WaveImage(8, 0.45);
    ASSERT_EQ(plat::PrepareWave(click.data(), click.size()), 1);
    ASSERT_EQ(plat::PrepareWave(fill.data(), fill.size()), 1);
    plat::Sleep(60);

    size_t clickAt = plat::AudioFramesRendered();
    plat::PlaySound(click.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY);
    plat::Sleep(300);
    size_t fillAt = plat::AudioFramesRendered();
    plat::PlaySound(fill.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY);
    plat::Sleep(700);
    std::vector<float> frames = Recorded();
    ASSERT_GT(frames.size(), fillAt + static_cast<size_t>(0.45 * rate_));

    const size_t within30ms = static_cast<size_t>(0.030 * rate_);
    auto [clickFirst, clickEnd] = AudibleSpan(frames, 0, fillAt);
    EXPECT_GE(clickFirst, clickAt) << "silence before the click";
    EXPECT_LE(clickFirst, clickAt + within30ms);
    EXPECT_NEAR(static_cast<double>(clickEnd - clickFirst) / rate_, 0.105, 0.003);

    auto [fillFirst, fillEnd] = AudibleSpan(frames, fillAt, frames.size());
    EXPECT_LE(fillFirst, fillAt + within30ms);
    EXPECT_NEAR(static_cast<double>(fillEnd - fillFirst) / rate_, 0.45, 0.003);
}

TEST_F(DiskAudioTest, LoopRepeatsWithoutAGapUntilStopped) {
    Bytes loop = WaveImage(16, 0.05);
    ASSERT_EQ(plat::PrepareWave(loop.data(), loop.size()), 1);
    size_t loopAt = plat::AudioFramesRendered();
    plat::PlaySound(loop.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY | plat::SND_LOOP);
    plat::Sleep(400);
    size_t stopAt = plat::AudioFramesRendered();
    plat::PlaySound(nullptr, nullptr, 0);
    plat::Sleep(100);
    std::vector<float> frames = Recorded();

    auto [first, end] = AudibleSpan(frames, loopAt, frames.size());
    ASSERT_LT(first, stopAt);
    // The square wave is never zero, so any silent frame inside would be a gap.
    for (size_t f = first; f < stopAt; ++f) ASSERT_GT(frames[f], 1e-3f) << "gap at frame " << f;
    EXPECT_LE(end, stopAt + 2 * static_cast<size_t>(plat::AudioOutputBufferFrames())) << "stopped";
}

TEST_F(DiskAudioTest, BuiltInSynthesizerPlaysASong) {
    if (!plat::FindSoundFont()) TINTOREL_MISSING_PART() << "no General MIDI SoundFont installed";
    TempFile song(Song({0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x00}));
    MIDIMESSAGES player;
    player.User_Opendevice();
    ASSERT_EQ(player.nDeviceId, 0) << "the built-in synthesizer is device 0";
    ASSERT_NE(player.objFile.hMidiOut, nullptr);
    size_t playAt = plat::AudioFramesRendered();
    player.PlayMidiFile(song.Path());
    plat::Sleep(600);
    player.CloseDevice();
    std::vector<float> frames = Recorded();
    auto [first, end] = AudibleSpan(frames, playAt, frames.size());
    EXPECT_LT(first, playAt + static_cast<size_t>(0.1 * rate_)) << "the note starts";
    EXPECT_GT(end - first, static_cast<size_t>(0.3 * rate_)) << "and sounds for a while";
}

// Start-up opens the device on a thread and does not wait for it: the song
// asked for meanwhile waits for the device and starts, with its first note,
// once the thread has handed it over. A close during the opening waits for it
// and leaves nothing playing.
TEST_F(DiskAudioTest, ASongAskedForDuringTheOpeningStartsWhenTheDeviceIsHandedOver) {
    if (!plat::FindSoundFont()) TINTOREL_MISSING_PART() << "no General MIDI SoundFont installed";
    TempFile song(Song({0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x00}));
    for (bool bCloseAtOnce : {false, true}) {
        MIDIMESSAGES player;
        const size_t askedAt = plat::AudioFramesRendered();
        player.BeginOpeningDevice();
        player.User_Opendevice();
        {
            std::lock_guard lock(player.mtxSong);
            // The reset sequence alone takes 16 pauses of 10 ms.
            EXPECT_EQ(player.objFile.hMidiOut, nullptr) << "waited for the opening";
        }
        player.PlayMidiFile(song.Path());
        if (bCloseAtOnce) {
            player.CloseDevice();
            EXPECT_EQ(player.objFile.hMidiOut, nullptr);
            EXPECT_NE(player.objFile.bTimerRunning, 1) << "a song plays after the close";
            continue;
        }
        plat::Sleep(900);
        {
            std::lock_guard lock(player.mtxSong);
            ASSERT_NE(player.objFile.hMidiOut, nullptr) << "the device was not handed over";
            EXPECT_EQ(player.objFile.bTimerRunning, 1);
        }
        player.CloseDevice();
        std::vector<float> frames = Recorded();
        auto [first, end] = AudibleSpan(frames, askedAt, frames.size());
        EXPECT_LT(first, frames.size()) << "the song's note was not heard";
        EXPECT_GT(end - first, static_cast<size_t>(0.3 * rate_)) << "the note was cut short";
        ASSERT_TRUE(plat::OpenAudioOutput());
    }
}

// A source that adds the same value to every sample, so that what the output
// makes of it can be read off any frame.
class SteadySource : public plat::AudioSource {
public:
    explicit SteadySource(float value) : value_(value) {}
    bool Render(float* out, int frames, int channels) override {
        for (int i = 0; i < frames * channels; ++i) out[i] += value_;
        return true;
    }

private:
    float value_;
};

// The music's and the effects' levels scale their own samples in the mix,
// each apart from the other.
TEST_F(DiskAudioTest, EachPartIsHeardAtItsOwnLevel) {
    struct Levels {
        int music, effects;
    };
    const Levels cases[] = {{100, 100}, {50, 100}, {100, 50}, {0, 100}, {100, 0}, {50, 50}, {0, 0}};
    SteadySource music(0.2f), effects(0.3f);
    std::vector<std::pair<size_t, size_t>> spans;
    for (const Levels& c : cases) {
        plat::SetAudioLevel(plat::AudioSlot::Music, c.music);
        plat::SetAudioLevel(plat::AudioSlot::Effects, c.effects);
        plat::SetAudioSource(plat::AudioSlot::Music, &music);
        plat::SetAudioSource(plat::AudioSlot::Effects, &effects);
        const size_t from = plat::AudioFramesRendered();
        plat::Sleep(150);
        plat::SetAudioSource(plat::AudioSlot::Music, nullptr);
        plat::SetAudioSource(plat::AudioSlot::Effects, nullptr);
        spans.emplace_back(from, plat::AudioFramesRendered());
    }
    plat::SetAudioLevel(plat::AudioSlot::Music, 100);
    plat::SetAudioLevel(plat::AudioSlot::Effects, 100);
    const std::vector<float> frames = Recorded();
    for (size_t i = 0; i < spans.size(); ++i) {
        const auto [from, to] = spans[i];
        ASSERT_LE(to, frames.size());
        ASSERT_GT(to - from, 2u * static_cast<size_t>(plat::AudioOutputBufferFrames()));
        // The buffers wholly inside the span: the sources were attached for them.
        const float expected = 0.2f * cases[i].music / 100.0f + 0.3f * cases[i].effects / 100.0f;
        const size_t buffer = static_cast<size_t>(plat::AudioOutputBufferFrames());
        for (size_t f = from + buffer; f + buffer < to; ++f)
            ASSERT_NEAR(frames[f], expected, 1e-6) << "music " << cases[i].music << ", effects " << cases[i].effects;
    }
}

// A sound through the wave player at half its level peaks at half the height.
TEST_F(DiskAudioTest, ASoundAtHalfItsLevelIsHalfAsLoud) {
    Bytes click = WaveImage(16, 0.105);
    ASSERT_EQ(plat::PrepareWave(click.data(), click.size()), 1);
    std::vector<std::pair<size_t, int>> plays;
    for (int level : {100, 50, 0}) {
        plat::SetAudioLevel(plat::AudioSlot::Effects, level);
        plays.emplace_back(plat::AudioFramesRendered(), level);
        plat::PlaySound(click.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY);
        plat::Sleep(250);
    }
    plat::SetAudioLevel(plat::AudioSlot::Effects, 100);
    const std::vector<float> frames = Recorded();
    std::vector<float> peaks;
    for (size_t i = 0; i < plays.size(); ++i) {
        const size_t to = i + 1 < plays.size() ? plays[i + 1].first : frames.size();
        float peak = 0;
        for (size_t f = plays[i].first; f < std::min(to, frames.size()); ++f) peak = std::max(peak, frames[f]);
        peaks.push_back(peak);
    }
    ASSERT_GT(peaks[0], 0.4f) << "the click at its full level";
    EXPECT_NEAR(peaks[1], peaks[0] / 2, 1e-6);
    EXPECT_EQ(peaks[2], 0.0f);
}

// With nothing to play for a while the device lets the sound system go: no
// frames are taken; the next click opens it again, and the audio thread takes
// the click, on frames counting on. (SDL's dummy driver: the disk driver
// never rests, as its file would start afresh.)
TEST(RestingAudioOutput, AQuietDeviceRestsAndAClickWakesIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Kept: the player keeps what it decoded by the image's address.
    static const Bytes click = WaveImage(16, 0.105);
    ASSERT_EQ(plat::PrepareWave(click.data(), click.size()), 1);
    ASSERT_TRUE(plat::AudioOutputRunning());
    plat::Sleep(2600);
    ASSERT_FALSE(plat::AudioOutputRunning()) << "still running after 2.6 s of silence";
    const uint64_t framesAtRest = plat::AudioFramesRendered();
    plat::Sleep(200);
    EXPECT_EQ(plat::AudioFramesRendered(), framesAtRest) << "a resting device takes no frames";

    const uint64_t started = plat::WavesStarted();
    plat::PlaySound(click.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY);
    EXPECT_TRUE(plat::AudioOutputRunning());
    plat::Sleep(300);
    EXPECT_EQ(plat::WavesStarted(), started + 1) << "the audio thread took the click";
    EXPECT_GE(plat::AudioFramesRendered(), framesAtRest + static_cast<uint64_t>(0.25 * plat::AudioOutputRate()));
    plat::CloseAudioOutput();
}

TEST_F(DiskAudioTest, TheDiskDriverNeverRests) {
    plat::Sleep(2600);
    EXPECT_TRUE(plat::AudioOutputRunning()) << "its file would start afresh";
}

TEST(NoAudioDevice, EverythingRunsSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Bytes click = WaveImage(16, 0.105);
    EXPECT_EQ(plat::PrepareWave(click.data(), click.size()), 0);
    EXPECT_EQ(plat::PlaySound(click.data(), nullptr, plat::SND_ASYNC | plat::SND_MEMORY), 0);
    EXPECT_EQ(plat::PlayingWave(nullptr), nullptr);
    MIDIMESSAGES player;
    player.User_Opendevice();
    EXPECT_EQ(player.nDeviceId, -2) << "neither a sequencer port nor an audible synthesizer";
    EXPECT_EQ(player.objFile.hMidiOut, nullptr);
}

}  // namespace
