#pragma once
// The built-in software synthesizer: FluidSynth with a General MIDI SoundFont,
// rendered into the program's audio output under the sound effects.

#include <memory>

#include "platform/audio/midi_out.h"

namespace plat {

// The SoundFont to load: the system's default General MIDI link, else
// TimGM6mb. Null when neither is installed.
const char* FindSoundFont();
// Null without a SoundFont or without an audio output.
std::unique_ptr<MidiOutPort> OpenSynthPort();

}  // namespace plat
