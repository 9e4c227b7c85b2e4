// The program's sound on a real sound server: the built program under a
// private Xvfb plays into a private PulseAudio's null sink while a child
// colours (bank and colour changes, fills, a clear wipe now and then) for a
// minute. Beside it, on a second null sink of the same server, a plain client
// (pacat) plays a continuous tone with the same latency asked of the server:
// what it loses is what this machine loses whoever plays. Both monitors are
// recorded all along; from its first sound to its last, the program may lose
// no more sound of its own than the plain client does, but for a few stray
// gaps of a busy machine.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/private_pulse.h"
#include "child_process.h"
#include "page/canvas.h"
#include "platform/audio/audio_output.h"
#include "real_program_fixture.h"
#include "required_part.h"
#include "screen/buttons.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPlaySeconds = 60;
// A third of a millisecond of exact zeros: the synthesizer's reverberation
// never falls to exact zero while the song plays, nor does the tone, so only a
// dropout makes one.
constexpr size_t kGapFrames = audio_test::PrivatePulse::kRate / 3000;
// A program that crackles loses its sound many times a second (hundreds of
// gaps a minute); a busy machine puts one client or another aside now and
// then. Up to one gap of its own in ten seconds is the machine's; the exact
// counts are audio_pulse_bench's to measure.
constexpr size_t kStrayGaps = kPlaySeconds / 10;

std::string Describe(const audio_test::SilentGaps& gaps) {
    char text[160];
    std::snprintf(text, sizeof text, "%zu gaps, %.1f ms in all, the longest %.1f ms", gaps.Count(),
                  1000.0 * gaps.frames / audio_test::PrivatePulse::kRate,
                  1000.0 * gaps.longestFrames / audio_test::PrivatePulse::kRate);
    return text;
}

// How many of gaps (in a recording whose frame 0 is frame from of recorder)
// have no gap of others within 50 ms of their start.
size_t GapsNotIn(const audio_test::SilentGaps& gaps, audio_test::MonitorRecorder& recorder, size_t from,
                 const audio_test::SilentGaps& others, audio_test::MonitorRecorder& othersRecorder, size_t othersFrom) {
    size_t count = 0;
    for (size_t start : gaps.starts) {
        const Clock::time_point at = recorder.FrameTime(from + start);
        const bool shared = std::any_of(others.starts.begin(), others.starts.end(), [&](size_t other) {
            return std::chrono::abs(othersRecorder.FrameTime(othersFrom + other) - at) < std::chrono::milliseconds(50);
        });
        count += !shared;
    }
    return count;
}

class PulseAudioTest : public XvfbTest {
protected:
    void SetUp() override {
        if (!pulse_.Start()) TINTOREL_MISSING_PART() << "no private PulseAudio server: " << pulse_.Error();
        ASSERT_NO_FATAL_FAILURE(StartServer(800, 600));
        dir_ = PathFor("work");
        fs::create_directories(dir_);
        for (const char* name : {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg",
                                 "tintorel5.mid"})
            fs::copy_file(fs::path(TINTOREL_BINARY_DIR) / "data" / name, fs::path(dir_) / name);
    }

    void Click(int x, int y) { Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }
    void Click(const BUTTON_DEF& b) { Click(b.x + b.nWidth / 2, b.y + b.nHeight / 2); }

    audio_test::PrivatePulse pulse_;
    std::string dir_;
};

