// The program's sound on a real sound server: the built program under a
// private Xvfb plays into a private PulseAudio's null sink while a child
// colours (bank and colour changes, fills, a clear wipe now and then) for a
// minute; the sink's monitor is recorded all along and must hold no gap of
// silence from the first sound to the last.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "audio/private_pulse.h"
#include "child_process.h"
#include "screen/buttons.h"
#include "xvfb_fixture.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPlaySeconds = 60;
// A third of a millisecond of exact zeros: the synthesizer's reverberation
// never falls to exact zero while the song plays, so only a dropout makes one.
constexpr size_t kGapFrames = audio_test::PrivatePulse::kRate / 3000;
// Above this share of time with runnable threads kept waiting for a CPU (the
// kernel's pressure figure over the last 10 s), the sound server itself is put
// aside for longer than any stream's buffer: the test tells nothing there.
constexpr double kMaxCpuPressurePct = 5.0;

// The "some avg10" figure of /proc/pressure/cpu, -1 where the kernel has none.
double CpuPressurePct() {
    std::ifstream in("/proc/pressure/cpu");
    std::string word;
    while (in >> word) {
        if (word.rfind("avg10=", 0) == 0) return std::stod(word.substr(6));
    }
    return -1;
}

class PulseAudioTest : public XvfbTest {
protected:
    void SetUp() override {
        if (double pressure = CpuPressurePct(); pressure > kMaxCpuPressurePct)
            GTEST_SKIP() << "the machine is too busy for a real-time sound test: runnable threads waited for a CPU "
                         << pressure << " % of the last 10 s";
        if (!pulse_.Start()) GTEST_SKIP() << "no private PulseAudio server: " << pulse_.Error();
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

TEST_F(PulseAudioTest, AMinuteOfColouringPlaysWithoutAGap) {
    audio_test::MonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start(pulse_)) << "parecord does not record the monitor";
    pulse_.UseInThisProcess();
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ChildProcess program;
    ASSERT_TRUE(program.Start({std::string(TINTOREL_BINARY_DIR) + "/src/tintorel5"}, Display(), PathFor("program.log")));
    std::string window;
    for (auto end = Clock::now() + std::chrono::seconds(15); window.empty() && Clock::now() < end;) {
        window = FindWindow("Tintorel 5");
        if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(window.empty()) << "the program's window never showed";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Xdotool({"key", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Points spread over the picture area (the page lies at 70, 70); a click
    // on a line fills nothing and is simply one more click.
    const auto start = Clock::now();
    for (int n = 0; Clock::now() - start < std::chrono::seconds(kPlaySeconds); ++n) {
        Click(aBankButtons[n % 8]);
        Click(aColorButtons[(n * 5) % 28]);
        Click(70 + (n * 97) % 660, 70 + (n * 61) % 460);
        if (n % 6 == 5) Xdotool({"key", "c"});
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // What the program's ending does to its sound is not part of the use.
    const size_t end = recorder.Frames();
    program.Stop();
    recorder.Stop();

    std::vector<float> samples = recorder.Samples();
    samples.resize(std::min(samples.size(), end * audio_test::PrivatePulse::kChannels));
    const size_t frames = samples.size() / audio_test::PrivatePulse::kChannels;
    ASSERT_GT(frames, static_cast<size_t>(kPlaySeconds) * audio_test::PrivatePulse::kRate) << "the recording is short";
    size_t audible = 0;
    for (size_t f = 0; f < frames; ++f) audible += samples[2 * f] != 0.0f || samples[2 * f + 1] != 0.0f;
    ASSERT_GT(audible, static_cast<size_t>(kPlaySeconds - 5) * audio_test::PrivatePulse::kRate)
        << "the music was not heard for most of the minute";
    const audio_test::SilentGaps gaps = audio_test::FindSilentGaps(samples, audio_test::PrivatePulse::kChannels, kGapFrames);
    EXPECT_EQ(gaps.count, 0u) << gaps.count << " gaps, " << 1000.0 * gaps.frames / audio_test::PrivatePulse::kRate
                              << " ms in all, the longest " << 1000.0 * gaps.longestFrames / audio_test::PrivatePulse::kRate
                              << " ms, the first at " << static_cast<double>(gaps.firstAt) / audio_test::PrivatePulse::kRate
                              << " s";
}

}  // namespace
