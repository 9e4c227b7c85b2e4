#include "audio/sound_effects.h"
#include "platform/audio/wave_player.h"
#include "platform/system/resources.h"

const plat::Resource* hWaveRes[39];

void LoadWaves(plat::Instance* instance) {
    for (int id = 1; id <= 38; ++id) {
        const plat::Resource* found = plat::FindResource(instance, id, plat::RT_WAVE);
        hWaveRes[id] = plat::LoadResource(instance, found);
        lpWaveData[id] = plat::LockResource(hWaveRes[id]);
        // Decoded off this thread, long before the first sound is due, so that
        // every play request is a pointer swap and start-up does not wait.
        if (lpWaveData[id]) plat::PrepareWaveLater(lpWaveData[id], plat::SizeofResource(instance, found));
    }
}
