#pragma once
// Windows, the message queue, painting, timers, focus and input.
//
// All windows live inside the one display of the backend: top-level windows
// (the main window, dialogs, message boxes) at screen positions, child windows
// (controls) relative to their parent. Every window keeps its own surface, and
// the window manager composes them, in z-order, into the frame it presents, so
// a window never draws over another window and nothing needs repainting when a
// window above it goes away.
//
// One thread, the user-interface thread, owns all windows and the queue. Other
// threads may only call PostMessage.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/drawing.h"
#include "platform/drawing/geometry.h"
#include "platform/system/owner.h"
#include "platform/window/messages.h"

namespace plat {

struct Instance;
struct Cursor;
struct Icon;
struct InputEvent;

using WindowProc = LResult (*)(Window* hwnd, uint32_t message, WParam wParam, LParam lParam);

struct WindowClass {
    uint32_t style = 0;
    WindowProc lpfnWndProc = nullptr;
    Instance* hInstance = nullptr;
    Icon* hIcon = nullptr;
    const char* lpszClassName = nullptr;
};

// The built-in classes: "button" (push, owner-drawn and radio buttons) and
// "static" (texts and icons). Class names compare without regard to case.
bool RegisterClass(const WindowClass& windowClass);

// Creates a window; WM_CREATE is sent before this returns, and a WM_CREATE
// answer of -1 destroys the window again and gives null. For a child window
// `id` is its control identifier.
Window* CreateWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style, int x, int y,
                       int width, int height, Window* parent, int id, Instance* instance, void* createParam);
bool DestroyWindow(Window* hwnd);
bool IsWindow(Window* hwnd);

bool ShowWindow(Window* hwnd, int command);
bool IsWindowVisible(Window* hwnd);
bool IsIconic(Window* hwnd);
bool SetForegroundWindow(Window* hwnd);
// The visible top-level window in front of the others, or null.
Window* GetTopWindow();
bool EnableWindow(Window* hwnd, bool enable);
bool IsWindowEnabled(Window* hwnd);

Window* SetFocus(Window* hwnd);
Window* GetFocus();
Window* SetCapture(Window* hwnd);
bool ReleaseCapture();
Window* GetCapture();

bool GetClientRect(Window* hwnd, Rect* rect);
// In screen coordinates.
bool GetWindowRect(Window* hwnd, Rect* rect);
bool MoveWindow(Window* hwnd, int x, int y, int width, int height, bool repaint);
Window* GetParent(Window* hwnd);
// The window's children, bottom to top.
std::vector<Window*> GetChildWindows(Window* hwnd);
// The class name as the window was created with it ("button"), lower case.
std::string GetClassName(Window* hwnd);
Window* GetDlgItem(Window* dialog, int id);
int GetDlgCtrlID(Window* hwnd);
uint32_t GetWindowStyle(Window* hwnd);
bool SetWindowText(Window* hwnd, const char* text);
std::string GetWindowText(Window* hwnd);
// One pointer of per-window data for the window's own procedure.
void SetWindowData(Window* hwnd, void* data);
void* GetWindowData(Window* hwnd);
// Replaces the window's procedure; returns the old one.
WindowProc SetWindowProc(Window* hwnd, WindowProc proc);

LResult DefWindowProc(Window* hwnd, uint32_t message, WParam wParam, LParam lParam);
LResult CallWindowProc(WindowProc proc, Window* hwnd, uint32_t message, WParam wParam, LParam lParam);

// --- the queue ---------------------------------------------------------------

LResult SendMessage(Window* hwnd, uint32_t message, WParam wParam, LParam lParam);
LResult SendDlgItemMessage(Window* dialog, int id, uint32_t message, WParam wParam, LParam lParam);
// Safe from any thread.
bool PostMessage(Window* hwnd, uint32_t message, WParam wParam, LParam lParam);
void PostQuitMessage(int exitCode);
// Waits for the next message for hwnd (null: any window of the thread) in the
// range min..max (0, 0: all). False when it is WM_QUIT.
bool GetMessage(Msg* msg, Window* hwnd, uint32_t min, uint32_t max);
bool PeekMessage(Msg* msg, Window* hwnd, uint32_t min, uint32_t max, uint32_t remove);
bool TranslateMessage(const Msg* msg);
LResult DispatchMessage(const Msg* msg);

