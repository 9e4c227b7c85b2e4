/*
 * Byte helpers nest into whole files: the inner bytes are built first, and Track and WaveImage
 * then take each chunk length from the finished content. RecordingMidi and ManualTimers implement
 * the platform's device and timer interfaces, so a test installs them, lets the player run against
 * them and reads back what happened. Ports hold a reference to their RecordingMidi and write to
 * its log under its mutex, so it must outlive every port it opened. Timer callbacks run inside
 * Fire, on the calling thread.
 */
#pragma once
// Shared pieces of the audio tests: Standard MIDI Files and wave images built
// byte by byte, a MIDI device that records what it is sent, and timers that the
// test fires by hand.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/midi_out.h"
#include "platform/audio/multimedia_timer.h"
#include "platform/system/clock.h"

namespace audio_test {

using Bytes = std::vector<uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Most significant byte first, as MIDI files store numbers: 480 gives 01 E0. Bits above the low 16
// are dropped.
inline Bytes Be16(unsigned v) { return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }
inline Bytes Be32(uint32_t v) {
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}
// The length stops at the first NUL, so a literal with embedded zero bytes yields just the part
// before them.
inline Bytes Text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

// The length argument is merely declared in the chunk; six bytes of data follow whatever it says,
// which lets a test build a header whose length is wrong.
inline Bytes Header(unsigned format, unsigned tracks, unsigned division, uint32_t length = 6) {
    return Cat({Text("MThd"), Be32(length), Be16(format), Be16(tracks), Be16(division)});
}
inline Bytes Track(const Bytes& events) { return Cat({Text("MTrk"), Be32(static_cast<uint32_t>(events.size())), events}); }
inline Bytes EndOfTrack() { return {0x00, 0xFF, 0x2F, 0x00}; }
// A format 0 song of one track holding events, closed with an end-of-track.
inline Bytes Song(const Bytes& events, unsigned division = 480) {
    return Cat({Header(0, 1, division), Track(Cat({events, EndOfTrack()}))});
}

// A file in the temporary directory, removed with the object.
class TempFile {
public:
    // The process id keeps parallel test processes apart and the counter keeps objects within one
    // process apart.
    explicit TempFile(const Bytes& content, const char* suffix = ".mid") {
        static int counter = 0;
        path_ = "/tmp/tintorel_audio_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + suffix;
        Write(content);
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    // Opening with "wb" cuts the old content off, so a second call replaces the file under the
    // same path. Empty content leaves a file of zero bytes.
    void Write(const Bytes& content) const {
        FILE* f = std::fopen(path_.c_str(), "wb");
        if (!content.empty()) std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    // The pointer stays valid only as long as this object lives.
    const char* Path() const { return path_.c_str(); }

private:
    std::string path_;
};

// A RIFF/WAVE image: PCM mono at 22,050 Hz, a square wave of the given length.
inline Bytes WaveImage(int bits, double seconds, double amplitude = 0.5) {
    const int rate = 22050;
    const int frames = static_cast<int>(seconds * rate);
    const int bytesPerSample = bits / 8;
    Bytes data;
    for (int i = 0; i < frames; ++i) {
        // The sign flips every 25 frames, so a full wave takes 50 frames and sounds at 22,050 / 50
        // = 441 Hz. The first half wave is negative.
        double v = ((i / 25) % 2 ? 1.0 : -1.0) * amplitude;
        if (bits == 8) {
            // 8-bit PCM is unsigned with silence at 128: amplitude 0.5 gives 191 and 64. 16-bit
            // PCM is signed around 0 and gives 16383 and -16383.
            data.push_back(static_cast<uint8_t>(128 + v * 127));
        } else {
            auto s = static_cast<int16_t>(v * 32767);
            data.push_back(static_cast<uint8_t>(s & 0xFF));
            data.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
        }
    }
    auto le32 = [](uint32_t v) {
        return Bytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                     static_cast<uint8_t>(v >> 24)};
    };
    auto le16 = [](unsigned v) { return Bytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; };
    // The 16 counts the format fields after it: 2 + 2 + 4 + 4 + 2 + 2 bytes. RIFF numbers are
    // little-endian, hence the local helpers in place of Be16 and Be32.
    Bytes fmt = Cat({Text("fmt "), le32(16), le16(1), le16(1), le32(rate), le32(rate * bytesPerSample),
                     le16(bytesPerSample), le16(bits)});
    Bytes body = Cat({Text("WAVE"), fmt, Text("data"), le32(static_cast<uint32_t>(data.size())), data});
    // The RIFF size counts from "WAVE" on, leaving out the eight bytes of the tag and the size
    // itself.
    return Cat({Text("RIFF"), le32(static_cast<uint32_t>(body.size())), body});
}

struct SentMessage {
    uint32_t message;
    uint64_t micros;  // on the current time source
};

// MIDI output devices named by a list (nullopt: a device whose name cannot be
// read); every open device records into the same log.
class RecordingMidi final : public plat::MidiOutSystem {
public:
    explicit RecordingMidi(std::vector<std::optional<std::string>> names = {}) : names_(std::move(names)) {}

