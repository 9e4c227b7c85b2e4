// The cost of one MIDI player tick with a 16-track song that sends about one
// event per track and tick. The song runs for about 40 s of ticks, so the
// occasional end-of-song reload is part of the average.

#include <benchmark/benchmark.h>

#include "audio/midi_messages.h"
#include "audio/song_builder.h"

namespace {

class NullPort final : public plat::MidiOutPort {
public:
    void ShortMsg(uint32_t) override {}
    void Reset() override {}
};

class NullMidi final : public plat::MidiOutSystem {
public:
    int DeviceCount() override { return 0; }
    bool DeviceName(int, std::string&) override { return false; }
    std::unique_ptr<plat::MidiOutPort> Open(int) override { return std::make_unique<NullPort>(); }
};

void BM_MidiTick16Tracks(benchmark::State& state) {
    plat::TestClock clock;
    NullMidi midi;
    audio_test::ManualTimers timers;
    plat::SetTimeSource(&clock);
    plat::SetMidiOutSystem(&midi);
    plat::SetTimerSystem(&timers);
    audio_test::TempFile song(audio_test::BusySong(16, 20000));
    MIDIMESSAGES player;
    player.User_Opendevice();
    player.PlayMidiFile(song.Path());
    for (auto _ : state) {
        MIDIMESSAGES::MidiTimerProc(player.objFile.uTimerId, 0, reinterpret_cast<uintptr_t>(&player), 0, 0);
    }
    player.CloseDevice();
    plat::SetTimerSystem(nullptr);
    plat::SetMidiOutSystem(nullptr);
    plat::SetTimeSource(nullptr);
}
BENCHMARK(BM_MidiTick16Tracks)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
