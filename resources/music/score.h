#pragma once
// The song's text score (see tintorel5.score for the notation) and its
// translation into a Standard MIDI File of format 1: one conductor track with
// the tempo and time signature, then one track per instrument.

#include <cstdint>
#include <string>
#include <vector>

namespace score {

struct Note {
    uint32_t tick;
    uint32_t length;
    int key;
};

struct Track {
    std::string name;
    int channel = 0;
    int program = 0;
    int velocity = 90;
    int pan = 64;
    std::vector<Note> notes;
};

struct Tempo {
    uint32_t tick;
    int bpm;
};

struct Song {
    int division = 480;
    int beatsPerBar = 4;
    int beatUnit = 4;
    std::vector<Tempo> tempos;
    std::vector<Track> tracks;
    uint32_t endTick = 0;
};

// Throws std::runtime_error naming the line of a mistake (an unknown pattern,
// a bar that does not add up, tracks of different lengths).
Song Parse(const std::string& text);
std::vector<uint8_t> WriteMidi(const Song& song);

}  // namespace score
