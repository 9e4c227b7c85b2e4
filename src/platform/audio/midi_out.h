#pragma once
// MIDI output devices, in the shape of the Windows midiOut calls.
//
// Device 0 is the built-in FluidSynth synthesizer, heard through the program's
// audio output; devices 1..n-1 are the ALSA sequencer's writable ports, in
// client:port order, without the "Midi Through" loopback and without this
// program's own ports. Device -1 (MIDI_MAPPER) is the synthesizer too. Tests
// replace the whole set of devices with SetMidiOutSystem.

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// An open output device.
class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;
    // status | data1 << 8 | data2 << 16
    virtual void ShortMsg(uint32_t message) = 0;
    // Silences every note on every channel and resets the controllers.
    virtual void Reset() = 0;
};

// The devices a machine offers.
class MidiOutSystem {
public:
    virtual ~MidiOutSystem() = default;
    // Takes a fresh look at the devices; returns how many there are.
    virtual int DeviceCount() = 0;
    // The name of device index from the last look; false when it cannot be read.
    virtual bool DeviceName(int index, std::string& name) = 0;
    // Null when the device cannot be opened.
    virtual std::unique_ptr<MidiOutPort> Open(int deviceId) = 0;
};

// Null restores the machine's own devices. Returns the previous system.
MidiOutSystem* SetMidiOutSystem(MidiOutSystem* system);

using HMIDIOUT = MidiOutPort*;

inline constexpr int MIDI_MAPPER = -1;
inline constexpr uint32_t CALLBACK_NULL = 0;
inline constexpr uint32_t MMSYSERR_NOERROR = 0;
inline constexpr uint32_t MMSYSERR_ERROR = 1;
inline constexpr uint32_t MMSYSERR_BADDEVICEID = 2;
inline constexpr uint32_t MMSYSERR_INVALHANDLE = 5;

struct MIDIOUTCAPS {
    char szPname[64];
};

uint32_t midiOutGetNumDevs();
uint32_t midiOutGetDevCaps(int deviceId, MIDIOUTCAPS* caps, uint32_t size);
uint32_t midiOutOpen(HMIDIOUT* handle, int deviceId, uintptr_t callback, uintptr_t instance, uint32_t flags);
uint32_t midiOutShortMsg(HMIDIOUT handle, uint32_t message);
uint32_t midiOutReset(HMIDIOUT handle);
uint32_t midiOutClose(HMIDIOUT handle);

}  // namespace plat
