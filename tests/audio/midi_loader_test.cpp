/*
 * A table of byte images is written to temporary files one by one and run through LoadMidiFile,
 * which returns null on success or the text of the error. The cases pin down which check comes
 * first and the exact offset each message names. Further tests look at the fields of a loaded
 * song, at ReleaseTracks, and at the small readers and byte swaps by themselves.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "audio/midi_loader.h"
#include "audio_test_support.h"

using namespace audio_test;

namespace {

// The name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
struct LoadCase {
    const char* name;
    Bytes file;
    const char* expected;  // null: loads
};

// Puts 20 bytes in front of the song. Both sizes are written as zero and the wrapped song is still
// expected to load, so the loader must not depend on them.
Bytes Riff(const Bytes& inner) { return Cat({Text("RIFF"), Be32(0), Text("RMID"), Text("data"), Be32(0), inner}); }

Bytes Ok(const Bytes& events) { return Song(events); }
// Unlike Ok, adds no end-of-track, so that a track can stop in the middle of an event.
Bytes Raw(const Bytes& events) { return Cat({Header(0, 1, 480), Track(events)}); }

const char* kHeader = "Error encountered when reading the MIDI file header.";
const char* kHeaderChunk = "Error encountered when reading the MIDI header chunk.";
const char* kChunk = "Error encountered when reading track chunk.";

std::vector<LoadCase> Cases() {
    // The second track's note-on lacks its last data byte. The error must name track 1, as tracks
    // count from 0, and the good first track must not be left in the song.
    Bytes twoTracks = Cat({Header(1, 2, 96), Track(EndOfTrack()), Track({0x00, 0x90, 0x3C})});
    // The delta is 0x3FFFFFFF, the largest one accepted; 84 80 80 80 00 is one more and fails. Two
    // of them make 2,147,483,646 ticks, a further delta of 1 just fits in an int, and the next 1
    // overflows. The bytes before that last delta are 8 + 8 + 3 = 19, so the error is reported at
    // offset 20, after reading it.
    Bytes bigDelta = {0x83, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40};
    // The length 0x81 is taken as one plain byte, 129. Read as a variable-length number it would
    // run on into the data: 0x81 0x11 is 145, more than the track holds.
    Bytes meta58(129, 0x11);
    // Here the length is variable-length: 0x81 0x00 stands for 128.
    Bytes meta01(128, 0x22);
    // Offsets count from the start of the track's data and give the position reached: a bad byte
    // has already been passed, while a missing one leaves the offset at the end. Some cases break
    // two rules to fix the order of checks: SmpteBeforeFormat has an invalid format as well, yet
    // the time code error must win. NegativeTrackCount must fail at the allocation, not at the
    // first absent track. ShortFile is only the four letters, since Text stops at the first NUL.
    return {
        {"EmptyFile", {}, kHeader},
        {"ShortFile", Text("MThd\0\0\0\6"), kHeader},
        {"BareSong", Ok({0x00, 0x90, 0x3C, 0x40}), nullptr},
        {"RmidWrapper", Riff(Ok({0x00, 0x90, 0x3C, 0x40})), nullptr},
        {"NestedRiff", Riff(Riff(Ok({}))), kHeaderChunk},
        {"ShortAfterWrapper", Riff(Text("MThd")), kHeader},
        {"NotMThd", Cat({Text("MThx"), Be32(6), Be16(0), Be16(1), Be16(96), Track(EndOfTrack())}), kHeaderChunk},
        {"HeaderLength8", Cat({Header(0, 1, 96, 8), Track(EndOfTrack())}), kHeaderChunk},
        {"SmpteBeforeFormat", Cat({Header(5, 1, 0xE728), Track(EndOfTrack())}),
         "The SMPTE time codes used in this file are not supported by this program."},
        {"Format0TwoTracks", Cat({Header(0, 2, 96), Track(EndOfTrack()), Track(EndOfTrack())}),
         "Error due to inconsistent information in MIDI header chunk."},
        {"Format2", Cat({Header(2, 1, 96), Track(EndOfTrack())}),
         "The format of this MIDI file is not supported by this program."},
        {"Format3", Cat({Header(3, 1, 96), Track(EndOfTrack())}),
         "Error due to inconsistent information in MIDI header chunk."},
        {"NegativeTrackCount", Header(1, 0xFFFF, 96), "Error encountered when allocating memory for this file."},
        {"Format1NoTracks", Header(1, 0, 96), nullptr},
        {"TrackMissing", Header(1, 1, 96), kChunk},
        {"NotMTrk", Cat({Header(0, 1, 96), Text("MTrx"), Be32(4), EndOfTrack()}), kChunk},
        {"TrackDataShort", Cat({Header(0, 1, 96), Text("MTrk"), Be32(10), EndOfTrack()}), kChunk},
        {"TrackLengthBeyondFile", Cat({Header(0, 1, 96), Text("MTrk"), Be32(0xFFFFFFF0), EndOfTrack()}), kChunk},
        {"TrackLength0", Raw({}), "Error encountered in file: Track 0 Offset 0: Delta-time problem."},
        {"NoEndOfTrack", Raw({0x00, 0x90, 0x3C, 0x40}), "Error encountered in file: Track 0 Offset 4: Delta-time problem."},
        {"LargestDelta", Raw(Cat({bigDelta, EndOfTrack()})), nullptr},
        {"DeltaTooLarge", Raw({0x84, 0x80, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40}),
         "Error encountered in file: Track 0 Offset 5: Delta-time problem."},
        {"TotalTicksOverflow", Raw(Cat({bigDelta, bigDelta, {0x01, 0x3C, 0x40, 0x01, 0x3C, 0x40}, EndOfTrack()})),
         "Error encountered in file: Track 0 Offset 20: Total ticks can't fit in integer."},
        {"FirstByteMissing", Raw({0x00, 0x90, 0x3C, 0x40, 0x00}),
         "Error encountered in file: Track 0 Offset 5: First byte problem."},
        {"MetaTypeMissing", Raw({0x00, 0xFF}), "Error encountered in file: Track 0 Offset 2: Second byte problem on meta-event."},
        {"MetaVarLenMissing", Raw({0x00, 0xFF, 0x01}),
         "Error encountered in file: Track 0 Offset 3: Variable-length problem on meta-event."},
        {"MetaVarLenDataShort", Raw({0x00, 0xFF, 0x01, 0x05, 0x41, 0x42}),
         "Error encountered in file: Track 0 Offset 6: Variable-length data on meta-event."},
        {"MetaLengthMissing", Raw({0x00, 0xFF, 0x58}),
         "Error encountered in file: Track 0 Offset 3: Length problem on meta-event."},
        {"MetaDataShort", Raw({0x00, 0xFF, 0x58, 0x04, 0x01, 0x02}),
         "Error encountered in file: Track 0 Offset 6: Data problem on meta-event."},
        {"SysExLengthMissing", Raw({0x00, 0xF0}),
         "Error encountered in file: Track 0 Offset 2: Variable-length problem on SysEx message."},
        {"SysExDataShort", Raw({0x00, 0xF0, 0x05, 0x01, 0x02}),
         "Error encountered in file: Track 0 Offset 5 Variable-Length data on SysEx message."},
        {"IncorrectFirstByte", Raw({0x00, 0xF3, 0x00}), "Error encountered in file: Track 0 Offset 2: Incorrect first byte."},
        {"FirstDataByteMissing", Raw({0x00, 0x90}),
         "Error encountered in file: Track 0 Offset 2: Message first data byte problem."},
        {"FirstDataByteHigh", Raw({0x00, 0x90, 0x80, 0x00}),
         "Error encountered in file: Track 0 Offset 3: Message first data byte problem."},
        {"SecondDataByteHigh", Raw({0x00, 0x90, 0x3C, 0x80}),
         "Error encountered in file: Track 0 Offset 4: Message second data byte problem."},
        {"ProgramChangeOneDataByte", Ok({0x00, 0xC0, 0x05, 0x00, 0xD0, 0x40}), nullptr},
        {"RunningStatusThroughMeta", Ok({0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x3E, 0x40}), nullptr},
        {"DataByteBeforeAnyStatus", Ok({0x00, 0x3C, 0x40}), nullptr},
        {"Meta58LengthIsOneByte", Ok(Cat({{0x00, 0xFF, 0x58, 0x81}, meta58})), nullptr},
        {"Meta01LengthIsVarLen", Ok(Cat({{0x00, 0xFF, 0x01, 0x81, 0x00}, meta01})), nullptr},
        {"EndOfTrackCutShort", Raw({0x00, 0xFF, 0x2F}), nullptr},
        {"SecondTrackDamaged", twoTracks, "Error encountered in file: Track 1 Offset 3: Message second data byte problem."},
        {"TrailingChunkIgnored", Cat({Ok({}), Text("MTrk"), Be32(100), Text("junk")}), nullptr},
    };
}

class LoadMidiFileTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadMidiFileTest, GivesTheExpectedResult) {
    const LoadCase& c = GetParam();
    TempFile file(c.file);
    // Starts zeroed, so the check for null tracks after a failure also holds when the loader gave
    // up before allocating.
    MIDIFILE song{};
    const char* text = LoadMidiFile(file.Path(), song);
    if (c.expected) {
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.expected);
        EXPECT_EQ(song.lpTracks, nullptr) << "a failed load keeps no tracks";
    } else {
        EXPECT_EQ(text, nullptr) << text;
        // In microseconds per quarter note, 120 beats a minute: the standard's default, which
        // applies as none of these songs sets a tempo.
        EXPECT_EQ(song.nTempo, 500000);
    }
    // Also runs after failed loads, so releasing a song without tracks has to work.
    ReleaseTracks(song);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadMidiFileTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(LoadMidiFile, MissingFileCannotBeOpened) {
    MIDIFILE song{};
    EXPECT_STREQ(LoadMidiFile("/nonexistent/tintorel5.mid", song), "File cannot be loaded for reading.");
}

TEST(LoadMidiFile, FillsTheSongFromAWrappedFile) {
    // A note-on at 0 and its note-off 0x60 ticks later. With the four bytes of end-of-track the
    // track is 12 bytes long, and its total is 96 ticks.
    Bytes events = {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00};
    TempFile file(Riff(Cat({Header(1, 2, 480), Track(Cat({events, EndOfTrack()})), Track(EndOfTrack())})));
    MIDIFILE song{};
    ASSERT_EQ(LoadMidiFile(file.Path(), song), nullptr);
    EXPECT_EQ(song.nFormat, 1);
    EXPECT_EQ(song.nTracks, 2);
    EXPECT_EQ(song.nDivision, 480);
    ASSERT_NE(song.lpTracks, nullptr);
    EXPECT_EQ(song.lpTracks[0].dwLength, events.size() + 4);
    EXPECT_EQ(0, std::memcmp(song.lpTracks[0].lpData, events.data(), events.size()));
    EXPECT_EQ(song.lpTracks[0].nTotalTicks, 0x60);
    // The status bytes met while checking the track must not stay behind, because the player
    // starts reading from the beginning.
    EXPECT_EQ(song.lpTracks[0].bRunningStatus, 0);
    EXPECT_EQ(song.lpTracks[1].dwLength, 4u);
    ReleaseTracks(song);
    EXPECT_EQ(song.lpTracks, nullptr);
    // The first release sets the pointer to null, which makes a second one harmless.
    ReleaseTracks(song);
}

TEST(ReadVarLen, StopsAtTheLimits) {
    const uint8_t largest[] = {0x83, 0xFF, 0xFF, 0xFF, 0x7F};
    const uint8_t* p = largest;
    EXPECT_EQ(ReadVarLen(p, largest + 5), 0x3FFFFFFF);
    EXPECT_EQ(p, largest + 5);

    // Both bytes have the continuation bit set, so the number never finishes before the limit and
    // -1 comes back.
    const uint8_t unfinished[] = {0x81, 0x80};
    p = unfinished;
    EXPECT_EQ(ReadVarLen(p, unfinished + 2), -1);

    p = unfinished;
    // The limit lies one byte before the array's end, which proves that the limit stops the second
    // read. Bytes come back as 0 to 255, so -1 cannot be mistaken for data.
    EXPECT_EQ(ReadByte(p, unfinished + 1), 0x81);
    EXPECT_EQ(ReadByte(p, unfinished + 1), -1);
}

// The functions swap unconditionally, which turns a big-endian number read on a little-endian
// machine into its value.
TEST(BigEndian, ReversesTheBytes) {
    EXPECT_EQ(BigEndian16(0x1234), 0x3412);
    EXPECT_EQ(BigEndian32(0x12345678u), 0x78563412u);
}

}  // namespace
