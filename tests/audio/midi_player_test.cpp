/*
 * Each test plays a small song through a MIDIMESSAGES player whose timer is fired by hand, one
 * Fire standing for one 1 ms period. In each period the player takes division * 1000 / tempo song
 * ticks off every track's countdown and sends what has come due. When all tracks have ended it
 * loads the file again and sets a new timer, so a changed uTimerId is how the tests recognise a
 * restart. The fixture opens the device before each test and clears the log, so counts start from
 * zero.
 */
#include <gtest/gtest.h>

#include "audio/midi_messages.h"
#include "audio_test_support.h"

using namespace audio_test;

namespace {

class MidiPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        plat::SetTimeSource(&clock);
        plat::SetMidiOutSystem(&midi);
        plat::SetTimerSystem(&timers);
        // The test's systems must be in place by now, because opening looks for a device and
        // already sends to it.
        player.User_Opendevice();
        ASSERT_NE(player.objFile.hMidiOut, nullptr);
        // Removes the opening's reset and program changes from the counts.
        midi.Clear();
    }
    void TearDown() override {
        // Has to run while the device and the timers are still installed, as it stops the timer
        // and closes the port.
        player.CloseDevice();
        EXPECT_EQ(plat::TimerPeriodsBegun(), 0) << "timeBeginPeriod and timeEndPeriod pair up";
        plat::SetTimerSystem(nullptr);
        plat::SetMidiOutSystem(nullptr);
        plat::SetTimeSource(nullptr);
    }

    // Fires ticks until count messages have been sent; returns the ticks fired.
    int TicksUntilMessages(size_t count, int limit = 10000) {
        // The count covers the whole log, including messages sent before this call, whereas the
        // ticks are counted from this call on. Gives -1 when the limit is reached first.
        for (int tick = 1; tick <= limit; ++tick) {
            timers.Fire();
            if (midi.Messages().size() >= count) return tick;
        }
        return -1;
    }

    plat::TestClock clock;
    RecordingMidi midi{{std::string("Software Synth")}};
    ManualTimers timers;
    // Declared last and so destroyed first, before the device and the timers it uses.
    MIDIMESSAGES player;
};

TEST_F(MidiPlayerTest, FirstTickSendsEveryEventAtTimeZeroAndLaterOnesWhenDue) {
    // Division 480 at the default tempo: 0.96 ticks per 1 ms period.
    TempFile song(Song({0x00, 0x90, 0x3C, 0x40, 0x00, 0x91, 0x40, 0x41, 0x0A, 0x80, 0x3C, 0x00}));
    player.PlayMidiFile(song.Path());
    EXPECT_EQ(player.lpszSongPath, song.Path());
    EXPECT_EQ(player.objFile.bTimerRunning, 1);
    EXPECT_EQ(player.objFile.uPeriod, 1u);
    EXPECT_EQ(timers.LiveCount(), 1u);

    // The first tick sends what stands at time zero and loads the next countdown without taking
    // anything off it. Ten further periods then make 9.6 ticks, still short of 10, and the
    // eleventh makes 10.56.
    timers.Fire();
    EXPECT_EQ(midi.Messages(), (std::vector<uint32_t>{Msg(0x90, 0x3C, 0x40), Msg(0x91, 0x40, 0x41)}));
    // 10 ticks at 0.96 per period come due in the 11th period after the first.
    EXPECT_EQ(TicksUntilMessages(3), 11);
    EXPECT_EQ(midi.Messages().back(), Msg(0x80, 0x3C, 0x00));
}

TEST_F(MidiPlayerTest, TempoEventCountsForLaterTracksInTheSameTick) {
    // Division 1000: 2 song ticks per period at 500000 us, 4 at 250000 us.
    Bytes tempoTrack = Cat({{0x0A, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}, EndOfTrack()});
    // The second event, 100 ticks later, keeps this track alive, so the song cannot restart and
    // put the tempo back before it is checked.
    Bytes noteTrack = Cat({{0x14, 0x90, 0x3C, 0x40, 0x64, 0x80, 0x3C, 0x00}, EndOfTrack()});
    TempFile song(Cat({Header(1, 2, 1000), Track(tempoTrack), Track(noteTrack)}));
    // The bytes 03 D0 90 are 250,000. Tracks are handled in file order, so the tempo track must
    // stand first; if its change counted only from tick 7, the note would come in tick 9.
    player.PlayMidiFile(song.Path());
    // Tick 1 loads 10 and 20; the tempo comes due in tick 6 and that same tick
    // takes 4 from the note's countdown (20 - 4 * 2 - 4 - 4 - 4 = 0 in tick 8).
    EXPECT_EQ(TicksUntilMessages(1), 8);
    EXPECT_EQ(player.objFile.nTempo, 250000);
}

