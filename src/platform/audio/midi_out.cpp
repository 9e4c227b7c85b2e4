// The midiOut calls over a MidiOutSystem; the machine's own system joins the
// ALSA sequencer ports and the built-in synthesizer.

#include "platform/audio/midi_out.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio/alsa_sequencer.h"
#include "platform/audio/fluid_synth_port.h"

namespace plat {
namespace {

// The list kept from the last DeviceCount gives device ids their meaning: DeviceName and Open
// index into it. Before the first count it is empty, so only MIDI_MAPPER gets past the range
// checks.
class MachineMidiOut final : public MidiOutSystem {
public:
    int DeviceCount() override {
        int ownClient = -1;
        std::vector<SequencerPort> all = ListSequencerPorts(ownClient);
        ports_ = SelectOutputPorts(std::move(all), ownClient);
        return static_cast<int>(ports_.size());
    }
    bool DeviceName(int index, std::string& name) override {
        if (index < 0 || index >= static_cast<int>(ports_.size())) return false;
        name = ports_[index].portName;
        return true;
    }
    std::unique_ptr<MidiOutPort> Open(int deviceId) override {
        // Handled before the range check, which would refuse -1.
        if (deviceId == MIDI_MAPPER) return OpenSynthPort();
        if (deviceId < 0 || deviceId >= static_cast<int>(ports_.size())) return nullptr;
        // The synthesizer's entry has no sequencer address to connect to; its client number tells
        // it apart from the real ports.
        if (ports_[deviceId].client == kBuiltInSynthClient) return OpenSynthPort();
        return OpenSequencerPort(ports_[deviceId].client, ports_[deviceId].port);
    }

private:
    std::vector<SequencerPort> ports_;
};

MachineMidiOut& Machine() {
    static MachineMidiOut machine;
    return machine;
}

MidiOutSystem* gSystem = nullptr;

MidiOutSystem& System() { return gSystem ? *gSystem : Machine(); }

// The open devices; a handle is the address of one of them.
constinit std::mutex gOpenMutex;
constinit std::vector<std::unique_ptr<MidiOutPort>> gOpen;

}  // namespace

MidiOutSystem* SetMidiOutSystem(MidiOutSystem* system) {
    // The machine's own system is returned by address, not as null, so a caller can pass the
    // result back to restore whatever was in force.
    MidiOutSystem* old = gSystem ? gSystem : &Machine();
    gSystem = system;
    return old;
}

// A negative count is held at 0, as the cast would turn -1 into 4294967295 devices.
uint32_t midiOutGetNumDevs() { return static_cast<uint32_t>(std::max(0, System().DeviceCount())); }

uint32_t midiOutGetDevCaps(int deviceId, MIDIOUTCAPS* caps, uint32_t size) {
    if (!caps || size < sizeof(MIDIOUTCAPS)) return MMSYSERR_ERROR;
    std::string name;
    if (!System().DeviceName(deviceId, name)) return MMSYSERR_BADDEVICEID;
    std::memset(caps->szPname, 0, sizeof caps->szPname);
    // At most 63 bytes are copied into the zeroed 64, so a longer name is cut but still ends in a
    // zero.
    std::strncpy(caps->szPname, name.c_str(), sizeof caps->szPname - 1);
    return MMSYSERR_NOERROR;
}

uint32_t midiOutOpen(HMIDIOUT* handle, int deviceId, uintptr_t, uintptr_t, uint32_t) {
    if (!handle) return MMSYSERR_ERROR;
    *handle = nullptr;
    // Opened before the lock is taken, so a slow device does not hold up other opens and closes.
    std::unique_ptr<MidiOutPort> port = System().Open(deviceId);
    if (!port) return MMSYSERR_BADDEVICEID;
    std::lock_guard lock(gOpenMutex);
    *handle = port.get();
    // Moving the unique_ptr leaves the port where it is, so the handle stays good when the vector
    // grows.
    gOpen.push_back(std::move(port));
    return MMSYSERR_NOERROR;
}

uint32_t midiOutShortMsg(HMIDIOUT handle, uint32_t message) {
    if (!handle) return MMSYSERR_INVALHANDLE;
    handle->ShortMsg(message);
    return MMSYSERR_NOERROR;
}

uint32_t midiOutReset(HMIDIOUT handle) {
    if (!handle) return MMSYSERR_INVALHANDLE;
    handle->Reset();
    return MMSYSERR_NOERROR;
}

uint32_t midiOutClose(HMIDIOUT handle) {
    // Declared outside the locked block, so the port is destroyed after the mutex is released.
    std::unique_ptr<MidiOutPort> closing;
    {
        std::lock_guard lock(gOpenMutex);
        // The handle is only compared, not followed: null or an already closed one that matches no
        // entry gives MMSYSERR_INVALHANDLE.
        auto it = std::find_if(gOpen.begin(), gOpen.end(), [handle](const auto& p) { return p.get() == handle; });
        if (it == gOpen.end()) return MMSYSERR_INVALHANDLE;
        closing = std::move(*it);
        gOpen.erase(it);
    }
    return MMSYSERR_NOERROR;
}

}  // namespace plat