    int DeviceCount() override { return static_cast<int>(names_.size()); }
    // On failure name is left as the caller had it.
    bool DeviceName(int index, std::string& name) override {
        if (index < 0 || index >= static_cast<int>(names_.size()) || !names_[index]) return false;
        name = *names_[index];
        return true;
    }
    // The device id is recorded but not checked against the names. A refused open returns null and
    // counts neither in opens nor in lastOpened.
    std::unique_ptr<plat::MidiOutPort> Open(int deviceId) override {
        std::lock_guard lock(mutex_);
        if (failOpen) return nullptr;
        ++opens;
        lastOpened = deviceId;
        return std::make_unique<Port>(*this);
    }

    std::vector<uint32_t> Messages() {
        std::lock_guard lock(mutex_);
        std::vector<uint32_t> out;
        for (const auto& m : sent_) out.push_back(m.message);
        return out;
    }
    std::vector<SentMessage> Sent() {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    // Resets the message log and the reset count only; opens, closes and the time of the last
    // reset carry on.
    void Clear() {
        std::lock_guard lock(mutex_);
        sent_.clear();
        resets = 0;
    }
    int Resets() {
        std::lock_guard lock(mutex_);
        return resets;
    }
    int Closes() {
        std::lock_guard lock(mutex_);
        return closes;
    }
    // Time of the latest reset, or 0 before the first one.
    uint64_t ResetMicros() {
        std::lock_guard lock(mutex_);
        return resetMicros;
    }

    bool failOpen = false;
    int opens = 0;
    // Differs from -1 and -2, which the player uses as device ids, so an Open with either of those
    // would still show.
    int lastOpened = -100;

private:
    class Port final : public plat::MidiOutPort {
    public:
        explicit Port(RecordingMidi& owner) : owner_(owner) {}
        // Destroying the port is what closes the device, so the count tells when the player let go
        // of it.
        ~Port() override {
            std::lock_guard lock(owner_.mutex_);
            ++owner_.closes;
        }
        void ShortMsg(uint32_t message) override {
            // The time is read before the lock is taken, which keeps the call into the clock
            // outside the mutex.
            uint64_t now = plat::CurrentTimeSource()->NowMicros();
            std::lock_guard lock(owner_.mutex_);
            owner_.sent_.push_back({message, now});
        }
        void Reset() override {
            uint64_t now = plat::CurrentTimeSource()->NowMicros();
            std::lock_guard lock(owner_.mutex_);
            ++owner_.resets;
            owner_.resetMicros = now;
        }

    private:
        RecordingMidi& owner_;
    };

    std::vector<std::optional<std::string>> names_;
    std::mutex mutex_;
    std::vector<SentMessage> sent_;
    int resets = 0;
    int closes = 0;
    uint64_t resetMicros = 0;
};

// Timers that run only when the test fires them.
class ManualTimers final : public plat::TimerSystem {
public:
    // Ids start at 1 and count up, so a restarted song shows as a new id and 0 is free to mean no
    // timer. The period is stored but does not affect Fire.
    unsigned SetEvent(unsigned periodMs, plat::LPTIMECALLBACK callback, uintptr_t user, unsigned) override {
        unsigned id = ++lastId_;
        live_[id] = {periodMs, callback, user};
        return id;
    }
    unsigned KillEvent(unsigned timerId) override {
        return live_.erase(timerId) ? plat::TIMERR_NOERROR : plat::TIMERR_NOCANDO;
    }
    // One period: every live timer's callback once.
    void Fire() {
        // The ids are copied first because a callback may kill its own timer or set a new one,
        // which would upset a loop over the map. Each id is looked up again, so a timer killed
        // earlier in this round is skipped, and one set during the round waits for the next Fire.
        std::vector<unsigned> ids;
        for (const auto& [id, timer] : live_) ids.push_back(id);
        for (unsigned id : ids) {
            auto it = live_.find(id);
            if (it != live_.end()) it->second.callback(id, 0, it->second.user, 0, 0);
        }
    }
    void Fire(int times) {
        for (int i = 0; i < times; ++i) Fire();
    }
    size_t LiveCount() const { return live_.size(); }
    unsigned LastId() const { return lastId_; }
    bool IsLive(unsigned id) const { return live_.count(id) != 0; }

private:
    struct Timer {
        unsigned period;
        plat::LPTIMECALLBACK callback;
        uintptr_t user;
    };
    std::map<unsigned, Timer> live_;
    unsigned lastId_ = 0;
};

// Packs a short message with the status in the lowest byte: Msg(0x90, 0x3C, 0x40) is 0x00403C90.
inline constexpr uint32_t Msg(unsigned status, unsigned d1, unsigned d2 = 0) { return status | d1 << 8 | d2 << 16; }

}  // namespace audio_test