TEST_F(MidiPlayerTest, EndedSongReloadsTheFileAndStartsOver) {
    TempFile song(Song({0x00, 0x90, 0x3C, 0x40}));
    player.PlayMidiFile(song.Path());
    unsigned firstTimer = player.objFile.uTimerId;
    // A change to the file is heard from the next loop.
    song.Write(Song({0x00, 0x90, 0x3E, 0x40}));

    timers.Fire();  // the note and the end of the only track: the song restarts
    EXPECT_FALSE(timers.IsLive(firstTimer));
    EXPECT_EQ(timers.LiveCount(), 1u);
    EXPECT_NE(player.objFile.uTimerId, firstTimer);
    EXPECT_EQ(midi.Resets(), 1) << "the restart silences the device";
    // The new timer was set while the old one's callback ran, so it did not fire in that round.
    // The restarted song sends its first note only now.
    timers.Fire();
    EXPECT_EQ(midi.Messages(), (std::vector<uint32_t>{Msg(0x90, 0x3C, 0x40), Msg(0x90, 0x3E, 0x40)}));
}

TEST_F(MidiPlayerTest, UnreadableFileAtTheEndStopsTheMusic) {
    auto song = std::make_unique<TempFile>(Song({0x00, 0x90, 0x3C, 0x40}));
    player.PlayMidiFile(song->Path());
    // The emptied file no longer loads, so the restart at the song's end fails.
    song->Write({});
    timers.Fire();
    EXPECT_EQ(timers.LiveCount(), 0u);
    // The flag tells that a timer period is still begun, not that a timer is live.
    EXPECT_EQ(player.objFile.bTimerRunning, 1) << "until the next stop ends the timer period";
    timers.Fire(10);
    EXPECT_EQ(midi.Messages().size(), 1u);
    player.StopPlayback(player.objFile);
    EXPECT_EQ(player.objFile.bTimerRunning, 0);
}

// With no track left to wait for, the song counts as ended in every tick, and each restart sets
// one new timer: three ticks, three new ids.
TEST_F(MidiPlayerTest, SongWithoutTracksRestartsEveryTick) {
    TempFile song(Header(1, 0, 96));
    player.PlayMidiFile(song.Path());
    unsigned before = timers.LastId();
    timers.Fire(3);
    EXPECT_EQ(timers.LastId(), before + 3);
    EXPECT_EQ(timers.LiveCount(), 1u);
}

TEST_F(MidiPlayerTest, DivisionZeroSendsTimeZeroAndNeverAdvances) {
    TempFile song(Song({0x00, 0x90, 0x3C, 0x40, 0x01, 0x80, 0x3C, 0x00}, 0));
    player.PlayMidiFile(song.Path());
    // With division 0 a period is worth no ticks, so even a delta of 1 never runs out and the song
    // neither goes on nor restarts.
    EXPECT_EQ(TicksUntilMessages(2, 2000), -1);
    EXPECT_EQ(midi.Messages(), (std::vector<uint32_t>{Msg(0x90, 0x3C, 0x40)}));
}

