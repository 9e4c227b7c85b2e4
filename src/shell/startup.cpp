#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>

#include "access/access.h"
#include "audio/midi_manager.h"
#include "audio/sound_effects.h"
#include "core/app_globals.h"
#include "core/gmem.h"
#include "core/log_file.h"
#include "core/settings.h"
#include "core/state_folder.h"
#include "core/string_table.h"
#include "dialogs/dialog_runner.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "platform/drawing/load_bitmap.h"
#include "platform/drawing/picture_source.h"
#include "platform/system/replace_file.h"
#include "platform/window/backend.h"
#include "screen/buttons.h"
#include "screen/intro_screen.h"
#include "shell/drawn_pictures.h"
#include "shell/exit_status.h"
#include "shell/instance_guard.h"
#include "shell/main_window.h"
#include "shell/page_keeper.h"

const char* const aszSongNames[2] = {"tintorel5.mid", nullptr};

namespace {

constexpr const char* kClassName = "TINTORELWIN5";
constexpr uintptr_t kTimerId = 1;
constexpr uint32_t kTimerPeriod = 50;

// At every message boundary of every message loop, before it waits.
void ServiceWhileWaiting() {
    InstanceGuard.ServiceRequests();
    EndSessionIfAsked();
}

// While the program runs, its pictures at any scale but 1 are drawn for the
// screen's own pixels.
class PicturesAtScale {
public:
    PicturesAtScale() { plat::SetPictureSource(&DrawnPictures); }
    ~PicturesAtScale() { plat::SetPictureSource(nullptr); }
    PicturesAtScale(const PicturesAtScale&) = delete;
    PicturesAtScale& operator=(const PicturesAtScale&) = delete;
};

}  // namespace

int WinMain(plat::Instance* hInstance, plat::Instance*, const char*, int nCmdShow) {
    char szMutexName[64];
    std::snprintf(szMutexName, sizeof szMutexName, "%s%s%s", kClassName, "S", kInstanceGuid);
    if (!InstanceGuard.CheckFirstInstance(szMutexName)) return 0;
    plat::SetInPlaceCopyFolder(StateFolderPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
    plat::SetIdleHook(ServiceWhileWaiting);
    plat::SetDisplayLostHandler(OnDisplayLost);
    plat::SetDisplayLostNotice(ExitStatusLine(EXIT_DISPLAY_LOST), EXIT_DISPLAY_LOST);
    const PicturesAtScale pictures;

    RegisterMainClass(hInstance);
    if (!InitInstance(hInstance, nCmdShow)) return ExitStatus();
    // Without its highlight the program still works with the pointer.
    StartAccess();

    // Without music no MIDI device is ever opened, not even when the program
    // is switched back to.
    if (Settings.PlaysMusic()) {
        MidiManager.InitializeFileNames(aszSongNames);
        MidiManager.bInitialized = 1;
        WriteLog("MidiManager.InitializedMIDI();");
    }

    plat::Msg msg;
    while (plat::GetMessage(&msg, nullptr, 0, 0)) {
        NoteMainLoopMessage(msg);
        plat::TranslateMessage(&msg);
        plat::DispatchMessage(&msg);
    }
    // However the program ended, the music stops while the sound system it
    // plays on still exists.
    MidiManager.CloseMusic();
    return ExitStatus() != EXIT_NORMAL ? ExitStatus() : static_cast<int>(msg.wParam);
}

void RegisterMainClass(plat::Instance* hInstance) {
    plat::WindowClass wc;
    wc.style = plat::CS_BYTEALIGNCLIENT;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = hInstance;
    wc.hIcon = plat::LoadIcon(hInstance, "TintorelIcon");
    wc.lpszClassName = kClassName;
    plat::RegisterClass(wc);
}

int InitInstance(plat::Instance* hInstance, int nCmdShow) {
    hInst = hInstance;
    plat::Window* hWnd = plat::CreateWindowEx(0, kClassName, "Tintorel 5", plat::WS_POPUP, 0, 0, plat::kScreenWidth,
                                              plat::kScreenHeight, nullptr, 0, hInstance, nullptr);
    if (!hWnd) {
        const plat::Backend* backend = plat::CurrentBackend();
        ReportExitStatus(backend && !backend->FoundDisplay() ? EXIT_NO_DISPLAY : EXIT_NO_WINDOW);
        return 0;
    }
    hWndShared = hWnd;
    hWndMain = hWnd;

    // In a window the display is not taken over.
    if (!Settings.bWindowed) SwitchDisplayMode();

    SetGmemRetryHandler(OutOfMemoryRetry);
    if (!AllocPageBlocks()) {
        ReportExitStatus(EXIT_NO_MEMORY);
        return 0;
    }

    InitDialogTables();

    hbmTopBottomBorder.Reset(plat::LoadBitmap(hInst, "TopBottomBorder"));
    hbmLeftRightBorder.Reset(plat::LoadBitmap(hInst, "LeftRightBorder"));
    hbmDotPattern.Reset(plat::LoadBitmap(hInst, "DotPattern"));
    hbmDotPatternShadow.Reset(plat::LoadBitmap(hInst, "DotPatternShadow"));
    hbmTitles.Reset(plat::LoadBitmap(hInst, "Titles"));
    if (HasUndoButton()) {
        hbmShortPlate.Reset(plat::LoadBitmap(hInst, "ShortPlate"));
        hbmShortTitles.Reset(plat::LoadBitmap(hInst, "ShortTitles"));
    }

    // Without sounds no wave is loaded, so each one plays as silence and the
    // audio output is not opened for them.
    if (Settings.PlaysSounds()) LoadWaves(hInst);

    if (!plat::SetTimer(hWnd, kTimerId, kTimerPeriod)) {
        plat::MessageBox(hWnd, LoadText(IDS_NO_TIMER, 0), LoadText(IDS_STARTUP_CAPTION, 1),
                         plat::MB_ICONWARNING | plat::MB_OK);
        ReportExitStatus(EXIT_NO_TIMER);
        CleanUp(hWndMain);
        return 0;
    }

    // The intro's panel and the colouring screen's frame at the screen's
    // scale are drawn while the window comes up.
    if (const plat::Backend* backend = plat::CurrentBackend()) {
        DrawnPictures.Prepare("IntroBackGrd", backend->FrameScale(), {kIntroPanelX, kIntroPanelY});
        DrawnPictures.Prepare("TopBottomBorder", backend->FrameScale(), {0, 0});
    }
    plat::ShowWindow(hWnd, nCmdShow);
    return 1;
}

int OnCreate() {
    InitColorTable();
    hcurArrow = plat::LoadCursor(nullptr, plat::IDC_ARROW);
    hcurEdit.Reset(plat::LoadCursor(hInst, "EditCursor"));
    hcurWait = plat::LoadCursor(nullptr, plat::IDC_WAIT);
    hcurCurrent = hcurArrow;
    hbrNull = plat::GetStockBrush(plat::NULL_BRUSH);
    return 0;
}
