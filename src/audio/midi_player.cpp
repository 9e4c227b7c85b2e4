/*
 * Plays the loaded song from a periodic timer. Each tick lowers the countdown of the tracks still
 * running by the MIDI ticks that one period is worth, and runs the events that have come due. Once
 * no track is left running, the song is loaded again and restarts. Reads past a track's data set
 * bEnded instead of failing, so callers check that flag before using a value.
 */
#include "audio/midi_messages.h"

#include "audio/midi_loader.h"
#include "platform/audio/multimedia_timer.h"
#include "platform/system/clock.h"

MIDIMESSAGES MidiMessages;

namespace {

const uint8_t* TrackEnd(const MIDITRACK& track) { return track.lpData + track.dwLength; }

// Moves the cursor count bytes on; a skip past the data ends the track.
void SkipTrackBytes(MIDITRACK& track, uint32_t count) {
    // Compared with the bytes left, so the cursor never passes the end: with 10 left, a skip of 12
    // stops at the end and ends the track, while a skip of 10 does not end it yet.
    if (count > static_cast<uint32_t>(TrackEnd(track) - track.lpCursor)) {
        track.lpCursor = const_cast<uint8_t*>(TrackEnd(track));
        track.bEnded = 1;
        return;
    }
    track.lpCursor += count;
}

}  // namespace

MIDIMESSAGES::~MIDIMESSAGES() {
    // Also closes a device opened at start-up that was never taken (start-up gave up).
    CloseDevice();
    std::lock_guard lock(mtxSong);
    StopPlayback(objFile);
    ReleaseTracks(objFile);
}

// The 0 returned at the end looks like a real zero byte; only bEnded tells them apart.
int MIDIMESSAGES::ReadTrackByte(MIDITRACK& track) {
    if (track.lpCursor >= TrackEnd(track)) {
        track.bEnded = 1;
        return 0;
    }
    return *track.lpCursor++;
}

uint32_t MIDIMESSAGES::ReadTrackVarLen(MIDITRACK& track) {
    uint32_t value = 0;
    int b;
    do {
        if (track.lpCursor >= TrackEnd(track)) {
            track.bEnded = 1;
            return 0;
        }
        b = *track.lpCursor++;
        // Seven bits a byte, highest first: 0x81 0x48 gives 1 * 128 + 72 = 200.
        value = (value << 7) | (b & 0x7F);
    } while (b & 0x80);
    return value;
}

int32_t MIDIMESSAGES::ReadTempo(MIDITRACK& track) {
    if (TrackEnd(track) - track.lpCursor < 3) {
        SkipTrackBytes(track, 3);
        return 0;
    }
    // Big-endian: 07 A1 20 gives 500000.
    int32_t tempo = track.lpCursor[0] << 16 | track.lpCursor[1] << 8 | track.lpCursor[2];
    track.lpCursor += 3;
    return tempo;
}

int MIDIMESSAGES::ExecuteEvent(MIDIFILE& song, MIDITRACK& track) {
    int b = ReadTrackByte(track);
    if (track.bEnded) return track.bEnded;
    if (b == 0xFF) {
        int type = ReadTrackByte(track);
        uint32_t length = ReadTrackVarLen(track);
        if (track.bEnded) return track.bEnded;
        if (type == 0x2F) {
            track.bEnded = 1;
        } else if (type == 0x51) {
            int32_t tempo = ReadTempo(track);
            // The 0 from a cut-short read must not get in, since Tick divides by nTempo.
            if (!track.bEnded) song.nTempo = tempo;
        } else {
            SkipTrackBytes(track, length);
        }
    } else if (b >= 0xF0) {
        // Statuses 0xF0 to 0xFE are skipped by their length, and nothing is sent.
        uint32_t length = ReadTrackVarLen(track);
        if (!track.bEnded) SkipTrackBytes(track, length);
    } else {
        int data1;
        if (b >= 0x80) {
            track.bRunningStatus = static_cast<uint8_t>(b);
            data1 = ReadTrackByte(track);
        } else {
            // Running status: this byte is already the first data byte. After 90 3C 40, the bytes
            // 3E 40 are another 0x90 message.
            data1 = b;
        }
        int nibble = track.bRunningStatus >> 4;
        int data2 = (nibble == 0xC || nibble == 0xD) ? 0 : ReadTrackByte(track);
        // A message cut short by the end of the data is not sent.
        if (!track.bEnded) {
            // Status goes in the low byte: 90 3C 40 is sent as 0x403C90.
            plat::midiOutShortMsg(song.hMidiOut, static_cast<uint32_t>(track.bRunningStatus | data1 << 8 | data2 << 16));
        }
    }
    return track.bEnded;
}

