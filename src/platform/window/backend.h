#pragma once
// The display backend: what the window manager needs from the machine.
//
// The window manager composes every window into one frame, the 800 x 600
// screen at the backend's scale, and hands it to the backend, and takes the
// user's input back from it as plain events in the screen's 800 x 600 logical
// coordinates. Two backends exist: SDL2 (a real window) and
// headless (a virtual display for tests). Neither knows about windows,
// messages or the program.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/device_scale.h"
#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"
#include "platform/window/messages.h"

namespace plat {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;


struct InputEvent {
    enum class Type {
        MouseMove,
        MouseDown,  // left button (touch counts as the left button)
        MouseUp,
        KeyDown,  // also sent for every auto-repeat
        KeyUp,
        FocusGained,
        FocusLost,
        CloseRequested,  // the desktop asked the program to close
        Exposed,         // the frame must be shown again
    };
    Type type = Type::MouseMove;
    Point pos;           // mouse events: frame coordinates, 0-799 x 0-599
    uint32_t key = 0;    // key events: a VirtualKey or an upper-case letter or digit
    uint32_t ch = 0;     // key down: the character the key types (0 if none)
    bool alt = false;    // key events: Alt held
    bool shift = false;  // key events: Shift held
    bool ctrl = false;   // key events: Ctrl held
    bool repeat = false; // key down: an auto-repeat
};

// A cursor picture as the backend shows it.
struct CursorImage {
    enum class Kind { Arrow, Wait, Custom };
    Kind kind = Kind::Arrow;
    int width = 0;
    int height = 0;
    Point hotSpot;
    const uint32_t* pixels = nullptr;  // Custom: width x height ARGB, alpha 0 transparent
};

class Backend {
public:
    virtual ~Backend() = default;

    // Creates the hidden output window titled title. False when no display can be had.
    virtual bool Open(const char* title) = 0;
    // After a failed Open: false when there was no display to connect to at
    // all, true when there was one but the window could not be made on it.
    virtual bool FoundDisplay() const { return true; }
    virtual void Close() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Brings the window to the front and gives it the input focus.
    virtual void Raise() = 0;
    virtual bool IsMinimized() = 0;
    virtual void Restore() = 0;
    virtual void SetIcon(const Surface& icon) = 0;

    // Full-screen: the frame fills the desktop, scaled with its aspect kept.
    virtual bool EnterFullscreen() = 0;
    virtual void LeaveFullscreen() = 0;

    // The scale the screen's 800 x 600 logical units are shown at, so that the
    // frame is made at the output's own resolution (FrameScale().ToDevice of
    // the screen's rectangle). It changes with the output's size; the backend
    // reports an Exposed event when it may have.
    virtual DeviceScale FrameScale() const { return DeviceScale(); }
    // Shows the frame, of which only the changed rectangles differ from the
    // frame shown before; a new backend is first given the whole frame. The
    // frame is in device pixels at FrameScale, and so are the rectangles.
    virtual void Present(const Surface& frame, const std::vector<Rect>& changed) = 0;
    virtual void SetCursor(const CursorImage& cursor) = 0;
    // Last known pointer position in frame coordinates.
    virtual Point CursorPos() = 0;

    // Takes the next event that has already arrived, without waiting.
    virtual bool PollEvent(InputEvent& event) = 0;
    // Whether PollEvent costs next to nothing, so that it may be asked after
    // every pixel of a fill; a real display is asked at most once a millisecond.
    virtual bool PollIsCheap() const { return false; }
    // Waits until an event may be there, or until timeoutMs passes (-1: no
    // time limit).
    virtual void WaitEvent(int timeoutMs) = 0;
    // Safe from any thread: makes a WaitEvent that runs now, or the next one,
    // return at once. A backend whose waits are always short need not.
    virtual void Wake() {}
    // From now on WaitEvent also ends once fd is readable (it stays readable).
    virtual void WakeOn(int fd) { (void)fd; }
};

// The backend in use; the program's entry point installs one before anything
// else runs. The window manager owns it from then on.
void InstallBackend(std::unique_ptr<Backend> backend);
Backend* CurrentBackend();

// A backend calls this, on the user-interface thread, when its display has
// gone away. The program's handler (SetDisplayLostHandler) runs; then the
// process ends at once with the status it gave (1 without a handler), running
// no exit handlers, since any teardown would talk to the dead connection.
[[noreturn]] void ReportDisplayLost();

// What the program says and ends with when a crash in the middle of showing
// itself turns out to come from a lost display, where no handler can run: the
// line is made beforehand (in the user's language), and it only has to be
// written. Without a notice the process ends with status 1 and no line.
void SetDisplayLostNotice(const std::string& line, int status);
// Safe in a signal handler: writes the notice to standard error and ends the
// process with its status at once.
[[noreturn]] void ReportDisplayLostFromFault();

}  // namespace plat
