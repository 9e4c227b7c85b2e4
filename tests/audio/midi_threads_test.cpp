/*
 * Puts the player and the timer functions on real threads and checks them where a callback and the
 * main thread meet. The looping test plays into a recording MIDI system that the fixture installs
 * before the player opens and takes away after it has closed. The other tests call timeSetEvent
 * and timeKillEvent directly. Their callbacks are plain function pointers that cannot capture, so
 * they report through static atomics.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/midi_messages.h"
#include "audio_test_support.h"
#include "platform/audio/multimedia_timer.h"

using namespace audio_test;

namespace {

// The player on the real timer threads: the song restarts itself on the timer
// thread while the main thread starts, stops and closes it.
class MidiThreadsTest : public testing::Test {
protected:
    void SetUp() override { plat::SetMidiOutSystem(&midi); }
    void TearDown() override {
        // Closing comes first: the count of begun timer periods must be back at 0 by then, and the
        // player must be done with midi before the system is unset.
        player.CloseDevice();
        EXPECT_EQ(plat::TimerPeriodsBegun(), 0);
        plat::SetMidiOutSystem(nullptr);
    }

    RecordingMidi midi{{std::string("Software Synth")}};
    MIDIMESSAGES player;
};

// A song of about 2 ms: a note, then the end of the track.
Bytes ShortSong() { return Song({0x00, 0x90, 0x3C, 0x40, 0x02, 0x80, 0x3C, 0x00}, 960); }

TEST_F(MidiThreadsTest, SongLoopsOnTheTimerThreadWhileTheMainThreadRestartsAndClosesIt) {
    TempFile song(ShortSong());
    for (int round = 0; round < 20; ++round) {
        player.User_Opendevice();
        player.PlayMidiFile(song.Path());
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            player.PlayMidiFile(nullptr);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        player.CloseDevice();
        ASSERT_EQ(player.objFile.bTimerRunning, 0);
        ASSERT_EQ(player.objFile.lpTracks, nullptr);
    }
    // Every loop sends the note once; many loops ran on their own.
    EXPECT_GT(midi.Messages().size(), 100u);
}

TEST(ThreadTimers, KillWaitsForARunningCallback) {
    static std::atomic<int> inside{0};
    static std::atomic<int> calls{0};
    auto slow = [](unsigned, unsigned, uintptr_t, uintptr_t, uintptr_t) {
        // With a period of 1 ms and a stay of 20 ms in here, the kill issued once inside reads 1
        // lands in a running callback.
        inside.store(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        calls.fetch_add(1);
        inside.store(0);
    };
    unsigned id = plat::timeSetEvent(1, 0, slow, 0, plat::TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    while (inside.load() == 0) std::this_thread::yield();
    EXPECT_EQ(plat::timeKillEvent(id), plat::TIMERR_NOERROR);
    EXPECT_EQ(inside.load(), 0) << "the callback had finished";
    int after = calls.load();
    // About 50 periods long, so a timer still alive would show up in calls.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls.load(), after) << "and no other call followed";
    EXPECT_EQ(plat::timeKillEvent(id), plat::TIMERR_NOCANDO);
}

TEST(ThreadTimers, CallbackCanKillItselfAndStartAnother) {
    static std::atomic<unsigned> next{0};
    static std::atomic<int> secondCalls{0};
    auto second = [](unsigned, unsigned, uintptr_t, uintptr_t, uintptr_t) { secondCalls.fetch_add(1); };
    auto first = [](unsigned self, unsigned, uintptr_t user, uintptr_t, uintptr_t) {
        // A kill from inside the callback cannot wait for that callback to end, or the thread
        // would wait for itself.
        plat::timeKillEvent(self);
        next.store(plat::timeSetEvent(1, 0, reinterpret_cast<plat::LPTIMECALLBACK>(user), 0, plat::TIME_PERIODIC));
    };
    // The unary plus turns the lambda into a function pointer, which then travels as user data to
    // first.
    unsigned id = plat::timeSetEvent(1, 0, first, reinterpret_cast<uintptr_t>(+second), plat::TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    while (secondCalls.load() < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(next.load(), id);
    EXPECT_EQ(plat::timeKillEvent(next.load()), plat::TIMERR_NOERROR);
}

}  // namespace
