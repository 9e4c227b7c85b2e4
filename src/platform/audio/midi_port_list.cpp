/*
 * Turns a raw list of sequencer ports into the numbered output devices by filtering, sorting and
 * then putting the synthesizer in front.
 */
#include "platform/audio/midi_port_list.h"

#include <algorithm>

namespace plat {

std::vector<SequencerPort> SelectOutputPorts(std::vector<SequencerPort> ports, int ownClient) {
    std::erase_if(ports, [ownClient](const SequencerPort& p) {
        return !p.writable || p.client == ownClient || p.clientName == "Midi Through" ||
               p.portName.starts_with("Midi Through");
    });
    std::sort(ports.begin(), ports.end(), [](const SequencerPort& a, const SequencerPort& b) {
        return a.client != b.client ? a.client < b.client : a.port < b.port;
    });
    // Added last because its client is -1: an ownClient of -1 would filter it out.
    ports.insert(ports.begin(), {kBuiltInSynthClient, 0, "Tintorel 5", kBuiltInSynthName, true});
    return ports;
}

}  // namespace plat
