#pragma once
// A small additive synthesiser for the sound effects: struck and plucked
// tones, bubbles and steady loops, written as mono 22,050 Hz PCM waves.

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kRate = 22050;

using Buffer = std::vector<double>;

enum class Voice { kMarimba, kBell, kKalimba, kVibraphone, kPluck, kBubble };

// Adds one note of voice at frequency hz starting at second start.
void AddNote(Buffer& out, Voice voice, double start, double hz, double amp, uint32_t seed = 1);

double NoteHz(int midiNote);

// Scales the sound to the given peak, softens its first and last milliseconds
// so it starts and ends at rest.
void Finish(Buffer& out, double peak, double fadeIn = 0.002, double fadeOut = 0.012);

void WriteWave16(const std::string& path, const Buffer& samples);
void WriteWave8(const std::string& path, const Buffer& samples);

}  // namespace synth
