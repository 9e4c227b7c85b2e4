#pragma once
// The ALSA sequencer side of the MIDI output devices.

#include <memory>
#include <vector>

#include "platform/audio/midi_out.h"
#include "platform/audio/midi_port_list.h"

namespace plat {

// Every port of every client, unfiltered, and this program's client number in
// ownClient. Empty when there is no sequencer.
std::vector<SequencerPort> ListSequencerPorts(int& ownClient);
// Null when the sequencer or the port cannot be reached.
std::unique_ptr<MidiOutPort> OpenSequencerPort(int client, int port);

}  // namespace plat
