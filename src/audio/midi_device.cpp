/*
 * Picks a MIDI output device, opens it and closes it, on the calling thread or on a background
 * one. The background thread leaves its handle in hMidiOutOpened for a later caller or, when
 * bDeviceComing is set, puts it into objFile itself and starts a waiting song. The flags that
 * settle this change under mtxSong, so only one side takes the handle.
 */
#include <cstdint>
#include <cstring>

#include "audio/midi_messages.h"
#include "core/log_file.h"
#include "platform/system/clock.h"

void MIDIMESSAGES::User_Opendevice() {
    plat::HMIDIOUT hOpen = nullptr;
    bool bComing = false;
    {
        // The opening thread may be handing its device over.
        std::lock_guard lock(mtxSong);
        hOpen = objFile.hMidiOut;
        if (!hOpen && hOpeningThread.joinable() && !bOpeningDone) bDeviceComing = true;
        bComing = bDeviceComing;
    }
    WriteLog("MIDIMESSAGES::User_Opendevice objFile.hMidiOut %i", static_cast<int>(reinterpret_cast<intptr_t>(hOpen)));
    if (hOpen || bComing) return;
    plat::HMIDIOUT hMidiOut = nullptr;
    if (hOpeningThread.joinable()) {
        hMidiOut = TakeOpenedDevice();
    } else {
        ChooseOutputDevice();
        hMidiOut = OpenOutputDevice(nDeviceId);
    }
    {
        std::lock_guard lock(mtxSong);
        objFile.hMidiOut = hMidiOut;
    }
    if (!hMidiOut) nDeviceId = -2;
}

void MIDIMESSAGES::BeginOpeningDevice() {
    if (objFile.hMidiOut || hOpeningThread.joinable()) return;
    bOpeningDone = false;
    hOpeningThread = std::thread([this] {
        ChooseOutputDevice();
        plat::HMIDIOUT hMidiOut = OpenOutputDevice(nDeviceId);
        std::lock_guard lock(mtxSong);
        bOpeningDone = true;
        if (!bDeviceComing) {
            hMidiOutOpened = hMidiOut;
            return;
        }
        // Cleared before PlayMidiFile, which would otherwise only mark the song as waiting again.
        // The recursive lock lets that call run while this thread holds mtxSong.
        bDeviceComing = false;
        objFile.hMidiOut = hMidiOut;
        if (!hMidiOut) nDeviceId = -2;
        if (bSongWaits) {
            bSongWaits = false;
            PlayMidiFile(nullptr);
        }
    });
}

plat::HMIDIOUT MIDIMESSAGES::TakeOpenedDevice() {
    // Callers must not hold mtxSong: the opening thread takes it before ending, so this wait would
    // deadlock.
    hOpeningThread.join();
    plat::HMIDIOUT hMidiOut = hMidiOutOpened;
    hMidiOutOpened = nullptr;
    return hMidiOut;
}

void MIDIMESSAGES::EndOpening() {
    if (!hOpeningThread.joinable()) return;
    // A device already handed to objFile leaves hMidiOutOpened null; CloseDevice closes that one.
    if (plat::HMIDIOUT hMidiOut = TakeOpenedDevice()) plat::midiOutClose(hMidiOut);
    std::lock_guard lock(mtxSong);
    bSongWaits = false;
}

// Settles on the first usable device in index order, or else on the MIDI mapper.
void MIDIMESSAGES::ChooseOutputDevice() {
    unsigned nDevs = plat::midiOutGetNumDevs();
    for (unsigned i = 0; i < nDevs; ++i) {
        plat::MIDIOUTCAPS caps{};
        if (plat::midiOutGetDevCaps(static_cast<int>(i), &caps, sizeof caps) != plat::MMSYSERR_NOERROR) continue;
        // Cards named after the MPU-401 interface are passed over.
        if (std::strstr(caps.szPname, "401")) continue;
        nDeviceId = static_cast<int>(i);
        return;
    }
    nDeviceId = plat::MIDI_MAPPER;
}

plat::HMIDIOUT MIDIMESSAGES::OpenOutputDevice(int deviceId) {
    plat::HMIDIOUT handle = nullptr;
    if (plat::midiOutOpen(&handle, deviceId, 0, 0, plat::CALLBACK_NULL) != plat::MMSYSERR_NOERROR) return nullptr;
    plat::midiOutReset(handle);
    // Program change to program 0 on all 16 channels: 0xC3, for instance, addresses channel 3,
    // counted from 0. The pauses add up to about 160 ms.
    for (uint32_t channel = 0; channel < 16; ++channel) {
        plat::midiOutShortMsg(handle, 0xC0 | channel);
        plat::Sleep(10);
    }
    return handle;
}

void MIDIMESSAGES::CloseDevice() {
    // An opening still under way hands its device over first, to be closed here.
    EndOpening();
    std::lock_guard lock(mtxSong);
    if (!objFile.hMidiOut) {
        // With no device a song still plays to nobody; it stops with the
        // device all the same, rather than ticking on while the program is
        // inactive or has ended.
        StopPlayback(objFile);
        ReleaseTracks(objFile);
        return;
    }
    // Stopping resets the device, so the handle must still be open here.
    StopPlayback(objFile);
    plat::midiOutClose(objFile.hMidiOut);
    ReleaseTracks(objFile);
    objFile.hMidiOut = nullptr;
}