// Timers post WM_TIMER (with the id in wParam) when the queue is otherwise empty.
uintptr_t SetTimer(Window* hwnd, uintptr_t id, uint32_t elapseMs);
bool KillTimer(Window* hwnd, uintptr_t id);

// --- painting ----------------------------------------------------------------

bool InvalidateRect(Window* hwnd, const Rect* rect, bool erase);
bool UpdateWindow(Window* hwnd);
struct PaintStruct {
    Dc* hdc = nullptr;
    bool fErase = false;
    Rect rcPaint;
};
Dc* BeginPaint(Window* hwnd, PaintStruct* paint);
bool EndPaint(Window* hwnd, const PaintStruct* paint);
// A context on the window's surface; null window gives a context compatible
// with the screen that draws nowhere visible.
Dc* GetDC(Window* hwnd);
int ReleaseDC(Window* hwnd, Dc* dc);
// What EndPaint and ReleaseDC leave is presented, at once for all of it, when
// the thread next waits for a message or peeks and finds none. GdiFlush
// presents it now: before a pause that is meant to be seen.
bool GdiFlush();

// --- cursors and icons ---------------------------------------------------------

inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_WAIT = 32514;
// With a null instance, a system cursor (IDC_ARROW, IDC_WAIT); otherwise the
// instance's cursor resource of that name.
Cursor* LoadCursor(Instance* instance, const char* name);
Cursor* LoadCursor(Instance* instance, int systemId);
Cursor* SetCursor(Cursor* cursor);
bool DestroyCursor(Cursor* cursor);
struct CursorDeleter {
    void operator()(Cursor* cursor) const { DestroyCursor(cursor); }
};
// A cursor loaded from the resources; the system's cursors need no owner.
using OwnedCursor = Owner<Cursor, CursorDeleter>;
bool GetCursorPos(Point* point);
Icon* LoadIcon(Instance* instance, const char* name);
// The icon's picture, for static icon controls.
const Surface* IconSurface(Icon* icon);
// The icon's picture at scale for the logical size IconSurface gives (its own
// picture at 1), drawn afresh where the picture source can.
const Surface* IconSurfaceAt(Icon* icon, DeviceScale scale);

// --- message boxes ---------------------------------------------------------------

enum MessageBoxType : uint32_t {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONWARNING = 0x30,
    MB_TASKMODAL = 0x2000,
};
// A modal box drawn in the display: caption, text, icon, buttons. The owner is
// disabled while it is open (with MB_TASKMODAL, every top-level window). Enter
// chooses the first button, Esc cancels where there is a Cancel button.
int MessageBox(Window* owner, const char* text, const char* caption, uint32_t type);
bool MessageBeep(uint32_t type);
// The alert sound behind MessageBeep; none by default.
void SetAlertSound(void (*play)());

// Tests watch message boxes: the observer is told when a box opens (result 0)
// and when it closes (with the button chosen).
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    uint32_t type = 0;
    int result = 0;
    Window* box = nullptr;
};
void SetMessageBoxObserver(std::function<void(const MessageBoxRecord&)> observer);

// --- modal loops ---------------------------------------------------------------

// Runs a nested message loop until EndModal(hwnd, result) is called for this
// window (or it is destroyed); returns that result. The caller disables and
// re-enables the owner. filter, when given, sees every message first and
// returns true for those it has handled itself (keyboard navigation).
int RunModalLoop(Window* hwnd, bool (*filter)(Window* modal, Msg& msg) = nullptr);
void EndModal(Window* hwnd, int result);

// --- the program as a whole ------------------------------------------------------

// Called from the event pump while it waits, so that other event sources (the
// single-instance socket) are served on the user-interface thread.
void SetIdleHook(void (*hook)());
// Sees every input event the display sends before any window does; an event
// it takes (returns true for) goes no further. Null: none.
void SetInputHook(bool (*hook)(const InputEvent& event));
// Hands event to the windows as if the display had sent it, past the input
// hook: a click the program makes for a user who cannot click.
void InjectInput(const InputEvent& event);
// Runs when the display has gone away, on the user-interface thread, in the
// middle of whatever the program was doing; the process ends with the status
// it returns. Nothing may be drawn or shown any more.
void SetDisplayLostHandler(int (*handler)());
// How many window procedures are running: 0 at the program's main loop.
int MessageLoopDepth();

// Destroys every window and resets the queue: the end of a run.
void ShutdownWindows();

}  // namespace plat
