#include "audio/sound_effects.h"
#include "platform/audio/wave_player.h"
#include "platform/system/resources.h"

const plat::Resource* hWaveRes[39];

void LoadWaves(plat::Instance* instance) {
    for (int id = 1; id <= 38; ++id) {
        const plat::Resource* found = plat::FindResource(instance, id, plat::RT_WAVE);
        hWaveRes[id] = plat::LoadResource(instance, found);
        lpWaveData[id] = plat::LockResource(hWaveRes[id]);
        // Decoding now keeps every later play request down to a pointer swap.
        if (lpWaveData[id]) plat::PrepareWave(lpWaveData[id], plat::SizeofResource(instance, found));
    }
}
