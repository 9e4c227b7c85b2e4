/*
 * First checks how the player chooses an output device by name, then drives the program-wide
 * MidiManager and the MidiMessages player behind it through start-up, activation and deactivation.
 * Start-up opens the device; a song plays only once the application is active as well. The fixture
 * swaps in a test clock, a recording device and hand-fired timers, and because the two objects
 * outlive each test, it must close the music before those go away.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "audio/midi_manager.h"
#include "audio/midi_messages.h"
#include "audio_test_support.h"
#include "core/log_file.h"

using namespace audio_test;

namespace {

using Names = std::vector<std::optional<std::string>>;

// An empty optional in ports stands for a device whose name cannot be read. The expected value is
// an index into ports, or -1 when no device qualifies.
struct ChoiceCase {
    const char* name;
    Names ports;
    int expected;
};

class ChooseOutputDeviceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseOutputDeviceTest, TakesTheFirstDeviceWithout401) {
    RecordingMidi midi(GetParam().ports);
    plat::SetMidiOutSystem(&midi);
    MIDIMESSAGES player;
    player.ChooseOutputDevice();
    EXPECT_EQ(player.nDeviceId, GetParam().expected);
    // Taken out before the local device list is destroyed, so that the platform is not left
    // pointing at it.
    plat::SetMidiOutSystem(nullptr);
}

// A name is passed over when it holds 401 anywhere, even inside 4019, and an unreadable name is
// passed over without ending the search.
INSTANTIATE_TEST_SUITE_P(
    Ports, ChooseOutputDeviceTest,
    testing::Values(ChoiceCase{"Mpu401First", {"MPU-401 UART", "Software Synth"}, 1},
                    ChoiceCase{"Only401s", {"MPU-401 A", "Roland 401"}, -1},
                    ChoiceCase{"NoDevices", {}, -1},
                    ChoiceCase{"UnreadableFirst", {std::nullopt, "Software Synth"}, 1},
                    ChoiceCase{"FirstUsable", {"USB MIDI", "Software Synth"}, 0},
                    ChoiceCase{"401AnywhereInTheName", {"Synth 4019", "X"}, 1}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The music manager over the program's player, in a directory of its own that
// holds the song.
class MidiManagerTest : public testing::Test {
protected:
    void SetUp() override {
        plat::SetTimeSource(&clock);
        plat::SetMidiOutSystem(&midi);
        plat::SetTimerSystem(&timers);
        // An array rather than a pointer to a literal, because mkdtemp writes the final name into
        // it.
        char pattern[] = "/tmp/tintorel_manager_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The manager builds the song's full path from the current directory, so this must come
        // before StartUp.
        ASSERT_EQ(chdir(dir.c_str()), 0);
        std::ofstream(dir + "/tintorel5.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(songBytes.data()), static_cast<std::streamsize>(songBytes.size()));
    }
    void TearDown() override {
        // Closing comes first because it still reaches the port and the timers; only then can the
        // test's own systems be taken out.
        MidiManager.CloseMusic();
        plat::SetTimerSystem(nullptr);
        plat::SetMidiOutSystem(nullptr);
        plat::SetTimeSource(nullptr);
        fLogEnabled = 0;
        // Moves to a directory that stays, so that later tests do not run in a deleted one. rmdir
        // takes only empty directories, hence the song and the log go first; the log may not
        // exist, and that failure is ignored.
        ASSERT_EQ(chdir("/tmp"), 0);
        std::remove((dir + "/tintorel5.mid").c_str());
        std::remove((dir + "/log.txt").c_str());
        rmdir(dir.c_str());
    }

    // Follows the program's start. InitializeFileNames does the work, opening the device and
    // starting the song if the application is active; until bInitialized is set, ActivateApp
    // merely notes the flag.
    void StartUp() {
        MidiManager.InitializeFileNames(kSongNames);
        MidiManager.bInitialized = 1;
    }

    // Gives an empty string when no log has been written.
    std::string LogText() {
        std::ifstream in(dir + "/log.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // The null pointer ends the list.
    static constexpr const char* kSongNames[] = {"tintorel5.mid", nullptr};
    Bytes songBytes = Song({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00});
    plat::TestClock clock;
    // The first name contains 401, so the player is expected to choose device 1.
    RecordingMidi midi{{std::string("MPU-401"), std::string("Software Synth")}};
    ManualTimers timers;
    std::string dir;
};

TEST_F(MidiManagerTest, StartUpWhileActiveOpensTheDeviceAndPlays) {
    MidiManager.ActivateApp(1);
    EXPECT_EQ(midi.opens, 0) << "before start-up activation only records the flag";
    StartUp();
    EXPECT_STREQ(MidiManager.aSongs[0].szFullPath, (dir + "/tintorel5.mid").c_str());
    EXPECT_STREQ(MidiManager.aSongs[0].lpszName, "tintorel5.mid");
    EXPECT_EQ(MidiMessages.nDeviceId, 1);
    EXPECT_EQ(midi.lastOpened, 1);
    EXPECT_EQ(MidiMessages.lpszSongPath, MidiManager.aSongs[0].szFullPath);
    EXPECT_EQ(timers.LiveCount(), 1u);
    timers.Fire();
    // Only the last message counts here, since opening the device already sent 16 program changes.
    EXPECT_EQ(midi.Messages().back(), Msg(0x90, 0x3C, 0x40));
}

TEST_F(MidiManagerTest, OpeningResetsThenSetsProgramZeroOnEveryChannel10msApart) {
    StartUp();
    std::vector<SentMessage> sent = midi.Sent();
    ASSERT_EQ(sent.size(), 16u);
    // Resets are not part of the message log, so their order against the messages is checked by
    // time.
    EXPECT_LE(midi.ResetMicros(), sent[0].micros);
    for (unsigned channel = 0; channel < 16; ++channel) {
        EXPECT_EQ(sent[channel].message, 0xC0u | channel);
        if (channel > 0) {
            EXPECT_EQ(sent[channel].micros - sent[channel - 1].micros, 10'000u);
        }
    }
    EXPECT_EQ(timers.LiveCount(), 0u) << "not active: no song yet";
}

TEST_F(MidiManagerTest, SecondActivationKeepsTheDeviceAndRestartsTheSong) {
    MidiManager.ActivateApp(1);
    StartUp();
    timers.Fire(3);
    // Drops the messages and the reset count of the opening, so that what follows belongs to the
    // second activation alone.
    midi.Clear();
    MidiManager.ActivateApp(1);
    EXPECT_EQ(midi.opens, 1);
    EXPECT_EQ(midi.Resets(), 1) << "the song was stopped and started again";
    timers.Fire();
    // No program changes before the note: the device was not opened a second time.
    EXPECT_EQ(midi.Messages(), (std::vector<uint32_t>{Msg(0x90, 0x3C, 0x40)}));
}

TEST_F(MidiManagerTest, DeactivationClosesTheDeviceAndActivationOpensItAgain) {
    MidiManager.ActivateApp(1);
    StartUp();
    MidiManager.ActivateApp(0);
    EXPECT_EQ(MidiMessages.objFile.hMidiOut, nullptr);
    EXPECT_EQ(MidiMessages.objFile.lpTracks, nullptr);
    EXPECT_EQ(MidiMessages.objFile.bTimerRunning, 0);
    EXPECT_EQ(timers.LiveCount(), 0u);
    EXPECT_EQ(midi.Closes(), 1);
    EXPECT_EQ(plat::TimerPeriodsBegun(), 0);

    // A second deactivation finds nothing open and must not close again.
    MidiManager.ActivateApp(0);
    EXPECT_EQ(midi.Closes(), 1);

    MidiManager.ActivateApp(1);
    EXPECT_EQ(midi.opens, 2);
    EXPECT_EQ(timers.LiveCount(), 1u);
}

TEST_F(MidiManagerTest, FailedOpenLeavesDeviceMinusTwoAndTheSongStillRuns) {
    midi.failOpen = true;
    MidiManager.ActivateApp(1);
    StartUp();
    // -2 marks a device that could not be opened, as distinct from -1, where none was chosen.
    EXPECT_EQ(MidiMessages.nDeviceId, -2);
    EXPECT_EQ(MidiMessages.objFile.hMidiOut, nullptr);
    EXPECT_EQ(timers.LiveCount(), 1u);
    // The song lasts 96 ticks at 0.96 per period, about 100 periods, so 200 run past its end and
    // through a restart without a device.
    timers.Fire(200);
    EXPECT_TRUE(midi.Messages().empty());

    midi.failOpen = false;
    MidiManager.ActivateApp(1);
    EXPECT_EQ(MidiMessages.nDeviceId, 1) << "the next activation chooses anew";
    EXPECT_NE(MidiMessages.objFile.hMidiOut, nullptr);
}

TEST_F(MidiManagerTest, WritesItsLogLines) {
    fLogEnabled = 1;
    MidiManager.ActivateApp(1);
    StartUp();
    MidiManager.ActivateApp(1);
    std::string log = LogText();
    EXPECT_NE(log.find("MIDI_MANAGER::ActivateApp 1\n"), std::string::npos);
    EXPECT_NE(log.find("MIDI_MANAGER::InitializeFileNames\n"), std::string::npos);
    EXPECT_NE(log.find("MIDIMESSAGES::User_Opendevice objFile.hMidiOut 0\n"), std::string::npos);
    // Finds the last such line and searches on from there for the form with handle 0. The newline
    // in the pattern keeps a longer handle that begins with 0 from matching.
    size_t opened = log.rfind("MIDIMESSAGES::User_Opendevice objFile.hMidiOut ");
    EXPECT_EQ(log.find("MIDIMESSAGES::User_Opendevice objFile.hMidiOut 0\n", opened), std::string::npos)
        << "the second open sees the device";
}

TEST_F(MidiManagerTest, DirectoryTooLongForThePathLeavesTheMusicOff) {
    std::string deep = dir;
    std::vector<std::string> made;
    // Each level adds 41 characters: the 28 of the base directory grow to 315 after seven levels.
    while (deep.size() < 300) {
        deep += "/" + std::string(40, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
        made.push_back(deep);
    }
    ASSERT_EQ(chdir(deep.c_str()), 0);
    MidiManager.ActivateApp(1);
    StartUp();
    // An empty path marks the song as unusable, and so no timer is started.
    EXPECT_EQ(MidiManager.aSongs[0].szFullPath[0], '\0');
    EXPECT_EQ(timers.LiveCount(), 0u);
    EXPECT_EQ(midi.opens, 1) << "the device is still opened";
    // Deepest directory first, since each must be empty when it is removed.
    for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
}

}  // namespace
