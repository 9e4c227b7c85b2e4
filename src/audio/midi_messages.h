#pragma once
// The MIDI player: walks the loaded song's tracks from a periodic multimedia
// timer and sends every event that has come due to the output device; at the
// end of the song it reloads the file and starts over. It also chooses, opens
// and closes the output device.
//
// The tick runs on the timer thread, everything else on the main thread. Both
// take mtxSong before they touch the song. The tick only tries the lock: when
// the main thread holds it, the main thread is stopping or replacing the song and
// may be waiting for this very tick to return, so the tick gives way. The lock
// is recursive so that the end-of-song restart, which runs inside the tick,
// takes it again on the same thread.

#include <cstdint>
#include <mutex>
#include <thread>

#include "audio/midi_file.h"

class MIDIMESSAGES {
public:
    MIDIMESSAGES() = default;
    ~MIDIMESSAGES();
    MIDIMESSAGES(const MIDIMESSAGES&) = delete;
    MIDIMESSAGES& operator=(const MIDIMESSAGES&) = delete;

    // Starts the song in path from its beginning; null starts lpszSongPath again.
    void PlayMidiFile(const char* path);
    void StopPlayback(MIDIFILE& song);
    void RewindSong(MIDIFILE& song);
    static void MidiTimerProc(unsigned uTimerId, unsigned uMsg, uintptr_t dwUser, uintptr_t dw1, uintptr_t dw2);
    // Returns the track's bEnded flag after the event.
    int ExecuteEvent(MIDIFILE& song, MIDITRACK& track);
    // Readers at the track's cursor. A read that would leave the track's data
    // ends the track instead (a file can differ from what validation assumed).
    static int ReadTrackByte(MIDITRACK& track);
    static uint32_t ReadTrackVarLen(MIDITRACK& track);
    static int32_t ReadTempo(MIDITRACK& track);

    void User_Opendevice();
    // Chooses and opens the output device, with its reset sequence, on a thread
    // of its own, so that start-up does not wait for it. The next
    // User_Opendevice takes the device it opened; one that comes while the
    // opening goes on leaves it to the thread to hand the device over when it is
    // open, and a song asked for meanwhile starts then, so that the first frame
    // is not held up by the SoundFont and the reset sequence.
    void BeginOpeningDevice();
    void ChooseOutputDevice();
    plat::HMIDIOUT OpenOutputDevice(int deviceId);
    void CloseDevice();

    MIDIFILE objFile{};
    int nDeviceId = 0;
    const char* lpszSongPath = nullptr;
    std::recursive_mutex mtxSong;

private:
    void Tick(unsigned uTimerId);
    // Waits for an opening begun by BeginOpeningDevice (which also chose
    // nDeviceId); returns what it opened.
    plat::HMIDIOUT TakeOpenedDevice();

    // Waits for an opening still under way and closes a device it opened that
    // nobody took.
    void EndOpening();

    std::thread hOpeningThread;
    plat::HMIDIOUT hMidiOutOpened = nullptr;
    // Under mtxSong: the opening has ended; the thread is to hand its device
    // over itself; a song waits for that device.
    bool bOpeningDone = false;
    bool bDeviceComing = false;
    bool bSongWaits = false;
};

extern MIDIMESSAGES MidiMessages;
