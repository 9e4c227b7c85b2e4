// The program's entry point: a parent's settings and the language, the real
// display, then the program itself.

#include <memory>
#include <string_view>

#include "audio/midi_messages.h"
#include "core/settings.h"
#include "page/color_table.h"
#include "page/same_picture.h"
#include "platform/audio/audio_output.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/system/end_signals.h"
#include "platform/system/resources.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    int nExitCode = 0;
    // For the start script, which moves aside only the pages the child has
    // changed: a page that was only looked at has been saved all the same.
    if (argc == 4 && std::string_view(argv[1]) == "--same-picture") {
        InitColorTable();
        return SamePicture(argv[2], argv[3]) ? 0 : 1;
    }
    if (!LoadSettings(argc, argv, &nExitCode)) return nExitCode;
    // From here on a logout or a closed terminal lets the program save the
    // page and end; the display's event wait wakes for it.
    plat::CatchEndSignals();
    auto display = std::make_unique<plat::SdlBackend>(Settings.bWindowed != 0);
    // A gamepad stands for the keys where the child uses keys or switches.
    display->UseGamepads(Settings.nAccess == ACCESS_KEYS || Settings.nAccess == ACCESS_SWITCH);
    display->WakeOn(plat::EndSignalFd());
    // The music device (the synthesizer's SoundFont, the reset sequence) gets
    // ready while the window is made: only in a copy that makes one (the first
    // copy, where a display was found). The audio output it plays on opens
    // first, on this thread: SDL's subsystems are started from this thread
    // only.
    display->WhenDisplayFound([] {
        if (Settings.bMusic || Settings.bSounds) plat::OpenAudioOutput();
        if (Settings.bMusic) MidiMessages.BeginOpeningDevice();
    });
    plat::InstallBackend(std::move(display));
    nExitCode = WinMain(plat::GetProgramInstance(), nullptr, "", plat::SW_SHOW);
    plat::ShutdownWindows();
    if (plat::Backend* backend = plat::CurrentBackend()) backend->Close();
    plat::InstallBackend(nullptr);
    return nExitCode;
}
