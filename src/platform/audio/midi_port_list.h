#pragma once
// Which ALSA sequencer ports count as MIDI output devices, and in what order.
// Kept apart from the sequencer calls so the rule can be checked on any list.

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

// The writable ports in client:port order, without the "Midi Through" loopback
// and without the ports of ownClient (this program).
std::vector<SequencerPort> SelectOutputPorts(std::vector<SequencerPort> ports, int ownClient);

}  // namespace plat
