#include <gtest/gtest.h>

#include "platform/audio/midi_port_list.h"

namespace {

TEST(SelectOutputPorts, KeepsWritablePortsOfOtherClientsInClientPortOrder) {
    std::vector<plat::SequencerPort> ports = {
        {130, 0, "FLUID Synth", "Synth input port", true},
        {14, 0, "Midi Through", "Midi Through Port-0", true},
        {24, 1, "USB Keys", "USB Keys MIDI 2", true},
        {128, 0, "Tintorel 5", "Tintorel 5", true},
        {24, 0, "USB Keys", "USB Keys MIDI 1", true},
        {20, 0, "Keyboard", "Keyboard out", false},
    };
    std::vector<plat::SequencerPort> chosen = plat::SelectOutputPorts(ports, 128);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0].portName, "USB Keys MIDI 1");
    EXPECT_EQ(chosen[1].portName, "USB Keys MIDI 2");
    EXPECT_EQ(chosen[2].portName, "Synth input port");
}

}  // namespace
