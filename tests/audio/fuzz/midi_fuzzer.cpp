// Loads arbitrary bytes as a MIDI file and, when they load, plays them to the
// end through the player's tick, so that AddressSanitizer sees every read the
// loader and the player make.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "audio/midi_loader.h"
#include "audio/midi_messages.h"
#include "platform/audio/midi_out.h"
#include "platform/audio/multimedia_timer.h"
#include "platform/system/clock.h"

namespace {

class SilentPort final : public plat::MidiOutPort {
public:
    void ShortMsg(uint32_t) override {}
    void Reset() override {}
};

class SilentMidi final : public plat::MidiOutSystem {
public:
    int DeviceCount() override { return 1; }
    bool DeviceName(int, std::string& name) override {
        name = "Fuzz";
        return true;
    }
    std::unique_ptr<plat::MidiOutPort> Open(int) override { return std::make_unique<SilentPort>(); }
};

// One timer at a time, fired by the fuzzer.
class OneTimer final : public plat::TimerSystem {
public:
    unsigned SetEvent(unsigned, plat::LPTIMECALLBACK cb, uintptr_t user, unsigned) override {
        id = ++last;
        callback = cb;
        this->user = user;
        return id;
    }
    unsigned KillEvent(unsigned timerId) override {
        if (timerId != id) return plat::TIMERR_NOCANDO;
        id = 0;
        return plat::TIMERR_NOERROR;
    }
    unsigned id = 0;
    unsigned last = 0;
    plat::LPTIMECALLBACK callback = nullptr;
    uintptr_t user = 0;
};

struct Harness {
    Harness() : path("/tmp/tintorel_fuzz_" + std::to_string(getpid()) + ".mid") {
        plat::SetTimeSource(&clock);
        plat::SetMidiOutSystem(&midi);
        plat::SetTimerSystem(&timers);
        player.User_Opendevice();
    }
    ~Harness() { std::remove(path.c_str()); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    plat::TestClock clock;
    SilentMidi midi;
    OneTimer timers;
    MIDIMESSAGES player;
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    FILE* f = std::fopen(h.path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    MIDIFILE probe{};
    const char* text = LoadMidiFile(h.path.c_str(), probe);
    ReleaseTracks(probe);
    if (text) return 0;

    h.player.PlayMidiFile(h.path.c_str());
    unsigned first = h.timers.id;
    // A tiny tempo makes every tick worth a great many song ticks, so that
    // even long songs reach their end; tempo events in the song still run.
    for (int tick = 0; tick < 5000 && h.timers.id == first && first != 0; ++tick) {
        h.player.objFile.nTempo = 1;
        h.timers.callback(h.timers.id, 0, h.timers.user, 0, 0);
    }
    h.player.StopPlayback(h.player.objFile);
    return 0;
}
