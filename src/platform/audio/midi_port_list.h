#pragma once
// Which ALSA sequencer ports count as MIDI output devices, and in what order.
// Kept apart from the sequencer calls so the rule can be checked on any list.
// The built-in synthesizer comes first, as device 0: it always has a sound of
// its own, where a port may lead to a keyboard or an interface that has none.

#include <string>
#include <vector>

namespace plat {

struct SequencerPort {
    int client = 0;
    int port = 0;
    std::string clientName;
    std::string portName;
    bool writable = false;  // accepts events and subscriptions
};

// The built-in synthesizer's entry: it belongs to no sequencer client.
inline constexpr int kBuiltInSynthClient = -1;
inline constexpr const char* kBuiltInSynthName = "Tintorel 5 synthesizer";

// The built-in synthesizer, then the writable ports in client:port order,
// without the "Midi Through" loopback and without the ports of ownClient (this
// program).
std::vector<SequencerPort> SelectOutputPorts(std::vector<SequencerPort> ports, int ownClient);

}  // namespace plat
