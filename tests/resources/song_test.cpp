// The song: it passes every check of the program's MIDI file loader, and it is
// the cheerful, well-formed, looping piece the program plays.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The fixture cuts the file into header and track chunks and runs each track through Validate,
// which turns its bytes into EVENT records with absolute ticks. The tests then query those records
// and the header values, not the file. A track that breaks a rule stops the fixture, so no test
// body sees a half-read song. Division and tempo together turn ticks into seconds.
std::vector<uint8_t> ReadSong() {
    std::ifstream in(std::string(TINTOREL_DATA_DIR) + "/tintorel5.mid", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Be32(const uint8_t* p) { return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
// The result is signed, so a division with its top bit set, which means SMPTE frames instead of
// ticks per quarter note, comes out negative and fails the header test.
int Be16(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }

// Channel messages hold a status byte even where the file omits a repeated one. SysEx payloads are
// skipped, not stored, so such an event has only its tick and status.
struct EVENT {
    uint32_t dwTick;
    uint8_t bStatus;  // 0xFF for meta events
    uint8_t bType;    // meta type, or the first data byte
    uint8_t bData2;
    std::vector<uint8_t> data;  // meta data
};

struct TRACK {
    std::vector<EVENT> events;
    uint32_t dwEndTick = 0;
};

// Walks one track by the loader's rules; returns an error text or nothing.
std::optional<std::string> Validate(const uint8_t* p, const uint8_t* end, TRACK& track) {
    const uint8_t* start = p;
    auto readByte = [&]() -> int { return p < end ? *p++ : -1; };
    // Seven bits per byte, with the high bit set while more follow: 81 48 gives (1 << 7) | 0x48 =
    // 200.
    auto readVarLen = [&]() -> long {
        long value = 0;
        for (;;) {
            int b = readByte();
            if (b < 0) return -1;
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return value;
            // Stops before a further shift could overflow: a value let through grows to 0x3FFFFFFF
            // at most, which fits a 32-bit long. The extra read moves the reported offset on if a
            // byte is left.
            if (value > 0x7FFFFF) {
                readByte();
                return -1;
            }
        }
    };
    auto at = [&](const char* what) { return std::string(what) + " at offset " + std::to_string(p - start); };
    int status = -1;
    long long ticks = 0;
    for (;;) {
        // A track that runs out without an end-of-track event fails here, since the only
        // successful return is the one for meta type 0x2F.
        long delta = readVarLen();
        if (delta < 0) return at("Delta-time problem.");
        ticks += delta;
        if (ticks > 2147483647) return at("Total ticks can't fit in integer.");
        int b = readByte();
        if (b < 0) return at("First byte problem.");
        EVENT e{static_cast<uint32_t>(ticks), static_cast<uint8_t>(b), 0, 0, {}};
        if (b == 0xFF) {
            int type = readByte();
            if (type < 0) return at("Second byte problem on meta-event.");
            e.bType = static_cast<uint8_t>(type);
            long length;
            if (type < 7 || type == 0x7F) {
                length = readVarLen();
                if (length < 0) return at("Variable-length problem on meta-event.");
            } else if (type == 0x2F) {
                track.events.push_back(e);
                track.dwEndTick = e.dwTick;
                // The player reads the length byte as well, so it must be there.
                if (readByte() != 0) return at("end of track without its zero length");
                // Bytes after this event are not looked at; SetUp moves on by the chunk length.
                return std::nullopt;
            } else {
                length = readByte();
                if (length < 0) return at("Length problem on meta-event.");
            }
            // The player reads every length as a variable-length number: the two agree below 128.
            if (length >= 128) return at("meta length the player would read differently");
            for (long i = 0; i < length; ++i) {
                int d = readByte();
                if (d < 0) return at("Data problem on meta-event.");
                e.data.push_back(static_cast<uint8_t>(d));
            }
        } else if (b == 0xF0 || b == 0xF7) {
            long length = readVarLen();
            if (length < 0) return at("Variable-length problem on SysEx message.");
            for (long i = 0; i < length; ++i)
                if (readByte() < 0) return at("Variable-Length data on SysEx message.");
        } else if (b > 0xF0) {
            return at("Incorrect first byte.");
        } else {
            // Running status: a byte below 0x80 is already the first data byte, and the last
            // status applies again. After 90 3C 64, a later event of 3C 00 is read as 90 3C 00,
            // which stops the note.
            int first = b;
            if (b >= 0x80) {
                status = b;
                first = readByte();
                if (first < 0 || first >= 0x80) return at("Message first data byte problem.");
            }
            e.bStatus = static_cast<uint8_t>(status);
            e.bType = static_cast<uint8_t>(first);
            int high = status >> 4;
            // Program change and channel pressure have one data byte; reading a second would
            // swallow the next delta-time.
            if (high != 0xC && high != 0xD) {
                int second = readByte();
                if (second < 0 || second >= 0x80) return at("Message second data byte problem.");
                e.bData2 = static_cast<uint8_t>(second);
            }
        }
        track.events.push_back(e);
    }
}

class SongTest : public testing::Test {
protected:
    void SetUp() override {
        file_ = ReadSong();
        ASSERT_GE(file_.size(), 14u);
        const uint8_t* p = file_.data();
        const uint8_t* end = p + file_.size();
        ASSERT_EQ(std::string(p, p + 4), "MThd");
        ASSERT_EQ(Be32(p + 4), 6u);
        format_ = Be16(p + 8);
        int count = Be16(p + 10);
        division_ = Be16(p + 12);
        p += 14;
        for (int i = 0; i < count; ++i) {
            ASSERT_GE(end - p, 8) << "track " << i;
            ASSERT_EQ(std::string(p, p + 4), "MTrk") << "track " << i;
            uint32_t length = Be32(p + 4);
            p += 8;
            // Checked before p + length is formed, so a chunk length larger than the rest of the
            // file can't send Validate past the buffer.
            ASSERT_LE(length, static_cast<size_t>(end - p)) << "track " << i;
            TRACK t;
            std::optional<std::string> error = Validate(p, p + length, t);
            ASSERT_FALSE(error) << "track " << i << ": " << *error;
            tracks_.push_back(std::move(t));
            p += length;
        }
    }

    // Seconds from the start to tick, through the tempo changes of every track.
    double Seconds(uint32_t tick) const {
        // 500000 microseconds per quarter note is the MIDI default; a tempo event at tick 0
        // replaces it. The map sorts the changes of all tracks by tick, as the sum below needs.
        std::map<uint32_t, uint32_t> tempos{{0, 500000}};
        for (const TRACK& t : tracks_)
            for (const EVENT& e : t.events)
                if (e.bStatus == 0xFF && e.bType == 0x51)
                    tempos[e.dwTick] = (e.data[0] << 16) | (e.data[1] << 8) | e.data[2];
        double seconds = 0;
        for (auto it = tempos.begin(); it != tempos.end() && it->first < tick; ++it) {
            auto next = std::next(it);
            uint32_t until = next == tempos.end() ? tick : std::min(tick, next->first);
            // Ticks over division gives quarter notes, times seconds per quarter. With division
            // 480, 480 ticks at 500000 and 480 at 250000 give 0.5 + 0.25 = 0.75 seconds.
            seconds += (until - it->first) * (it->second / 1e6) / division_;
        }
        return seconds;
    }

    std::vector<uint8_t> file_;
    int format_ = -1;
    int division_ = 0;
    std::vector<TRACK> tracks_;
};

TEST_F(SongTest, HeaderIsFormatOneWithMetricalTiming) {
    EXPECT_EQ(format_, 1);
    EXPECT_GT(division_, 0);
    EXPECT_GE(tracks_.size(), 5u) << "conductor, melody, accompaniment, bass, percussion";
}

TEST_F(SongTest, HasTempoEventsOfThreeBytesFromTheStart) {
    int tempos = 0;
    bool atStart = false;
    for (const TRACK& t : tracks_)
        for (const EVENT& e : t.events)
            if (e.bStatus == 0xFF && e.bType == 0x51) {
                ++tempos;
                EXPECT_EQ(e.data.size(), 3u);
                atStart |= e.dwTick == 0;
            }
    EXPECT_GE(tempos, 1);
    EXPECT_TRUE(atStart);
}

TEST_F(SongTest, LastsBetweenOneAndTwoMinutes) {
    uint32_t end = 0;
    for (const TRACK& t : tracks_) end = std::max(end, t.dwEndTick);
    double seconds = Seconds(end);
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
}

TEST_F(SongTest, UsesGeneralMidiInstrumentsAndLightPercussionOnChannelTen) {
    std::set<int> melodicChannels, programmed;
    int drumNotes = 0;
    for (const TRACK& t : tracks_)
        for (const EVENT& e : t.events) {
            int kind = e.bStatus >> 4, channel = e.bStatus & 0x0F;
            if (e.bStatus == 0xFF) continue;
            if (kind == 0xC) programmed.insert(channel);
            // A note-on with velocity 0 is a note-off, so it isn't counted. The status byte
            // numbers channels from 0, hence 9 for channel ten.
            if (kind == 0x9 && e.bData2 > 0) {
                if (channel == 9) {
                    ++drumNotes;
                    EXPECT_GE(e.bType, 35);
                    EXPECT_LE(e.bType, 81) << "a General MIDI percussion key";
                    EXPECT_LE(e.bData2, 100) << "light percussion";
                } else {
                    melodicChannels.insert(channel);
                }
            }
        }
    EXPECT_GT(drumNotes, 100);
    EXPECT_GE(melodicChannels.size(), 3u);
    // Runs after all tracks are read, so the program change may be in another track or come after
    // the notes.
    for (int c : melodicChannels) EXPECT_TRUE(programmed.count(c)) << "channel " << c + 1 << " has no instrument";
}

TEST_F(SongTest, EndsCleanlySoThatItLoops) {
    uint32_t end = tracks_[0].dwEndTick;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const TRACK& t = tracks_[i];
        EXPECT_EQ(t.dwEndTick, end) << "track " << i << " ends apart from the others";
        // Every note that starts also stops by the end.
        std::map<int, int> sounding;
        for (const EVENT& e : t.events) {
            int kind = e.bStatus >> 4;
            // Channel and key share one number, so the same key on two channels is counted apart:
            // channel index 9 with key 38 gives 0x926.
            int key = ((e.bStatus & 0x0F) << 8) | e.bType;
            if (e.bStatus == 0xFF) continue;
            if (kind == 0x9 && e.bData2 > 0) ++sounding[key];
            if (kind == 0x8 || (kind == 0x9 && e.bData2 == 0)) --sounding[key];
        }
        // Counts are kept per track, so a note must be stopped in the track that started it. A
        // stop without a start leaves -1 and fails too.
        for (const auto& [key, count] : sounding) EXPECT_EQ(count, 0) << "track " << i << " key " << key;
    }
    // The song ends on a bar line (four beats), so the repeat keeps the beat.
    EXPECT_EQ(end % (4 * division_), 0u);
}

}  // namespace
