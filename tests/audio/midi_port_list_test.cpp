#include <gtest/gtest.h>

#include "platform/audio/midi_port_list.h"

namespace {

// A keyboard or MIDI interface without a sound of its own, plugged in, must
// not take the music from the synthesizer.
TEST(SelectOutputPorts, BuiltInSynthesizerFirstThenWritablePortsOfOtherClientsInClientPortOrder) {
    std::vector<plat::SequencerPort> ports = {
        {130, 0, "FLUID Synth", "Synth input port", true},
        {14, 0, "Midi Through", "Midi Through Port-0", true},
        {24, 1, "USB Keys", "USB Keys MIDI 2", true},
        {128, 0, "Tintorel 5", "Tintorel 5", true},
        {24, 0, "USB Keys", "USB Keys MIDI 1", true},
        {20, 0, "Keyboard", "Keyboard out", false},
    };
    std::vector<plat::SequencerPort> chosen = plat::SelectOutputPorts(ports, 128);
    ASSERT_EQ(chosen.size(), 4u);
    EXPECT_EQ(chosen[0].client, plat::kBuiltInSynthClient);
    EXPECT_EQ(chosen[0].portName, "Tintorel 5 synthesizer");
    EXPECT_EQ(chosen[1].portName, "USB Keys MIDI 1");
    EXPECT_EQ(chosen[2].portName, "USB Keys MIDI 2");
    EXPECT_EQ(chosen[3].portName, "Synth input port");
    EXPECT_EQ(plat::SelectOutputPorts({}, 128).size(), 1u) << "without a sequencer the synthesizer alone";
}

}  // namespace
