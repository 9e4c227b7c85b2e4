/*
 * Plays waves straight from lpWaveData; SND_ASYNC returns at once, so a wave's memory must stay
 * valid while it sounds.
 */
#include "audio/sound_effects.h"

#include "platform/audio/wave_player.h"

const void* lpWaveData[39];

void PlayWave(int id) { plat::PlaySound(lpWaveData[id], nullptr, plat::SND_ASYNC | plat::SND_MEMORY); }

void PlayWaveLoop(int id) {
    plat::PlaySound(lpWaveData[id], nullptr, plat::SND_ASYNC | plat::SND_MEMORY | plat::SND_LOOP);
}

void StopWave() { plat::PlaySound(nullptr, nullptr, 0); }
