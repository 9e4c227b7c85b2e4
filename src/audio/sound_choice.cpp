#include "audio/sound_choice.h"

#include <algorithm>
#include <iterator>

#include "audio/random_source.h"

int aUsed[35];

int PickUnusedSound(int lo, int hi) {
    int idx = RandomSource.Range(lo, hi);
    if (aUsed[idx] == 0) {
        aUsed[idx] = 1;
        return idx;
    }
    const int first = idx;
    for (;;) {
        ++idx;
        if (idx > hi) idx = 1;
        if (idx == first) {
            // Every candidate has been heard: a new cycle, starting with a sound
            // other than the one this call drew first.
            std::fill(std::begin(aUsed), std::end(aUsed), 0);
            do {
                idx = RandomSource.Range(lo, hi);
            } while (idx == first);
        }
        if (aUsed[idx] == 0) {
            aUsed[idx] = 1;
            return idx;
        }
    }
}
