/*
 * Frees a song's track data, then its table, and nulls the pointers so that a repeat does nothing.
 */
#include "audio/midi_file.h"

#include <cstdlib>

void ReleaseTracks(MIDIFILE& song) {
    if (!song.lpTracks) return;
    for (int i = 0; i < song.nTracks; ++i) {
        MIDITRACK& track = song.lpTracks[i];
        if (track.lpData) {
            std::free(track.lpData);
            track.lpData = nullptr;
        }
    }
    std::free(song.lpTracks);
    song.lpTracks = nullptr;
}
