/*
 * Reads a Standard MIDI File into a song record. LoadMidiFile checks the header, allocates the
 * track table, then copies each track chunk into its own heap block and has ValidateTrack walk its
 * events. A failure comes back as text, and the tracks loaded up to then are released first; the
 * header fields may already have been overwritten. SONG_READER closes the file on whichever path
 * the load returns.
 */
#include "audio/midi_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The loader's two text buffers, valid until the next load.
char szTrackText[80];
// Holds a prefix of 27 characters and a track text of at most 79, so nothing is cut off.
char szFileText[200];

// The largest value that may still take seven more bits: 0x7FFFFF becomes at most 0x3FFFFFFF,
// which stays positive in an int32_t.
constexpr int32_t kVarLenGrowLimit = 0x7FFFFF;

// Only a regular file is read: opening a FIFO would wait for a writer for ever,
// and a directory or a device holds no song.
FILE* OpenRegularFile(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // The check is made on the open descriptor rather than on the path, so the file examined is
    // the file that is read.
    struct stat st {};
    FILE* file = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
    // After a successful fdopen the FILE owns the descriptor and fclose closes it; it is closed by
    // hand only when there is no FILE.
    if (!file) close(fd);
    return file;
}

// Owns the FILE, hence no copying: two readers would close it twice. IsOpen must be true before
// Read, Skip or Remaining is called.
class SONG_READER {
public:
    explicit SONG_READER(const char* path) : hFile(OpenRegularFile(path)) {
        if (hFile) {
            std::fseek(hFile, 0, SEEK_END);
            lSize = std::ftell(hFile);
            std::fseek(hFile, 0, SEEK_SET);
        }
    }
    ~SONG_READER() { Close(); }
    SONG_READER(const SONG_READER&) = delete;
    SONG_READER& operator=(const SONG_READER&) = delete;

    bool IsOpen() const { return hFile != nullptr; }
    // True only when all count bytes arrived.
    bool Read(void* buffer, size_t count) { return std::fread(buffer, 1, count, hFile) == count; }
    void Skip(long count) { std::fseek(hFile, count, SEEK_CUR); }
    // Bytes between the position and the end of the file.
    uint64_t Remaining() const {
        long pos = std::ftell(hFile);
        // Skip can move beyond the end of the file without an error, so such a position counts as
        // nothing left, as does a failed ftell.
        return pos < 0 || pos > lSize ? 0 : static_cast<uint64_t>(lSize - pos);
    }
    void Close() {
        if (hFile) std::fclose(hFile);
        hFile = nullptr;
    }

private:
    FILE* hFile;
    long lSize = 0;
};

// The offset counts the bytes consumed so far, so it lies just past a byte that was read and
// refused. The result points into the shared buffer and is overwritten by the next call.
const char* TrackText(const char* format, int index, const uint8_t* p, const uint8_t* start) {
    std::snprintf(szTrackText, sizeof szTrackText, format, index, static_cast<int>(p - start));
    return szTrackText;
}

// Consumes count bytes one at a time, so that a short track stops at its end.
bool SkipBytes(const uint8_t*& p, const uint8_t* end, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (ReadByte(p, end) < 0) return false;
    }
    return true;
}

uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    // Copied with memcpy because p need not be aligned for a 16-bit read. On a little-endian
    // machine the bytes 01 E0 come out as 480.
    std::memcpy(&v, p, sizeof v);
    return BigEndian16(v);
}

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return BigEndian32(v);
}

}  // namespace

uint16_t BigEndian16(uint16_t value) { return __builtin_bswap16(value); }

uint32_t BigEndian32(uint32_t value) { return __builtin_bswap32(value); }

int ReadByte(const uint8_t*& p, const uint8_t* end) {
    if (p >= end) return -1;
    return *p++;
}

