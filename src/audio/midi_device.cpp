/*
 * Opens the MIDI output device, either directly or on a helper thread begun earlier, and closes it
 * together with the song. User_Opendevice is where both ways of opening meet and the handle
 * reaches objFile.
 */
#include <cstdint>
#include <cstring>

#include "audio/midi_messages.h"
#include "core/log_file.h"
#include "platform/system/clock.h"

void MIDIMESSAGES::User_Opendevice() {
    WriteLog("MIDIMESSAGES::User_Opendevice objFile.hMidiOut %i",
             static_cast<int>(reinterpret_cast<intptr_t>(objFile.hMidiOut)));
    if (objFile.hMidiOut) return;
    plat::HMIDIOUT hMidiOut = nullptr;
    // joinable() means that an opening was begun and not yet taken; opening again here would leave
    // that handle unused.
    if (hOpeningThread.joinable()) {
        hMidiOut = TakeOpenedDevice();
    } else {
        ChooseOutputDevice();
        hMidiOut = OpenOutputDevice(nDeviceId);
    }
    {
        // Opening sleeps for at least 160 ms, so the lock is taken just to store the handle.
        std::lock_guard lock(mtxSong);
        objFile.hMidiOut = hMidiOut;
    }
    if (!hMidiOut) nDeviceId = -2;
}

void MIDIMESSAGES::BeginOpeningDevice() {
    if (objFile.hMidiOut || hOpeningThread.joinable()) return;
    hOpeningThread = std::thread([this] {
        ChooseOutputDevice();
        hMidiOutOpened = OpenOutputDevice(nDeviceId);
    });
}

plat::HMIDIOUT MIDIMESSAGES::TakeOpenedDevice() {
    // The join comes first: the thread writes nDeviceId and hMidiOutOpened without a lock.
    hOpeningThread.join();
    plat::HMIDIOUT hMidiOut = hMidiOutOpened;
    hMidiOutOpened = nullptr;
    return hMidiOut;
}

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
    for (uint32_t channel = 0; channel < 16; ++channel) {
        // The data byte is 0, so each channel is set to program 0; channel 9, for example, gets
        // 0xC9.
        plat::midiOutShortMsg(handle, 0xC0 | channel);
        plat::Sleep(10);
    }
    return handle;
}

void MIDIMESSAGES::CloseDevice() {
    std::lock_guard lock(mtxSong);
    if (!objFile.hMidiOut) {
        // With no device a song still plays to nobody; it stops with the
        // device all the same, rather than ticking on while the program is
        // inactive or has ended.
        StopPlayback(objFile);
        ReleaseTracks(objFile);
        return;
    }
    // StopPlayback resets the device through its handle and ends the timer, so it must come before
    // the close and the release of the tracks.
    StopPlayback(objFile);
    plat::midiOutClose(objFile.hMidiOut);
    ReleaseTracks(objFile);
    objFile.hMidiOut = nullptr;
}
