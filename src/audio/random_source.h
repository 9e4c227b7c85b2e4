#pragma once
// The random source behind the choice of fill sounds: the classic linear
// congruential generator, seeded from the millisecond clock and seeded afresh
// every thousand draws or so.

#include <cstdint>

class RANDOM_SOURCE {
public:
    RANDOM_SOURCE() { Reseed(); }

    // Seeds from timeGetTime and starts the draw count again.
    void Reseed();
    // An integer in lo..hi. A range reaching 32767 or more takes two draws.
    int Range(int lo, int hi);

    int32_t nDraws = 0;

private:
    // 0..32767
    int Draw();

    uint32_t dwState = 0;
};

extern RANDOM_SOURCE RandomSource;