// Each byte adds seven bits, high bits first, and a set top bit announces another byte: 81 48
// gives 1 * 128 + 72 = 200. Nothing is returned for a quantity cut off by the end of the data
// except -1.
int32_t ReadVarLen(const uint8_t*& p, const uint8_t* end) {
    int32_t value = 0;
    for (;;) {
        int b = ReadByte(p, end);
        if (b < 0) return -1;
        if (value > kVarLenGrowLimit) return -1;
        value = (value << 7) | (b & 0x7F);
        if ((b & 0x80) == 0) return value;
    }
}

// Checks structure only and leaves the player's fields alone, apart from summing nTotalTicks.
// Running status is followed as in ExecuteEvent: after 90 3C 40, the bytes 3E 40 form another
// complete message. Meta and SysEx events leave the status unchanged.
const char* ValidateTrack(MIDIFILE&, MIDITRACK& track, int index) {
    const uint8_t* start = track.lpData;
    const uint8_t* p = start;
    const uint8_t* end = start + track.dwLength;
    int status = -1;
    track.nTotalTicks = 0;
    for (;;) {
        int32_t delta = ReadVarLen(p, end);
        if (delta < 0) return TrackText("Track %i Offset %i: Delta-time problem.", index, p, start);
        // Added in 64 bits, so that the sum can be compared with the int32_t maximum before it is
        // stored.
        int64_t total = static_cast<int64_t>(track.nTotalTicks) + delta;
        if (total > 2147483647) return TrackText("Track %i Offset %i: Total ticks can't fit in integer.", index, p, start);
        track.nTotalTicks = static_cast<int32_t>(total);

        int b = ReadByte(p, end);
        if (b < 0) return TrackText("Track %i Offset %i: First byte problem.", index, p, start);

        if (b == 0xFF) {
            int type = ReadByte(p, end);
            if (type < 0) return TrackText("Track %i Offset %i: Second byte problem on meta-event.", index, p, start);
            if (type < 7 || type == 0x7F) {
                int32_t length = ReadVarLen(p, end);
                if (length < 0) return TrackText("Track %i Offset %i: Variable-length problem on meta-event.", index, p, start);
                if (!SkipBytes(p, end, length)) return TrackText("Track %i Offset %i: Variable-length data on meta-event.", index, p, start);
            } else if (type == 0x2F) {
                // The one successful way out. A track whose data ends without this event fails at
                // the next delta time instead; bytes after the event are not looked at.
                return nullptr;
            } else {
                int length = ReadByte(p, end);
                if (length < 0) return TrackText("Track %i Offset %i: Length problem on meta-event.", index, p, start);
                if (!SkipBytes(p, end, length)) return TrackText("Track %i Offset %i: Data problem on meta-event.", index, p, start);
            }
        } else if (b == 0xF0 || b == 0xF7) {
            int32_t length = ReadVarLen(p, end);
            if (length < 0) return TrackText("Track %i Offset %i: Variable-length problem on SysEx message.", index, p, start);
            if (!SkipBytes(p, end, length)) return TrackText("Track %i Offset %i Variable-Length data on SysEx message.", index, p, start);
        } else if (b > 0xF0) {
            return TrackText("Track %i Offset %i: Incorrect first byte.", index, p, start);
        } else {
            if (b >= 0x80) {
                status = b;
                int data1 = ReadByte(p, end);
                if (data1 < 0 || data1 >= 0x80) return TrackText("Track %i Offset %i: Message first data byte problem.", index, p, start);
            }
            // Below 0x80, b was itself the first data byte, so only the second is left to read.
            // Program change (0xC) and channel pressure (0xD) have none: C0 05 is complete, while
            // 90 3C needs one more byte.
            int nibble = status < 0 ? 0 : status >> 4;
            if (nibble != 0xC && nibble != 0xD) {
                int data2 = ReadByte(p, end);
                if (data2 < 0 || data2 >= 0x80) return TrackText("Track %i Offset %i: Message second data byte problem.", index, p, start);
            }
        }
    }
}

