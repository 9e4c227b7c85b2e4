#pragma once
// The window manager's own view of a window, shared by the files that make up
// the window manager (windows, queue, painting, built-in controls). Nothing
// outside this folder includes this.

#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/surface.h"
#include "platform/window/backend.h"
#include "platform/window/modal_owners.h"
#include "platform/window/platform_look.h"
#include "platform/window/window.h"

namespace plat {

// State that a built-in control keeps for itself.
struct ControlState {
    virtual ~ControlState() = default;
};

struct Window {
    std::string className;
    WindowProc proc = nullptr;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    std::string text;
    Window* parent = nullptr;
    std::vector<Window*> children;  // bottom to top
    Rect rect;                      // in the parent's client area, or on the screen
    int id = 0;
    Instance* instance = nullptr;
    void* data = nullptr;
    std::unique_ptr<ControlState> control;
    bool visible = false;
    bool enabled = true;
    bool alive = true;
    // Drawn over the parent with alpha; starts transparent at each paint.
    bool transparent = false;
    // Clicks pass through to the parent (static texts and icons).
    bool hitTransparent = false;
    // A top-level window shown over all the others (WS_EX_TRANSPARENT).
    bool overlay = false;
    Surface surface;
    Rect update;
    bool eraseNeeded = false;
};

namespace wm {

// Every live window; top-level windows bottom to top.
std::vector<Window*>& TopLevels();
// Overlay windows, bottom to top: composed over the top-level windows, and
// left out of everything else that goes through those.
std::vector<Window*>& Overlays();
bool IsAlive(Window* hwnd);
bool IsEnabledTree(Window* hwnd);
bool IsVisibleTree(Window* hwnd);
// Whether w is ancestor or lies inside it.
bool Contains(Window* ancestor, Window* w);
// The screen position of the window's client area.
Point ScreenOrigin(Window* hwnd);
// The deepest visible window under a screen point, or null.
Window* HitTest(Point screen);

// Calls a window's procedure, keeping count of nesting so that destroyed
// windows are freed only when no procedure can still be running on them.
LResult CallProc(Window* hwnd, uint32_t message, WParam wParam, LParam lParam);
int ProcDepth();
void FreeDestroyed();

// The scale the display shows the screen at. Windows keep their rectangles in
// logical units; their surfaces, the frame and what is marked on it are in
// device pixels, on one grid for the whole screen.
DeviceScale DisplayScale();
// The device pixels of a window on the screen.
Rect DeviceRect(Window* w);
// A surface of the window's device size, clear for an overlay, else black.
Surface BlankSurface(Window* w);
// Makes the surfaces of w and of the windows inside it the size their place
// on the device grid gives them; a surface that changes size is repainted.
void FitSurfaces(Window* w);
// Takes the scale the backend shows at now; when it has changed, every window
// is made anew at it and repainted.
void FollowDisplayScale();
// Shows the current cursor again, made for the display's scale.
void ShowCursorAtScale();

// Painting. What changes on screen is marked, and presented by PresentIfDirty.
void MarkDirty();                  // everything
void MarkDirty(const Rect& screen);  // logical
void MarkWindowDirty(Window* w);   // all of w
// Something was drawn or changed on screen since the last present. Drawing is
// presented when the program next waits or finds nothing waiting, and before
// a deliberate pause (GdiFlush), so that many drawings make one present.
extern bool gDirty;
// Set when some window may have an update region, so that a peek after every
// pixel of a fill does not search the window tree for nothing.
extern bool gMayNeedPaint;
inline bool PaintOrPresentPending() { return gDirty || gMayNeedPaint; }
void PresentIfDirty();
Window* FindWindowToPaint(Window* filter);
// Something may have become paintable (a hidden window was shown).
void MayNeedPaint();
void ForgetWindow(Window* hwnd);  // drop its timers and queued messages

// The queue's side of input.
void PumpBackend(bool force);
void OnFocusChange(bool active);
bool AppActive();
void SetAppActive(bool active);
Point LastMousePos();

// Built-in window classes.
LResult ButtonProc(Window* hwnd, uint32_t message, WParam wParam, LParam lParam);
LResult StaticProc(Window* hwnd, uint32_t message, WParam wParam, LParam lParam);

}  // namespace wm
}  // namespace plat
