#pragma once
// The song record that the MIDI player works on, one track record per track
// chunk, and the release of a song's track storage.

#include <cstdint>

#include "platform/audio/midi_out.h"

struct MIDITRACK {
    uint32_t dwLength;       // data bytes of the chunk, as stored
    uint8_t* lpData;         // dwLength bytes, owned by the track
    uint8_t* lpCursor;       // the player's read position in lpData
    uint8_t bRunningStatus;  // the player's running status, 0 after loading
    int32_t bDeltaPending;   // the countdown to the next event has been loaded
    int32_t bEnded;          // the end-of-track event has been executed
    // Ticks until the next event is due. In double precision: a float loses
    // whole periods over a long rest.
    double fCountdown;
    int32_t nTotalTicks;     // sum of the delta times, kept by validation
};

struct MIDIFILE {
    plat::HMIDIOUT hMidiOut;  // copied in by the caller; the loader leaves it alone
    int16_t nFormat;
    int16_t nTracks;
    int16_t nDivision;     // ticks per quarter note
    int32_t nTempo;        // microseconds per quarter note
    MIDITRACK* lpTracks;   // nTracks records, owned by the song
    unsigned uPeriod;      // the player's timer period in milliseconds
    int32_t bTimerRunning;
    unsigned uTimerId;
};

// Frees every track's data and the track table. Safe on a song without tracks.
void ReleaseTracks(MIDIFILE& song);