TEST_F(PulseAudioTest, AMinuteOfColouringLosesNoMoreSoundThanAPlainClient) {
    const int latencyMs = plat::AudioServerLatencyMs();
    audio_test::MonitorRecorder recorder, baselineRecorder;
    ASSERT_TRUE(recorder.Start(pulse_, pulse_.Sink())) << "parecord does not record the monitor";
    ASSERT_TRUE(baselineRecorder.Start(pulse_, pulse_.BaselineSink())) << "parecord does not record the monitor";
    audio_test::ToneClient tone;
    ASSERT_TRUE(tone.Start(pulse_, pulse_.BaselineSink(), latencyMs)) << "pacat does not start";
    pulse_.UseInThisProcess();
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    const size_t baselineFrom = baselineRecorder.Frames();
    ChildProcess program;
    ASSERT_TRUE(program.Start({std::string(TINTOREL_BINARY_DIR) + "/src/tintorel5"}, Display(), PathFor("program.log")));
    const std::string window = WaitForWindow(kProgramWindow);
    ASSERT_FALSE(window.empty()) << "the program's window never showed";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Xdotool({"key", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Points spread over the page; a click on a line fills nothing and is
    // simply one more click.
    const auto start = Clock::now();
    for (int n = 0; Clock::now() - start < std::chrono::seconds(kPlaySeconds); ++n) {
        Click(aBankButtons[n % 8]);
        Click(aColorButtons[(n * 5) % 28]);
        Click(CANVAS_LEFT + (n * 97) % PAGE_WIDTH, CANVAS_TOP + (n * 61) % PAGE_HEIGHT);
        if (n % 6 == 5) Xdotool({"key", "c"});
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // What the program's ending does to its sound is not part of the use.
    const size_t end = recorder.Frames();
    const size_t baselineEnd = baselineRecorder.Frames();
    program.Stop();
    tone.Stop();
    recorder.Stop();
    baselineRecorder.Stop();

    const std::vector<float> samples = recorder.Samples(0, end);
    const size_t frames = samples.size() / audio_test::PrivatePulse::kChannels;
    ASSERT_GT(frames, static_cast<size_t>(kPlaySeconds) * audio_test::PrivatePulse::kRate) << "the recording is short";
    size_t audible = 0;
    for (size_t f = 0; f < frames; ++f) audible += samples[2 * f] != 0.0f || samples[2 * f + 1] != 0.0f;
    ASSERT_GT(audible, static_cast<size_t>(kPlaySeconds - 5) * audio_test::PrivatePulse::kRate)
        << "the music was not heard for most of the minute";
    const std::vector<float> baseline = baselineRecorder.Samples(baselineFrom, baselineEnd);
    ASSERT_GT(baseline.size() / audio_test::PrivatePulse::kChannels,
              static_cast<size_t>(kPlaySeconds) * audio_test::PrivatePulse::kRate)
        << "the plain client's recording is short";

    const audio_test::SilentGaps gaps = audio_test::FindSilentGaps(samples, audio_test::PrivatePulse::kChannels, kGapFrames);
    const audio_test::SilentGaps baselineGaps =
        audio_test::FindSilentGaps(baseline, audio_test::PrivatePulse::kChannels, kGapFrames);
    // A gap that both streams have at the same moment is the machine's (the
    // server or every client put aside at once); what is left are each
    // client's own. The program may have no more of its own than the plain
    // client, give or take twice the plain client's count's own spread (the
    // square root of a count of chance events), and the stray gaps of a busy
    // machine.
    const size_t own = GapsNotIn(gaps, recorder, 0, baselineGaps, baselineRecorder, baselineFrom);
    const size_t baselineOwn = GapsNotIn(baselineGaps, baselineRecorder, baselineFrom, gaps, recorder, 0);
    const size_t allowance =
        std::max(kStrayGaps, static_cast<size_t>(std::ceil(2 * std::sqrt(static_cast<double>(baselineOwn)))));
    const std::string both = "the program: " + Describe(gaps) + ", " + std::to_string(own) +
                             " of them its own; a plain client with the same " + std::to_string(latencyMs) +
                             " ms latency in the same minute: " + Describe(baselineGaps) + ", " +
                             std::to_string(baselineOwn) + " of them its own";
    EXPECT_LE(own, baselineOwn + allowance) << both;
    if (baselineGaps.Count() > 0) {
        std::printf("note: this machine drops sound whoever plays (too busy for real-time sound now), so the "
                    "comparison is what counts: %s\n",
                    both.c_str());
    }
}

}  // namespace