// Any table already in song would be overwritten without being freed, which is why the caller
// passes a zero-filled record.
const char* LoadMidiFile(const char* path, MIDIFILE& song) {
    SONG_READER file(path);
    if (!file.IsOpen()) return "File cannot be loaded for reading.";

    uint8_t header[14] = {};
    if (!file.Read(header, sizeof header)) return "Error encountered when reading the MIDI file header.";
    // An RMID file wraps the song in 20 bytes of RIFF headers; 14 are read, 6 skipped.
    if (std::memcmp(header, "RIFF", 4) == 0) {
        file.Skip(6);
        std::memset(header, 0, sizeof header);
        if (!file.Read(header, sizeof header)) return "Error encountered when reading the MIDI file header.";
        if (std::memcmp(header, "RIFF", 4) == 0) file.Skip(6);
    }
    if (std::memcmp(header, "MThd", 4) != 0 || Load32(header + 4) != 6) {
        return "Error encountered when reading the MIDI header chunk.";
    }
    song.nFormat = static_cast<int16_t>(Load16(header + 8));
    song.nTracks = static_cast<int16_t>(Load16(header + 10));
    song.nDivision = static_cast<int16_t>(Load16(header + 12));
    // A set top bit marks SMPTE time, and it makes the signed value negative.
    if (song.nDivision < 0) return "The SMPTE time codes used in this file are not supported by this program.";
    // The standard's default until a tempo event comes: 500000 microseconds per quarter note, or
    // 120 quarter notes a minute.
    song.nTempo = 500000;
    if (song.nFormat < 0 || song.nFormat > 2 || (song.nFormat == 0 && song.nTracks != 1)) {
        return "Error due to inconsistent information in MIDI header chunk.";
    }
    if (song.nFormat == 2) return "The format of this MIDI file is not supported by this program.";

    const char* allocText = "Error encountered when allocating memory for this file.";
    const char* chunkText = "Error encountered when reading track chunk.";
    // Counts above 32767 turn negative in the int16_t, 0x8000 into -32768 for example, and are
    // refused before they reach calloc.
    if (song.nTracks < 0) {
        ReleaseTracks(song);
        return allocText;
    }
    // One spare record so that a song without tracks still has a table.
    song.lpTracks = static_cast<MIDITRACK*>(std::calloc(static_cast<size_t>(song.nTracks) + 1, sizeof(MIDITRACK)));
    if (!song.lpTracks) return allocText;

    // Records not reached yet are still zero from calloc, so ReleaseTracks can be called at any
    // point in this loop and skips their null lpData.
    for (int i = 0; i < song.nTracks; ++i) {
        MIDITRACK& track = song.lpTracks[i];
        uint8_t chunk[8];
        if (!file.Read(chunk, sizeof chunk) || std::memcmp(chunk, "MTrk", 4) != 0) {
            ReleaseTracks(song);
            return chunkText;
        }
        track.dwLength = Load32(chunk + 4);
        // A length beyond the end of the file cannot be read in full; refusing it
        // here keeps a damaged header from reserving gigabytes first.
        if (track.dwLength > file.Remaining()) {
            ReleaseTracks(song);
            return chunkText;
        }
        // An empty chunk still gets one byte, because calloc may return null for size 0 and that
        // would look like a lack of memory. ValidateTrack then refuses the track for its missing
        // delta time.
        track.lpData = static_cast<uint8_t*>(std::calloc(track.dwLength ? track.dwLength : 1, 1));
        if (!track.lpData) {
            ReleaseTracks(song);
            return allocText;
        }
        if (!file.Read(track.lpData, track.dwLength)) {
            ReleaseTracks(song);
            return chunkText;
        }
        if (const char* text = ValidateTrack(song, track, i)) {
            ReleaseTracks(song);
            std::snprintf(szFileText, sizeof szFileText, "Error encountered in file: %s", text);
            return szFileText;
        }
    }
    return nullptr;
}
