// The program's entry point: a parent's settings and the language, the real
// display, then the program itself.

#include <cstdio>
#include <memory>
#include <string_view>

#include "audio/midi_messages.h"
#include "core/children.h"
#include "core/settings.h"
#include "page/color_table.h"
#include "page/same_picture.h"
#include "platform/audio/audio_output.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/system/end_signals.h"
#include "platform/system/resources.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"
#include "shell/picture_keeping.h"
#include "shell/startup.h"

namespace {

// First of all, before the libraries' own start-up code runs: a logout or a
// closed terminal, however early, ends the program with status 0 (after
// saving the page, once there is one); the display's event wait wakes for it.
// A display server that goes is then told by the program, not by SIGPIPE.
void CatchEndSignalsFirst(int, char**, char**) {
    plat::CatchEndSignals();
    plat::IgnoreBrokenPipes();
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const kCatchEndSignalsFirst)(int, char**,
                                                                                    char**) = CatchEndSignalsFirst;

}  // namespace

int main(int argc, char** argv) {
    int nExitCode = 0;
    // For the start script, which moves aside only the pages the child has
    // changed: a page that was only looked at has been saved all the same.
    if (argc == 4 && std::string_view(argv[1]) == "--same-picture") {
        InitColorTable();
        return SamePicture(argv[2], argv[3]) ? 0 : 1;
    }
    // For the start script, which keeps each child's pages where the program
    // does: the child's folder inside the folder of pages.
    if (argc == 3 && std::string_view(argv[1]) == "--child-folder") {
        if (!ChildNameFits(argv[2])) return 2;
        std::printf("%s\n", ChildFolderPath(argv[2]).c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Pictures of the coloured pages for a parent to keep, with no display.
    const char* szPictureFolder = nullptr;
    const bool bKeepPictures = AsksToKeepPictures(argc, argv, &szPictureFolder);
    if (!LoadSettings(argc, argv, &nExitCode)) return nExitCode;
    if (bKeepPictures) return KeepPictures(szPictureFolder);
    if (plat::EndSignalled()) return 0;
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
        plat::SetAudioLevel(plat::AudioSlot::Music, Settings.nMusicVolume);
        plat::SetAudioLevel(plat::AudioSlot::Effects, Settings.nSoundsVolume);
        if (Settings.PlaysMusic() || Settings.PlaysSounds()) plat::OpenAudioOutput();
        if (Settings.PlaysMusic()) MidiMessages.BeginOpeningDevice();
    });
    plat::InstallBackend(std::move(display));
    nExitCode = WinMain(plat::GetProgramInstance(), nullptr, "", plat::SW_SHOW);
    plat::ShutdownWindows();
    if (plat::Backend* backend = plat::CurrentBackend()) backend->Close();
    plat::InstallBackend(nullptr);
    return nExitCode;
}
