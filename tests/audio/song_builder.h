#pragma once
// A long format 1 song of many busy tracks, for the tick's allocation test and
// its benchmark.

#include "audio_test_support.h"

namespace audio_test {

// tracks tracks, each notes note pairs one song tick apart, on its own channel.
inline Bytes BusySong(int tracks, int notes) {
    Bytes out = Header(1, static_cast<unsigned>(tracks), 480);
    for (int t = 0; t < tracks; ++t) {
        Bytes events;
        const uint8_t channel = static_cast<uint8_t>(t & 0x0F);
        for (int n = 0; n < notes; ++n) {
            const uint8_t key = static_cast<uint8_t>(36 + (n + t) % 48);
            Bytes pair = {0x01, static_cast<uint8_t>(0x90 | channel), key, 0x50, 0x01, key, 0x00};
            events.insert(events.end(), pair.begin(), pair.end());
        }
        out = Cat({out, Track(Cat({events, EndOfTrack()}))});
    }
    return out;
}

}  // namespace audio_test