TEST_F(MidiPlayerTest, TempoZeroSendsTheRestOfTheSongInTheNextTick) {
    // Sets the tempo to 0 and plays a note at time zero, followed by deltas of 128 (81 00) and
    // 16,383 (FF 7F). The FF there is part of a delta time, not a meta-event.
    Bytes events = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00, 0x00, 0x90, 0x3C, 0x40,
                    0x81, 0x00, 0x80, 0x3C, 0x00, 0xFF, 0x7F, 0x90, 0x3E, 0x40};
    TempFile song(Song(events));
    player.PlayMidiFile(song.Path());
    unsigned firstTimer = player.objFile.uTimerId;
    timers.Fire();
    EXPECT_EQ(midi.Messages().size(), 1u);
    // At tempo 0 a period has no upper bound in song ticks, so both remaining deltas pass at once
    // and the track ends.
    timers.Fire();
    EXPECT_EQ(midi.Messages(),
              (std::vector<uint32_t>{Msg(0x90, 0x3C, 0x40), Msg(0x80, 0x3C, 0x00), Msg(0x90, 0x3E, 0x40)}));
    EXPECT_NE(player.objFile.uTimerId, firstTimer) << "the song restarted";
    // The restart loads the file anew, which puts the default tempo back until the tempo event is
    // played again.
    EXPECT_EQ(player.objFile.nTempo, 500000);
}

// The running status starts at 0 and is used as it is. A program change (0xC1) takes one data
// byte, so 0x07 after the next delta is a whole message under the same status.
TEST_F(MidiPlayerTest, DataByteFirstIsSentWithStatusZero) {
    TempFile song(Song({0x00, 0x3C, 0x40, 0x00, 0xC1, 0x05, 0x00, 0x07}));
    player.PlayMidiFile(song.Path());
    timers.Fire();
    EXPECT_EQ(midi.Messages(), (std::vector<uint32_t>{Msg(0x00, 0x3C, 0x40), Msg(0xC1, 0x05), Msg(0xC1, 0x07)}));
}

// Both events are skipped by their lengths and leave the stored status alone, so the last two
// bytes still play as 0x92. The F7 belongs to the two counted bytes of the SysEx data.
TEST_F(MidiPlayerTest, MetaAndSysExAreSkippedWithoutLosingRunningStatus) {
    TempFile song(Song({0x00, 0x92, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x02, 0x41, 0x42, 0x00, 0xF0, 0x02, 0x7E, 0xF7,
                        0x00, 0x3E, 0x41}));
    player.PlayMidiFile(song.Path());
    timers.Fire();
    EXPECT_EQ(midi.Messages(), (std::vector<uint32_t>{Msg(0x92, 0x3C, 0x40), Msg(0x92, 0x3E, 0x41)}));
}