void MIDIMESSAGES::RewindSong(MIDIFILE& song) {
    // The MIDI default of 120 quarter notes a minute, until a tempo event changes it.
    song.nTempo = 500000;
    for (int i = 0; i < song.nTracks; ++i) {
        MIDITRACK& track = song.lpTracks[i];
        track.lpCursor = track.lpData;
        track.bDeltaPending = 0;
        track.bEnded = 0;
        track.fCountdown = 0;
    }
}

void MIDIMESSAGES::StopPlayback(MIDIFILE& song) {
    std::lock_guard lock(mtxSong);
    if (song.bTimerRunning != 1) return;
    plat::timeKillEvent(song.uTimerId);
    plat::timeEndPeriod(song.uPeriod);
    plat::midiOutReset(song.hMidiOut);
    plat::Sleep(10);
    song.bTimerRunning = 0;
}

void MIDIMESSAGES::PlayMidiFile(const char* path) {
    std::lock_guard lock(mtxSong);
    MIDIFILE fresh{};
    fresh.hMidiOut = objFile.hMidiOut;
    if (bDeviceComing) {
        // Started by the opening thread once its device is open.
        if (path) lpszSongPath = path;
        bSongWaits = true;
        return;
    }
    const char* source = path ? path : lpszSongPath;
    if (!source) return;
    // Loaded into fresh first, so a failed load leaves the current song and its path as they were.
    if (LoadMidiFile(source, fresh) != nullptr) return;
    // Only the pointer is kept, so the caller's string must outlive later restarts.
    if (path) lpszSongPath = path;
    StopPlayback(objFile);
    ReleaseTracks(objFile);
    objFile = fresh;

    plat::TIMECAPS caps{};
    plat::timeGetDevCaps(&caps, sizeof caps);
    objFile.uPeriod = caps.wPeriodMin;
    RewindSong(objFile);
    plat::timeBeginPeriod(objFile.uPeriod);
    objFile.bTimerRunning = 1;
    // mtxSong is still held, so a tick that fires before uTimerId is stored fails to get the lock
    // and returns.
    objFile.uTimerId = plat::timeSetEvent(objFile.uPeriod, 0, MidiTimerProc, reinterpret_cast<uintptr_t>(this), plat::TIME_PERIODIC);
}

void MIDIMESSAGES::MidiTimerProc(unsigned uTimerId, unsigned, uintptr_t dwUser, uintptr_t, uintptr_t) {
    reinterpret_cast<MIDIMESSAGES*>(dwUser)->Tick(uTimerId);
}

void MIDIMESSAGES::Tick(unsigned uTimerId) {
    std::unique_lock lock(mtxSong, std::try_to_lock);
    if (!lock.owns_lock()) return;
    // A tick that was already due when its timer was killed finds another song.
    if (objFile.bTimerRunning != 1 || objFile.uTimerId != uTimerId) return;

    MIDIFILE& song = objFile;
    int active = 0;
    for (int i = 0; i < song.nTracks; ++i) {
        MIDITRACK& track = song.lpTracks[i];
        if (track.bEnded) continue;
        ++active;
        if (!track.bDeltaPending) {
            track.fCountdown = ReadTrackVarLen(track);
            track.bDeltaPending = 1;
        } else {
            // Worked out afresh for every track, so a tempo event counts for the
            // tracks after it in the same tick.
            double step = 1000.0 * song.uPeriod * song.nDivision / song.nTempo;
            track.fCountdown -= step;
        }
        // Events with a zero delta all run in this tick. Adding the next delta keeps the
        // overshoot, so timing does not drift: -0.4 plus 96 leaves 95.6. A delta cut short by the
        // end of the data reads as 0, so the loop goes round again and ExecuteEvent reports the
        // end.
        while (!(track.fCountdown > 0)) {
            if (ExecuteEvent(song, track)) {
                --active;
                break;
            }
            track.fCountdown += ReadTrackVarLen(track);
        }
    }
    if (active == 0) {
        // Killed before the reload, because PlayMidiFile returns without stopping the timer when
        // the file cannot be loaded.
        plat::timeKillEvent(uTimerId);
        PlayMidiFile(nullptr);
    }
}
