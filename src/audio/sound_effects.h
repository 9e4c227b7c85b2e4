#pragma once
// The sound effects: 38 waves built into the program, played from memory, one
// at a time (a new sound ends the one still playing).
//
// The fill and the wipe share the long-operation rule: BeginLongSound when they
// start, PollLongSound with their own GetTickCount reading as they run (the
// looping sound takes over once 450 ms have passed), EndLongSound when they
// finish. Bank and colour buttons play WAVE_CLICK.

#include <cstdint>

#include "audio/sound_choice.h"

namespace plat {
struct Instance;
struct Resource;
}  // namespace plat

inline constexpr int WAVE_FILL_FIRST = 1;
inline constexpr int WAVE_FILL_LAST = 34;
inline constexpr int WAVE_FILL_LOOP = 35;
inline constexpr int WAVE_CLEAR_LOOP = 36;
inline constexpr int WAVE_CLEAR_START = 37;
inline constexpr int WAVE_CLICK = 38;

// Entry n is wave n's image (its "RIFF" tag) in the program image; entry 0 is
// never used. A missing wave leaves a null entry, which plays as silence.
extern const void* lpWaveData[39];
extern const plat::Resource* hWaveRes[39];

// Locates the 38 waves once, at start-up, and has them made ready to play.
void LoadWaves(plat::Instance* instance);

void PlayWave(int id);
void PlayWaveLoop(int id);
void StopWave();

extern int bLoopSound;
extern uint32_t dwLoopDeadline;

void BeginLongSound(int id);
void PollLongSound(int loopId, uint32_t now);
void EndLongSound();
