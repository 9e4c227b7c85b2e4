/*
 * Gives pseudo-random integers: Range counts its calls, reseeds on the 1001st, then brings one or
 * two Draw results into lo..hi by remainder.
 */
#include "audio/random_source.h"

#include "platform/system/clock.h"

RANDOM_SOURCE RandomSource;

void RANDOM_SOURCE::Reseed() {
    dwState = plat::timeGetTime();
    nDraws = 0;
}

int RANDOM_SOURCE::Draw() {
    dwState = dwState * 214013u + 2531011u;
    return static_cast<int>((dwState >> 16) & 0x7FFF);
}

int RANDOM_SOURCE::Range(int lo, int hi) {
    if (++nDraws > 1000) Reseed();
    int r;
    if (hi >= 32767) {
        int high = Draw();
        // Two 15-bit draws make at most 1073741823, which still fits an int.
        r = high << 15 | Draw();
    } else {
        r = Draw();
    }
    return lo + r % (hi - lo + 1);
}
