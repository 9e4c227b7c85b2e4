/*
 * Loads the program's waves and checks that playing, looping and stopping report the very memory
 * that was loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "audio/sound_effects.h"
#include "platform/audio/wave_player.h"
#include "platform/system/resources.h"

namespace {

TEST(LoadWaves, FindsAll38WavesAndPlaysThemFromMemory) {
    // Chosen before any sound is played, so that SDL needs no audio hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LoadWaves(plat::GetProgramInstance());
    // Wave ids start at 1, which leaves slot 0 empty.
    EXPECT_EQ(lpWaveData[0], nullptr);
    for (int id = 1; id <= 38; ++id) {
        ASSERT_NE(lpWaveData[id], nullptr) << "wave " << id;
        EXPECT_NE(hWaveRes[id], nullptr);
        EXPECT_EQ(std::memcmp(lpWaveData[id], "RIFF", 4), 0) << "wave " << id;
    }
    PlayWave(WAVE_CLICK);
    EXPECT_EQ(plat::PlayingWave(nullptr), lpWaveData[WAVE_CLICK]);
    PlayWaveLoop(WAVE_FILL_LOOP);
    bool looping = false;
    EXPECT_EQ(plat::PlayingWave(&looping), lpWaveData[WAVE_FILL_LOOP]);
    EXPECT_TRUE(looping);
    StopWave();
    EXPECT_EQ(plat::PlayingWave(nullptr), nullptr);
}

}  // namespace
