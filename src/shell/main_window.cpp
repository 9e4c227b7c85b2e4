#include "shell/main_window.h"

#include "access/access.h"
#include "audio/midi_manager.h"
#include "audio/sound_effects.h"
#include "core/app_globals.h"
#include "core/input.h"
#include "core/log_file.h"
#include "core/screen_state.h"
#include "core/settings.h"
#include "core/string_table.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_runner.h"
#include "page/canvas.h"
#include "page/clear_wipe.h"
#include "page/flood_fill.h"
#include "page/page_catalogue.h"
#include "page/page_file.h"
#include "page/undo_steps.h"
#include "platform/window/backend.h"
#include "print/print_job.h"
#include "screen/buttons.h"
#include "screen/frame.h"
#include "screen/intro_screen.h"
#include "screen/page_title.h"
#include "screen/offscreen_buffer.h"
#include "shell/child_choice.h"
#include "shell/exit_status.h"
#include "shell/page_keeper.h"
#include "shell/startup.h"

using namespace plat;

namespace {

constexpr uint32_t kPressMs = 125;

Window* CommandButton(int nId) {
    if (nId == ID_OK) return aOkButton.hWnd;
    // The table is indexed by distance from ID_QUIT, so its order must follow the ids from ID_QUIT
    // to ID_DOWN.
    if (nId >= ID_QUIT && nId <= ID_DOWN) return aCommandButtons[nId - ID_QUIT].hWnd;
    return nullptr;
}

// Shows the button pushed for a moment, then sends its command the way a
// click would.
void PressButton(Window* hWnd, int nId, bool bPauseAfter) {
    Window* hButton = CommandButton(nId);
    SendMessage(hButton, BM_SETSTATE, 1, 0);
    Delay(kPressMs);
    SendMessage(hButton, BM_SETSTATE, 0, 0);
    if (bPauseAfter) Delay(kPressMs);
    // Posted, not sent: the command runs from the message loop after the key's handler has
    // returned, and bBusy is looked at again when it arrives.
    PostMessage(hWnd, WM_COMMAND, static_cast<WParam>(nId), 0);
}

// Backspace, Ctrl+Z or the undo button, with undo on: the last fill or Clear
// of the page in front is taken back at once, with a button's click. With
// nothing left to take back nothing happens, as with Print turned off.
void TakeBack(Window* hWnd) {
    if (!Settings.bUndo || nScreenState != SCREEN_COLORING || bBusy) return;
    if (!TakeBackUndoStep()) return;
    PlayWave(WAVE_CLICK);
    DrawPageOnWindow(hWnd);
    CanvasTakenBack();
}

void OnChar(Window* hWnd, WParam wParam, LParam lParam) {
    if ((wParam == 'z' || wParam == 'Z') && (lParam & KEY_CONTROL_HELD)) {
        TakeBack(hWnd);
        return;
    }
    if (nScreenState == SCREEN_COLORING) {
        switch (wParam) {
            case 'C':
            case 'c': PressButton(hWnd, ID_CLEAR, false); break;
            case 'I':
            case 'i': PressButton(hWnd, ID_INFO, false); break;
            case 'P':
            case 'p': PressButton(hWnd, ID_PRINT, false); break;
            case 'Q':
            case 'q': PressButton(hWnd, ID_QUIT, true); break;
            default: break;
        }
    }
    SetFocus(hWnd);
}

void OnKeyDown(Window* hWnd, WParam wParam) {
    if (nScreenState == SCREEN_PICKER) {
        PickerKey(hWnd, static_cast<unsigned>(wParam));
        return;
    }
    switch (wParam) {
        case VK_RETURN:
        case VK_SPACE:
            if (nScreenState != SCREEN_COLORING) PressButton(hWnd, ID_OK, false);
            break;
        case VK_PRIOR:
        case VK_UP:
            if (nScreenState == SCREEN_COLORING) PressButton(hWnd, ID_UP, false);
            break;
        case VK_NEXT:
        case VK_DOWN:
            if (nScreenState == SCREEN_COLORING) PressButton(hWnd, ID_DOWN, false);
            break;
        case VK_BACK:
            TakeBack(hWnd);
            break;
        default:
            break;
    }
}

void OnMouseMove(LParam lParam) {
    if (nScreenState != SCREEN_COLORING) return;
    ptMouse = {LoWord(static_cast<uintptr_t>(lParam)), HiWord(static_cast<uintptr_t>(lParam))};
    bool bInPicture = ptMouse.x >= CANVAS_LEFT && ptMouse.x < CANVAS_LEFT + PAGE_WIDTH && ptMouse.y >= CANVAS_TOP &&
                      ptMouse.y < CANVAS_TOP + PAGE_HEIGHT;
    hcurCurrent = bInPicture ? hcurEdit : hcurArrow;
    SetCursor(hcurCurrent);
}

// No page of the ring can be loaded: the program says so and ends.
int EndWithNoPage() {
    MessageBox(hWndMain, LoadText(IDS_ALL_PAGES_BAD, 0), LoadText(IDS_PROGRAM_NAME, 1), MB_OK);
    // CleanUp posts a quit message with 0, so the status has to be reported here for WinMain to
    // return it. The 0 returned below also tells OnPaint, through LoadFirstPage, that no page was
    // loaded.
    ReportExitStatus(EXIT_NO_PAGES);
    CleanUp(hWndMain);
    return 0;
}

// A fill or a wipe: what it changes is kept on disk once the program rests.
template <typename Operation>
LResult ChangeCanvas(Operation operation) {
    CanvasChangeBegins();
    // The copy of the canvas taken just before is what gets saved if the display is lost while the
    // operation runs, and what CanvasChangeEnds compares with to see whether anything changed.
    LResult nResult = operation();
    CanvasChangeEnds();
    return nResult;
}

LResult OnCommand(Window* hWnd, WParam wParam, LParam lParam) {
    int nId = LoWord(wParam);
    if (nId >= ID_BANK_FIRST && nId <= ID_BANK_LAST) {
        SelectBank(nId);
        return 0;
    }
    if (nId >= ID_COLOR_FIRST && nId <= ID_COLOR_LAST) {
        SelectColor(nId);
        return 0;
    }
    switch (nId) {
        case ID_QUIT:
            if (PickerAfterQuit()) {
                // The next child comes to the screen, the music playing on.
                SavePage(PageFiles[iCurPage]);
                PageMoveBegins();
                DestroyControls();
                LeaveChildFolder();
                ShowPicker(hWnd);
                return 0;
            }
            // The closing screen's WM_CLOSE saves the page and closes the music.
            PostMessage(hWnd, WM_CLOSE, 0, 0);
            return 0;
        case ID_PRINT:
            if (Settings.bPrint) PrintPage(hInst, hWnd);
            SetFocus(hWnd);
            return 1;
        case ID_CLEAR:
            return ChangeCanvas([&] { return OnClear(hWnd); });
        case ID_INFO:
            RunDialog(hWnd, DLG_INFO, InfoDlgProc, 0);
            SetFocus(hWnd);
            return 1;
        case ID_UP:
        case ID_DOWN: {
            PageMoveBegins();
            int nResult = nId == ID_UP ? PrevPage(hWnd) : NextPage(hWnd);
            if (nResult == PAGE_NONE_LOADS) return EndWithNoPage();
            PageInPlace();
            AccessPageChanged();
            return nResult;
        }
        case ID_UNDO:
            TakeBack(hWnd);
            SetFocus(hWnd);
            return 0;
        case ID_OK:
            return OnIntroOk(hWnd);
        default:
            return DefWindowProc(hWnd, WM_COMMAND, wParam, lParam);
    }
}

// Loads the first page of the catalogue that can be read; 0 when none can.
int LoadFirstPage() {
    while (!LoadPage(PageFiles[iCurPage])) {
        // The program may have ended while a message about a page was open.
        if (!lpDib || !IsWindow(hWndMain)) return 0;
        // The last page has failed too, so iCurPage stays within the catalogue: with 3 pages,
        // starting at 0, the tries are 0, 1, 2 and then the end.
        if (iCurPage == PAGE_COUNT - 1) return EndWithNoPage();
        ++iCurPage;
    }
    return 1;
}

void OnPaint(Window* hWnd) {
    PaintStruct ps;
    Dc* hdc = BeginPaint(hWnd, &ps);
    if (nScreenState == SCREEN_COLORING) {
        DestroyOkButton();
        bool bWasEnabled = IsWindowEnabled(hWndMain);
        EnableWindow(hWndMain, false);
        {
            OFFSCREEN_BUFFER buffer(hdc, kScreenWidth, kScreenHeight);
            DrawBorders(buffer.hdc);
            DrawPage(buffer.hdc);
            DrawPageTitle(buffer.hdc, iCurPage);
            buffer.Blit(hdc, 0, 0);
        }
        // A paint inside a message box's or a dialog's loop (or a fill's) leaves
        // the window disabled and the focus where that window holds them.
        if (bWasEnabled || MessageLoopDepth() == 1) {
            EnableWindow(hWndMain, true);
            FlushInput();
            SetFocus(hWnd);
        }
    }
    if (nScreenState == SCREEN_START) {
        if (PickerAtStart()) {
            nScreenState = SCREEN_PICKER;
        } else {
            // A child named to start with: straight into their pages; where
            // their folder cannot be made, the folder of pages serves.
            if (!Settings.szChild.empty()) UseChildFolder(Settings.szChild);
            nScreenState = SCREEN_INTRO;
            PostMessage(hWnd, UM_CREATE_OK_BUTTON, 0, 0);
        }
    }
    if (nScreenState == SCREEN_PICKER) {
        DrawPicker(hdc);
    } else if (nScreenState != SCREEN_COLORING) {
        DrawIntroScreen(hdc);
    }
    EndPaint(hWnd, &ps);

    if (nScreenState == SCREEN_LEAVING_INTRO) {
        nScreenState = SCREEN_COLORING;
        // The page is loaded before the controls are asked for: creating them
        // repaints the colouring screen, and that paint, coming inside the loop
        // of a message about a missing page, would enable the window behind
        // the message and take its keyboard away.
        if (!LoadFirstPage()) return;
        PageInPlace();
        AccessPageChanged();
        PostMessage(hWnd, UM_CREATE_CONTROLS, 0, 0);
        if (iCurPage != 0) InvalidateRect(hWndMain, nullptr, false);
        hcurCurrent = hcurEdit;
        SetCursor(hcurCurrent);
    }
}

}  // namespace

