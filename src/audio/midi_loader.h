#pragma once
// The Standard MIDI File loader. A song is read whole into memory and every
// event of every track is checked before anything plays, so that the player can
// walk the tracks on its timer thread without file access.

#include <cstdint>

#include "audio/midi_file.h"

// Loads path into song, which the caller has zero-filled apart from hMidiOut.
// Returns null on success, otherwise a fixed English text naming the problem;
// the text stays valid until the next load.
const char* LoadMidiFile(const char* path, MIDIFILE& song);

// Walks one track's events; null when valid, otherwise a track text.
const char* ValidateTrack(MIDIFILE& song, MIDITRACK& track, int index);

// 0-255 and p advanced, or -1 when p has reached end.
int ReadByte(const uint8_t*& p, const uint8_t* end);
// A variable-length quantity, or -1 when no byte is left or it grows too large.
int32_t ReadVarLen(const uint8_t*& p, const uint8_t* end);

uint16_t BigEndian16(uint16_t value);
uint32_t BigEndian32(uint32_t value);
