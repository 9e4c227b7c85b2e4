#pragma once
// The built-in software synthesizer: FluidSynth with a General MIDI SoundFont,
// rendered into the program's audio output under the sound effects.

#include <memory>

#include "platform/audio/midi_out.h"

namespace plat {

// The SoundFont to load: the one UseSoundFont named, else the system's
// default General MIDI link, else TimGM6mb. Null when none is there.
const char* FindSoundFont();
// Loads path, not the system's SoundFont, from the next opening on (null: the
// system's again), to hear or measure one SoundFont against another.
void UseSoundFont(const char* path);
// Null without a SoundFont or without an audio output.
std::unique_ptr<MidiOutPort> OpenSynthPort();

}  // namespace plat