int OnIntroOk(Window* hWnd) {
    LoadPrintMode();
    // No input is wanted between the intro and the first colouring paint, which enables the window
    // again.
    EnableWindow(hWnd, false);
    bBusy = 0;
    nScreenState = SCREEN_LEAVING_INTRO;
    // The change of screen is carried out by the paint this brings about, not here.
    InvalidateRect(hWnd, nullptr, false);
    return 0;
}

LResult MainWndProc(Window* hWnd, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate();
        case WM_DESTROY:
            return CleanUp(hWndMain);
        case WM_SETFOCUS:
            SetCursor(hcurCurrent);
            return 0;
        case WM_KILLFOCUS:
            return 0;
        case WM_PAINT:
            OnPaint(hWnd);
            return 0;
        case WM_CLOSE:
            // Quit and the desktop's close (the window's close button, Alt+F4)
            // alike: a child cannot tell them apart, so neither loses the page.
            SavePageForClosing();
            RunDialog(hWnd, DLG_CLOSING, ClosingDlgProc, 0);
            DestroyWindow(hWnd);
            return 0;
        case WM_ACTIVATEAPP:
            WriteLog("WM_ACTIVATEAPP HWnd %i", static_cast<int>(reinterpret_cast<intptr_t>(hWnd)));
            MidiManager.ActivateApp(static_cast<int>(wParam));
            return 0;
        case WM_SETCURSOR:
            SetCursor(hcurCurrent);
            SetFocus(hWnd);
            return 0;
        case WM_DRAWITEM:
            return OnDrawItem(reinterpret_cast<const DrawItem*>(lParam));
        case WM_KEYDOWN:
            OnKeyDown(hWnd, wParam);
            return 0;
        case WM_CHAR:
            if (!bBusy) OnChar(hWnd, wParam, lParam);
            return 0;
        case WM_COMMAND:
            if (bBusy) return 0;
            return OnCommand(hWnd, wParam, lParam);
        case WM_TIMER:
            if (wParam == ID_IDLE_SAVE_TIMER) OnIdleSaveTimer();
            return 0;
        case WM_MOUSEMOVE:
            if (bBusy) return 0;
            if (GetFocus() != hWnd) SetFocus(hWnd);
            OnMouseMove(lParam);
            return 0;
        case WM_LBUTTONDOWN:
            if (bBusy) return 0;
            if (nScreenState == SCREEN_PICKER) {
                PickerClick(hWnd, {LoWord(static_cast<uintptr_t>(lParam)), HiWord(static_cast<uintptr_t>(lParam))});
                return 0;
            }
            return ChangeCanvas([&] { return OnPictureClick(hWnd, wParam, lParam); });
        case UM_CREATE_CONTROLS:
            CreateControls(hWnd);
            return 0;
        case UM_CREATE_OK_BUTTON:
            CreateOkButton();
            return 0;
        default:
            return DefWindowProc(hWnd, message, wParam, lParam);
    }
}
