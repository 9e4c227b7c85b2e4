#include "shell/page_keeper.h"

#include <cstring>
#include <vector>

#include "audio/midi_manager.h"
#include "core/app_globals.h"
#include "core/settings.h"
#include "page/canvas.h"
#include "page/page_catalogue.h"
#include "page/page_file.h"
#include "page/undo_steps.h"
#include "platform/system/end_signals.h"
#include "platform/window/window.h"
#include "shell/exit_status.h"
#include "shell/instance_guard.h"

namespace {

bool bPageInPlace = false;
bool bChanged = false;
int nChanging = 0;

// The canvas as it was when the fill or the wipe under way began.
PAGE_FILE_HEADER bmfhBefore;
plat::DibInfo bmiBefore;
std::vector<uint8_t> aPixelsBefore;

bool CanvasDiffersFromBefore() {
    return std::memcmp(&bmfhBefore, &bmfhPage, sizeof bmfhPage) != 0 ||
           std::memcmp(&bmiBefore, &bmiPage, sizeof bmiPage) != 0 ||
           (lpDib && std::memcmp(aPixelsBefore.data(), lpDib, aPixelsBefore.size()) != 0);
}

void StopIdleSave() {
    bChanged = false;
    plat::KillTimer(hWndMain, ID_IDLE_SAVE_TIMER);
}

// The page as a whole: the canvas, or, while a fill or a wipe is under way,
// the canvas as it was before it.
void SaveWholePage() {
    if (!bPageInPlace) return;
    if (nChanging > 0 && lpDib) {
        bmfhPage = bmfhBefore;
        bmiPage = bmiBefore;
        std::memcpy(lpDib, aPixelsBefore.data(), aPixelsBefore.size());
    }
    SavePage(PageFiles[iCurPage]);
}

}  // namespace

void PageInPlace() {
    bPageInPlace = true;
    StopIdleSave();
}

void PageMoveBegins() {
    bPageInPlace = false;
    StopIdleSave();
    ForgetUndoSteps();
}

void CanvasChangeBegins() {
    if (nChanging++ > 0) return;
    bmfhBefore = bmfhPage;
    bmiBefore = bmiPage;
    if (lpDib) aPixelsBefore.assign(lpDib.Get(), lpDib.Get() + PAGE_BYTES);
}

void CanvasChangeEnds() {
    if (--nChanging > 0) return;
    if (!bPageInPlace || !CanvasDiffersFromBefore()) return;
    if (Settings.bUndo) RememberUndoStep({bmfhBefore, bmiBefore, aPixelsBefore});
    bChanged = true;
    plat::SetTimer(hWndMain, ID_IDLE_SAVE_TIMER, IDLE_SAVE_MS);
}

void CanvasTakenBack() {
    if (!bPageInPlace) return;
    bChanged = true;
    plat::SetTimer(hWndMain, ID_IDLE_SAVE_TIMER, IDLE_SAVE_MS);
}

void NoteMainLoopMessage(const plat::Msg& msg) {
    const bool bInput = (msg.message >= plat::WM_KEYFIRST && msg.message <= plat::WM_KEYLAST) ||
                        msg.message == plat::WM_LBUTTONDOWN || msg.message == plat::WM_LBUTTONUP ||
                        msg.message == plat::WM_COMMAND;
    if (bChanged && bInput) plat::SetTimer(hWndMain, ID_IDLE_SAVE_TIMER, IDLE_SAVE_MS);
}

void OnIdleSaveTimer() {
    // In a dialog, a message box or the middle of an operation the timer
    // comes round again.
    if (plat::MessageLoopDepth() != 1 || nChanging > 0) return;
    if (bChanged) SavePage(PageFiles[iCurPage]);
    StopIdleSave();
}

void SavePageForClosing() {
    MidiManager.CloseMusic();
    SaveWholePage();
    StopIdleSave();
}

void EndSessionIfAsked() {
    if (!plat::EndSignalled()) return;
    // A fill or a wipe dispatches its waiting messages without a message
    // loop, so the request is seen once it has ended; only a modal loop inside
    // one (a closing screen the desktop asked for) sees it earlier.
    SaveWholePage();
    MidiManager.CloseMusic();
    InstanceGuard.hMutex.reset();
    plat::EndProcessNow(EXIT_NORMAL);
}

int OnDisplayLost() {
    SaveWholePage();
    MidiManager.CloseMusic();
    ReportExitStatus(EXIT_DISPLAY_LOST);
    return EXIT_DISPLAY_LOST;
}
