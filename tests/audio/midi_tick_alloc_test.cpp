// The tick runs every millisecond on the timer thread and must not allocate.
// This program counts every allocation made while a tick runs.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "audio/midi_messages.h"
#include "song_builder.h"

// The glibc allocator under its internal names. The replacements below forward to these, since a
// call to malloc from inside malloc would come back to itself.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {
// Constant-initialized, so both are ready even for allocations made before main.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
void Count() {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
}
}  // namespace

extern "C" void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size) {
    Count();
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t size) {
    Count();
    return __libc_realloc(p, size);
}
// Goes to __libc_malloc directly: through malloc one new would count twice, and the last test
// expects exactly 1. Size 0 becomes 1 because operator new must not return null.
void* operator new(size_t size) {
    Count();
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }

using namespace audio_test;

namespace {

class CountingPort final : public plat::MidiOutPort {
public:
    // Only counts, as storing the messages could allocate within the measured window.
    void ShortMsg(uint32_t) override { ++messages; }
    void Reset() override {}
    long messages = 0;
};

class CountingMidi final : public plat::MidiOutSystem {
public:
    int DeviceCount() override { return 0; }
    bool DeviceName(int, std::string&) override { return false; }
    std::unique_ptr<plat::MidiOutPort> Open(int) override {
        auto p = std::make_unique<CountingPort>();
        // The caller owns the port; this plain pointer is good only as long as the caller keeps
        // it, so the test reads messages before CloseDevice.
        port = p.get();
        return p;
    }
    CountingPort* port = nullptr;
};

TEST(MidiTick, SixteenTrackSongPlaysWithoutAllocating) {
    plat::TestClock clock;
    CountingMidi midi;
    ManualTimers timers;
    plat::SetTimeSource(&clock);
    plat::SetMidiOutSystem(&midi);
    plat::SetTimerSystem(&timers);
    TempFile song(BusySong(16, 2000));
    MIDIMESSAGES player;
    player.User_Opendevice();
    player.PlayMidiFile(song.Path());
    const unsigned id = player.objFile.uTimerId;

    // Counting starts after the song is loaded, so only the ticks are measured.
    gAllocations.store(0);
    gCounting.store(true);
    // Each track spans 2000 * 2 = 4000 song ticks; at 480 per quarter and the standard default
    // tempo that is about 4.2 s, longer than 3000 ticks of 1 ms.
    for (int tick = 0; tick < 3000; ++tick) MIDIMESSAGES::MidiTimerProc(id, 0, reinterpret_cast<uintptr_t>(&player), 0, 0);
    gCounting.store(false);

    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(midi.port->messages, 16 * 2000) << "the ticks did send the song";
    EXPECT_EQ(player.objFile.uTimerId, id) << "still the first loop: no restart in the window";
    player.CloseDevice();
    plat::SetTimerSystem(nullptr);
    plat::SetMidiOutSystem(nullptr);
    plat::SetTimeSource(nullptr);
}

// Shows that the replaced operator new is really in use; without that, a count of 0 above would
// prove nothing.
TEST(MidiTick, CounterSeesAnAllocation) {
    gAllocations.store(0);
    gCounting.store(true);
    auto p = std::make_unique<int>(1);
    gCounting.store(false);
    EXPECT_EQ(gAllocations.load(), 1);
}

}  // namespace
