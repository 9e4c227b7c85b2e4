/*
 * Drives the sound effect calls against the wave player and asks it which wave is playing. A long
 * operation begins with a first sound and a deadline, polls with the current tick until the loop
 * may start, and ends by stopping the sound if the loop was started. Deadline and loop flag are
 * globals shared by those three calls. Waves are told apart by the address of their data, so the
 * buffers are static and stay in place for the whole suite.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/sound_effects.h"
#include "audio_test_support.h"
#include "platform/audio/wave_player.h"
#include "platform/system/clock.h"

using namespace audio_test;

namespace {

// Waves built here stand in for the program's own; SDL's dummy driver plays
// them in real time without a sound card.
class SoundEffectsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The driver has to be chosen before SDL opens its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fill = WaveImage(8, 0.45);
        start = WaveImage(16, 0.41);
        loop = WaveImage(16, 0.05);
        click = WaveImage(16, 0.105);
    }
    void SetUp() override {
        plat::SetTimeSource(&clock);
        lpWaveData[WAVE_FILL_FIRST] = fill.data();
        lpWaveData[WAVE_FILL_LOOP] = loop.data();
        lpWaveData[WAVE_CLEAR_START] = start.data();
        lpWaveData[WAVE_CLICK] = click.data();
        for (const Bytes* w : {&fill, &start, &loop, &click}) ASSERT_EQ(plat::PrepareWave(w->data(), w->size()), 1);
    }
    void TearDown() override {
        // Playback stops before the clock is detached, so a loop cannot run on into the next test.
        StopWave();
        plat::SetTimeSource(nullptr);
    }

    static const void* Playing(bool* looping = nullptr) { return plat::PlayingWave(looping); }

    static Bytes fill, start, loop, click;
    plat::TestClock clock{10'000'000};
};

Bytes SoundEffectsTest::fill, SoundEffectsTest::start, SoundEffectsTest::loop, SoundEffectsTest::click;

TEST_F(SoundEffectsTest, ShortOperationNeverStartsTheLoopAndLetsItsSoundPlayOut) {
    BeginLongSound(WAVE_FILL_FIRST);
    EXPECT_EQ(dwLoopDeadline, plat::GetTickCount() + 450);
    PollLongSound(WAVE_FILL_LOOP, dwLoopDeadline);  // not yet: strictly after the deadline
    EXPECT_EQ(bLoopSound, 0);
    EndLongSound();
    EXPECT_EQ(Playing(), fill.data()) << "the fill sound is not cut off";
}

TEST_F(SoundEffectsTest, LongOperationStartsTheLoopOnceAfter450msAndStopsItAtTheEnd) {
    BeginLongSound(WAVE_CLEAR_START);
    EXPECT_EQ(Playing(), start.data());
    clock.AdvanceMs(460);
    PollLongSound(WAVE_FILL_LOOP, plat::GetTickCount());
    bool looping = false;
    EXPECT_EQ(Playing(&looping), loop.data());
    EXPECT_TRUE(looping);
    EXPECT_EQ(bLoopSound, 1);

    // Later polls leave whatever plays alone.
    PlayWave(WAVE_CLICK);
    // The flag is already set, so this late poll does not restart the loop over the click.
    PollLongSound(WAVE_FILL_LOOP, plat::GetTickCount() + 1000);
    EXPECT_EQ(Playing(), click.data());

    // With the flag set the end stops whatever plays, here the click.
    EndLongSound();
    EXPECT_EQ(Playing(), nullptr);
}

TEST_F(SoundEffectsTest, DeadlineComparisonIsUnsigned) {
    // The tick becomes 0xFFFFFF00, and adding 450 wraps to 194. A poll at 194 is not yet past the
    // deadline; one at 195 is.
    clock.AdvanceMs(uint64_t{0xFFFFFF00} - 10'000);  // GetTickCount 256 ms before its wrap
    BeginLongSound(WAVE_FILL_FIRST);
    EXPECT_LT(dwLoopDeadline, 450u) << "the deadline wrapped past zero";
    PollLongSound(WAVE_FILL_LOOP, dwLoopDeadline);
    EXPECT_EQ(bLoopSound, 0);
    PollLongSound(WAVE_FILL_LOOP, dwLoopDeadline + 1);
    EXPECT_EQ(bLoopSound, 1);
}

TEST_F(SoundEffectsTest, ANewSoundCutsOffTheOneStillPlaying) {
    PlayWave(WAVE_FILL_FIRST);
    PlayWave(WAVE_CLICK);
    // Starts as true so that the false below must have been written by the call.
    bool looping = true;
    EXPECT_EQ(Playing(&looping), click.data());
    EXPECT_FALSE(looping);
}

TEST_F(SoundEffectsTest, MissingWavePlaysNothingAndEndsTheCurrentSound) {
    lpWaveData[7] = nullptr;
    PlayWave(WAVE_CLICK);
    PlayWave(7);
    EXPECT_EQ(Playing(), nullptr);
}

TEST_F(SoundEffectsTest, SoundsEndOnTheirOwnAndLoopsDoNot) {
    // Real time is needed here, since the dummy driver does not follow the fake clock.
    plat::SetTimeSource(nullptr);
    PlayWave(WAVE_CLICK);
    plat::Sleep(400);
    EXPECT_EQ(Playing(), nullptr) << "a 0.105 s click has ended";
    PlayWaveLoop(WAVE_FILL_LOOP);
    plat::Sleep(400);
    EXPECT_EQ(Playing(), loop.data()) << "a 0.05 s loop is still going";
}

}  // namespace
