#pragma once
// The music manager ties the background music to the life of the program: the
// song plays while the program is the active application, and the MIDI device
// is held only then.
//
// Start-up, once the window is shown:
//     MidiManager.InitializeFileNames(songNames);
//     MidiManager.bInitialized = 1;
//     WriteLog("MidiManager.InitializedMIDI();");
// WM_ACTIVATEAPP: WriteLog("WM_ACTIVATEAPP HWnd %i", ...); MidiManager.ActivateApp(wParam);
// Quit: MidiManager.CloseMusic() before the page is saved.

#include <cstdint>

class SONGFILE {
public:
    SONGFILE() = default;
    virtual ~SONGFILE() = default;

    char szFullPath[260] = {};
    const char* lpszName = nullptr;  // in the song-name table, not owned
};

class MIDI_MANAGER {
public:
    // names: the song-name table, ending with a null entry.
    void InitializeFileNames(const char* const* names);
    void PlayCurrentSong();
    void ActivateApp(int active);
    void CloseMusic();

    int32_t nCurrentSong = 0;
    SONGFILE aSongs[1];
    int32_t bActive = 0;
    int32_t bInitialized = 0;

private:
    const char* const* lpSongNames = nullptr;
};

extern MIDI_MANAGER MidiManager;
