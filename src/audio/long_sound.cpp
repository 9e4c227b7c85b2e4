#include "audio/sound_effects.h"
#include "platform/system/clock.h"

int bLoopSound;
uint32_t dwLoopDeadline;

void BeginLongSound(int id) {
    PlayWave(id);
    bLoopSound = 0;
    dwLoopDeadline = plat::GetTickCount() + 450;
}

void PollLongSound(int loopId, uint32_t now) {
    if (bLoopSound == 0 && now > dwLoopDeadline) {
        PlayWaveLoop(loopId);
        bLoopSound = 1;
    }
}

void EndLongSound() {
    // A start sound that the loop never replaced is left to play out.
    if (bLoopSound == 1) StopWave();
}