TEST_F(MidiPlayerTest, SecondPlayMidiFileSilencesAndStartsAgain) {
    TempFile first(Song({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00}));
    TempFile second(Song({0x00, 0x90, 0x48, 0x40, 0x60, 0x80, 0x48, 0x00}));
    player.PlayMidiFile(first.Path());
    // Five periods stay well short of the 96 ticks to the note-off, so the song is stopped with
    // its note still sounding.
    timers.Fire(5);
    unsigned firstTimer = player.objFile.uTimerId;

    player.PlayMidiFile(second.Path());
    EXPECT_EQ(midi.Resets(), 1);
    EXPECT_EQ(clock.Peek() - midi.ResetMicros(), 10'000u) << "10 ms pause after the reset";
    EXPECT_FALSE(timers.IsLive(firstTimer));
    EXPECT_EQ(timers.LiveCount(), 1u);
    // The first song's timer period was ended before the second began its own; otherwise this
    // would be 2.
    EXPECT_EQ(plat::TimerPeriodsBegun(), 1);
    timers.Fire();
    EXPECT_EQ(midi.Messages(), (std::vector<uint32_t>{Msg(0x90, 0x3C, 0x40), Msg(0x90, 0x48, 0x40)}));
}

TEST_F(MidiPlayerTest, UnloadableSongLeavesTheCurrentOnePlaying) {
    TempFile good(Song({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00}));
    // Format 2 is refused by the loader. The new file has to load completely before the current
    // song is touched, which is why the tracks, the timer and the path stay the same and no reset
    // is sent.
    TempFile bad(Header(2, 1, 96));
    player.PlayMidiFile(good.Path());
    MIDITRACK* tracks = player.objFile.lpTracks;
    unsigned timer = player.objFile.uTimerId;
    player.PlayMidiFile(bad.Path());
    EXPECT_EQ(player.objFile.lpTracks, tracks);
    EXPECT_EQ(player.objFile.uTimerId, timer);
    EXPECT_EQ(player.lpszSongPath, good.Path());
    EXPECT_EQ(midi.Resets(), 0);
}

// Files where the player's reading differs from validation: the player must
// stop at the end of the track's data whatever the bytes say.
struct OverrunCase {
    const char* name;
    Bytes track;
};

// Joins the player fixture to a parameter, so each case gets a freshly opened device.
class MidiPlayerOverrunTest : public MidiPlayerTest, public testing::WithParamInterface<OverrunCase> {};

TEST_P(MidiPlayerOverrunTest, TrackEndsAtTheEndOfItsData) {
    TempFile song(Cat({Header(0, 1, 96), Track(GetParam().track)}));
    player.PlayMidiFile(song.Path());
    unsigned firstTimer = player.objFile.uTimerId;
    // The bound only ends the loop if the track never finishes; normally the new timer id does.
    for (int tick = 0; tick < 200000 && player.objFile.uTimerId == firstTimer; ++tick) timers.Fire();
    EXPECT_NE(player.objFile.uTimerId, firstTimer) << "the only track ended and the song restarted";
    // No byte beyond the first event may reach the device as a message. The restarted song has not
    // had a tick yet, so it adds none.
    for (uint32_t m : midi.Messages()) EXPECT_EQ(m, Msg(0x90, 0x3C, 0x40));
}

// The loader takes 0x81 as 129 bytes of data and accepts the track. Read as a variable-length
// number, 0x81 0x7F asks for 255 bytes, while only 132 remain: 128 of the data and 4 of the
// end-of-track.
Bytes Meta58Long() {
    Bytes data(129, 0x7F);
    return Cat({{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x58, 0x81}, data, EndOfTrack()});
}

INSTANTIATE_TEST_SUITE_P(
    Files, MidiPlayerOverrunTest,
    testing::Values(OverrunCase{"MetaLengthReadAsVarLen", Meta58Long()},
                    OverrunCase{"ShortTempo", {0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1, 0x00, 0xFF, 0x2F}},
                    OverrunCase{"EndOfTrackWithoutLength", {0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F}}),
    [](const testing::TestParamInfo<OverrunCase>& info) { return std::string(info.param.name); });

// A long rest of exactly 101,000 periods: the countdown loses nothing on the
// way down, so the note after it is neither early nor late (in single
// precision the first comes 81 periods early, the second 19).
struct LongRestCase {
    // Song ticks per quarter note; at the default tempo 480 gives 0.96 ticks per period and 96
    // gives 0.192. Neither is exact in binary, so rounding errors can add up over a long
    // countdown.
    const char* name;
    unsigned division;
    Bytes rest;  // the delta time, 101,000 periods' worth at the default tempo
};

// GoogleTest finds this by argument lookup and prints the case by its name; without it the struct
// would be shown as raw bytes.
void PrintTo(const LongRestCase& c, std::ostream* os) { *os << c.name; }

class MidiPlayerLongRestTest : public MidiPlayerTest, public testing::WithParamInterface<LongRestCase> {};

TEST_P(MidiPlayerLongRestTest, NoteAfterALongRestComesOnTime) {
    TempFile song(Song(Cat({{0x00, 0x90, 0x3C, 0x40}, GetParam().rest, {0x80, 0x3C, 0x00}}), GetParam().division));
    player.PlayMidiFile(song.Path());
    // Sends the first note and loads the rest, so that the count below starts with the rest
    // itself.
    timers.Fire();
    ASSERT_EQ(midi.Messages().size(), 1u);
    // The limit is raised because the default of 10,000 ticks would end long before the rest does.
    // One period either way allows for rounding at the very end.
    EXPECT_NEAR(TicksUntilMessages(2, 200000), 101000, 1);
}

// 96,960 / 0.96 and 19,392 / 0.192 both come to 101,000 periods. The first delta decodes as 5 *
// 16,384 + 117 * 128 + 64.
INSTANTIATE_TEST_SUITE_P(Songs, MidiPlayerLongRestTest,
                         testing::Values(LongRestCase{"Division480", 480, {0x85, 0xF5, 0x40}},     // 96,960 ticks
                                         LongRestCase{"Division96", 96, {0x81, 0x97, 0x40}}),      // 19,392 ticks
                         [](const testing::TestParamInfo<LongRestCase>& info) { return std::string(info.param.name); });

}  // namespace
