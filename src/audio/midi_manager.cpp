/*
 * Turns the first song name into a full path under the working directory, opens the MIDI device
 * and starts the song. Deactivation closes the device; reactivation repeats the whole sequence.
 */
#include "audio/midi_manager.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "audio/midi_messages.h"
#include "core/log_file.h"

MIDI_MANAGER MidiManager;

void MIDI_MANAGER::InitializeFileNames(const char* const* names) {
    WriteLog("MIDI_MANAGER::InitializeFileNames");
    lpSongNames = names;
    char szDirectory[260];
    SONGFILE& song = aSongs[nCurrentSong];
    {
        // The timer thread reads this path when it restarts the song.
        std::lock_guard lock(MidiMessages.mtxSong);
        song.lpszName = names[0];
        int nLength = -1;
        if (getcwd(szDirectory, sizeof szDirectory)) {
            nLength = std::snprintf(song.szFullPath, sizeof song.szFullPath, "%s/%s", szDirectory, song.lpszName);
        }
        // A path that does not fit is not opened cut short: the music stays off.
        if (nLength < 0 || nLength >= static_cast<int>(sizeof song.szFullPath)) song.szFullPath[0] = '\0';
    }
    MidiMessages.User_Opendevice();
    PlayCurrentSong();
}

void MIDI_MANAGER::PlayCurrentSong() {
    if (!bActive) return;
    if (aSongs[nCurrentSong].szFullPath[0] == '\0') return;
    // The player keeps this pointer for restarting the song, so the path buffer must outlive
    // playback.
    MidiMessages.PlayMidiFile(aSongs[nCurrentSong].szFullPath);
}

void MIDI_MANAGER::ActivateApp(int active) {
    // Set before anything else, because PlayCurrentSong, reached through InitializeFileNames, does
    // nothing while it is 0.
    bActive = active;
    WriteLog("MIDI_MANAGER::ActivateApp %i", active);
    if (!active) {
        CloseMusic();
    } else if (bInitialized == 1 && lpSongNames) {
        InitializeFileNames(lpSongNames);
    }
}

void MIDI_MANAGER::CloseMusic() { MidiMessages.CloseDevice(); }
