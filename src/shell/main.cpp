// The program's entry point: the real display, then the program itself.

#include <cstdio>
#include <memory>

#include "audio/midi_messages.h"
#include "platform/audio/audio_output.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/system/resources.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    plat::InstallBackend(std::make_unique<plat::SdlBackend>());
    // The music device (the synthesizer's SoundFont, the reset sequence) gets
    // ready while the window comes up, in the first copy only. The audio
    // output it plays on opens first, on this thread: SDL's subsystems are
    // started from this thread only.
    SetFirstInstanceHook([] {
        plat::OpenAudioOutput();
        MidiMessages.BeginOpeningDevice();
    });
    int nExitCode = WinMain(plat::GetProgramInstance(), nullptr, "", plat::SW_SHOW);
    plat::ShutdownWindows();
    if (plat::Backend* backend = plat::CurrentBackend()) backend->Close();
    plat::InstallBackend(nullptr);
    return nExitCode;
}
