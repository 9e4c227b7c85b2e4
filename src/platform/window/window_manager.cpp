// Windows: creation and destruction, the tree, visibility, enabling, focus,
// capture, geometry and per-window data.

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>

#include "platform/system/faults.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

// Keeps the window tree and answers for each window's existence, place, visibility, focus and
// mouse capture. CreateWindowEx looks up a class, puts the new window into the owning list, the
// set of live windows and its parent's or the screen's list, and only then runs its procedure.
// Later calls test the handle against the live set before they touch it. DestroyWindow undoes
// those steps and parks the memory, which FreeDestroyed releases once the nesting count kept by
// CallProc is back at 0. The focus and capture pointers are plain and own nothing, so destroying
// or disabling a window has to clear them.
struct ClassEntry {
    WindowClass cls;
    std::string name;
};

// Null gives an empty string. The cast to unsigned char is needed because tolower is undefined for
// negative values, which a char above 127 can have.
std::string Lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::map<std::string, ClassEntry>& Classes() {
    static std::map<std::string, ClassEntry> classes;
    return classes;
}

// Sole owner of the windows that are not destroyed; the tree, the z-order lists and the live set
// hold plain pointers into it.
std::vector<std::unique_ptr<Window>>& Owned() {
    static std::vector<std::unique_ptr<Window>> owned;
    return owned;
}

// Lets a handle be tested by its address alone, without reading through it, so asking about a
// window already freed does no harm.
std::unordered_set<Window*>& Live() {
    static std::unordered_set<Window*> live;
    return live;
}

// Destroyed windows wait here until no window procedure is running.
std::vector<std::unique_ptr<Window>>& Graveyard() {
    static std::vector<std::unique_ptr<Window>> graveyard;
    return graveyard;
}

Window* gFocus = nullptr;
Window* gCapture = nullptr;
// Calls of CallProc that have not returned yet. While it is above 0, some caller may still hold a
// pointer to a window destroyed meanwhile.
int gDepth = 0;

// The built-in classes are entered at the first lookup, whoever makes it. The pointer given back
// stays good when more classes are registered, since a map does not move its entries.
const ClassEntry* FindClass(const char* name) {
    auto& classes = Classes();
    if (classes.empty()) {
        ClassEntry button{{0, wm::ButtonProc, nullptr, nullptr, "button"}, "button"};
        ClassEntry stat{{0, wm::StaticProc, nullptr, nullptr, "static"}, "static"};
        classes.emplace("button", button);
        classes.emplace("static", stat);
    }
    auto it = classes.find(Lower(name));
    return it == classes.end() ? nullptr : &it->second;
}

void InvalidateTree(Window* w) {
    InvalidateRect(w, nullptr, true);
    for (Window* c : w->children) InvalidateTree(c);
}

}  // namespace

namespace wm {

// A window contains itself, so the focus and capture tests below cover the window as well as its
// descendants. Null on either side gives false.
bool Contains(Window* ancestor, Window* w) {
    for (; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

std::vector<Window*>& TopLevels() {
    static std::vector<Window*> tops;
    return tops;
}

std::vector<Window*>& Overlays() {
    static std::vector<Window*> overlays;
    return overlays;
}

bool IsAlive(Window* hwnd) { return hwnd && Live().count(hwnd) != 0; }

// One disabled ancestor is enough to disable the window, although its own flag stays set;
// IsWindowEnabled looks at that flag only.
bool IsEnabledTree(Window* hwnd) {
    for (Window* w = hwnd; w; w = w->parent)
        if (!w->enabled) return false;
    return hwnd != nullptr;
}

bool IsVisibleTree(Window* hwnd) {
    for (Window* w = hwnd; w; w = w->parent)
        if (!w->visible) return false;
    return hwnd != nullptr;
}

// Each rectangle is relative to the parent, so the offsets add up: a button at (10, 20) in a
// dialog at (100, 50) lies at (110, 70).
Point ScreenOrigin(Window* hwnd) {
    Point p;
    for (Window* w = hwnd; w; w = w->parent) {
        p.x += w->rect.left;
        p.y += w->rect.top;
    }
    return p;
}

namespace {
Window* HitChild(Window* w, Point local) {
    // Children are stored bottom to top, so going backwards lets the one in front win where two
    // overlap.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = *it;
        if (!c->visible || !c->rect.Contains(local)) continue;
        // The point is made relative to the child first: (30, 25) with a child at (10, 20) becomes
        // (20, 5).
        Window* hit = HitChild(c, {local.x - c->rect.left, local.y - c->rect.top});
        if (hit) return hit;
    }
    // Null sends the caller on to the siblings below and at last to the parent. The window's own
    // children have been tried by now, so they can be hit even when it cannot.
    if (w->hitTransparent) return nullptr;
    return w;
}
}  // namespace

// Overlays are not searched, so a point on one finds the window underneath. Disabled windows are
// found like others; the caller has to check for that.
Window* HitTest(Point screen) {
    auto& tops = TopLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = *it;
        if (!w->visible || !w->rect.Contains(screen)) continue;
        Window* hit = HitChild(w, {screen.x - w->rect.left, screen.y - w->rect.top});
        // A top-level window has no parent to pass the point to, so it takes the point itself.
        return hit ? hit : w;
    }
    return nullptr;
}

LResult CallProc(Window* hwnd, uint32_t message, WParam wParam, LParam lParam) {
    // A destroyed window or one without a procedure answers 0, which lets callers send to a window
    // that an earlier message may have destroyed.
    if (!IsAlive(hwnd) || !hwnd->proc) return 0;
    ++gDepth;
    LResult r = hwnd->proc(hwnd, message, wParam, lParam);
    --gDepth;
    return r;
}

int ProcDepth() { return gDepth; }

void FreeDestroyed() {
    // Does nothing inside a procedure, so the call has to be repeated from the outermost level for
    // the memory to go.
    if (gDepth == 0) Graveyard().clear();
}

}  // namespace wm

bool RegisterClass(const WindowClass& windowClass) {
    if (!windowClass.lpszClassName || !windowClass.lpfnWndProc) return false;
    FindClass("button");  // makes sure the built-in classes are there first
    std::string key = Lower(windowClass.lpszClassName);
    // A name can be taken once, without regard to case, so "Button" is refused because of the
    // built-in class.
    if (Classes().count(key)) return false;
    Classes().emplace(key, ClassEntry{windowClass, key});
    return true;
}

Window* CreateWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style, int x, int y,
                       int width, int height, Window* parent, int id, Instance* instance, void* createParam) {
    const ClassEntry* cls = FindClass(className);
    if (!cls || InjectedFaults().failCreateWindow) return nullptr;
    if (parent && !wm::IsAlive(parent)) return nullptr;
    const bool overlay = !(style & WS_CHILD) && (exStyle & WS_EX_TRANSPARENT);
    // The program's first window is the display's window.
    bool first = !(style & WS_CHILD) && !overlay && wm::TopLevels().empty();
    Backend* backend = CurrentBackend();
    if (first) {
        // Done before the window is made, so a display that does not open leaves nothing to undo.
        if (!backend || !backend->Open(title ? title : "")) return nullptr;
        if (const Surface* icon = IconSurface(cls->cls.hIcon)) backend->SetIcon(*icon);
    }

    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->className = cls->name;
    w->proc = cls->cls.lpfnWndProc;
    w->style = style;
    w->exStyle = exStyle;
    w->text = title ? title : "";
    // A parent given for a window without WS_CHILD is not kept: the window is top-level and x and
    // y are screen positions.
    w->parent = (style & WS_CHILD) ? parent : nullptr;
    w->rect = Rect::FromSize(x, y, std::max(width, 0), std::max(height, 0));
    w->id = id;
    w->instance = instance;
    w->enabled = (style & WS_DISABLED) == 0;
    w->overlay = w->transparent = w->hitTransparent = overlay;
    Owned().push_back(std::move(owned));
    // Must come before WM_CREATE, because CallProc ignores windows that are not in the live set.
    Live().insert(w);
    if (w->parent)
        w->parent->children.push_back(w);
    else
        (overlay ? wm::Overlays() : wm::TopLevels()).push_back(w);
    // The display's scale is known once its window is open.
    if (first) wm::FollowDisplayScale();
    // Made after the window is linked into the tree and the scale is known, since its device size
    // depends on both.
    w->surface = wm::BlankSurface(w);

    if (wm::CallProc(w, WM_CREATE, 0, reinterpret_cast<LParam>(createParam)) == -1) {
        DestroyWindow(w);
        return nullptr;
    }
    // The procedure may have destroyed its own window during WM_CREATE without answering -1.
    if (!wm::IsAlive(w)) return nullptr;
    // Visible only after WM_CREATE, so the controls created there are marked for painting along
    // with it. Unlike ShowWindow, this neither moves the focus nor shows the display's window.
    if (style & WS_VISIBLE) {
        w->visible = true;
        InvalidateTree(w);
        wm::MarkWindowDirty(w);
    }
    return w;
}

bool DestroyWindow(Window* hwnd) {
    if (!wm::IsAlive(hwnd)) return false;
    // Children go first, as the window system destroys a whole subtree.
    while (!hwnd->children.empty()) DestroyWindow(hwnd->children.back());
    if (hwnd->visible) wm::MarkWindowDirty(hwnd);
    hwnd->visible = false;
    // Cleared directly and not through SetFocus or ReleaseCapture, so a window on its way out gets
    // no WM_KILLFOCUS.
    if (gCapture && wm::Contains(hwnd, gCapture)) gCapture = nullptr;
    if (gFocus && wm::Contains(hwnd, gFocus)) gFocus = nullptr;
    // The window is still live here, so its procedure can read its data, text and parent, but its
    // children are already gone.
    wm::CallProc(hwnd, WM_DESTROY, 0, 0);
    // After WM_DESTROY, so that timers and messages the procedure adds while handling it are
    // dropped too.
    wm::ForgetWindow(hwnd);
    Live().erase(hwnd);
    hwnd->alive = false;

    // The window is in exactly one of three lists: its parent's children, the overlays or the
    // top-level windows.
    auto& siblings = hwnd->parent ? hwnd->parent->children : hwnd->overlay ? wm::Overlays() : wm::TopLevels();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    auto& owned = Owned();
    auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == hwnd; });
    if (it != owned.end()) {
        // Moved and not deleted, because the window's own procedure may be what called this and
        // will still return through it.
        Graveyard().push_back(std::move(*it));
        owned.erase(it);
    }
    return true;
}

bool IsWindow(Window* hwnd) { return wm::IsAlive(hwnd); }

bool ShowWindow(Window* hwnd, int command) {
    if (!wm::IsAlive(hwnd)) return false;
    bool was = hwnd->visible;
    Backend* backend = CurrentBackend();
    // The bottom top-level window stands for the display's window, so hiding or showing it does
    // the same to that. Dialogs above it are only drawn inside.
    bool isFirstTop = !hwnd->parent && !wm::TopLevels().empty() && wm::TopLevels().front() == hwnd;
    if (command == SW_HIDE) {
        hwnd->visible = false;
        if (isFirstTop && backend) backend->Hide();
    } else {
        hwnd->visible = true;
        // Showing a window that is already visible does not repaint it.
        if (!was) {
            InvalidateTree(hwnd);
            wm::MayNeedPaint();
        }
        // A top-level window that is shown becomes the active one and takes the
        // keyboard focus, unless it already holds it somewhere inside.
        if (!hwnd->parent && !hwnd->overlay && hwnd->enabled && !(gFocus && wm::Contains(hwnd, gFocus)))
            SetFocus(hwnd);
        if (isFirstTop && backend) {
            if (command == SW_RESTORE && backend->IsMinimized()) backend->Restore();
            backend->Show();
            backend->Raise();
            // Showing the program's window makes it the active program, also
            // where no window manager would tell us so.
            if (!wm::AppActive()) wm::OnFocusChange(true);
        }
    }
    if (was != hwnd->visible) wm::MarkWindowDirty(hwnd);
    return was;
}

bool IsWindowVisible(Window* hwnd) { return wm::IsAlive(hwnd) && wm::IsVisibleTree(hwnd); }

bool IsIconic(Window* hwnd) {
    Backend* backend = CurrentBackend();
    return wm::IsAlive(hwnd) && !hwnd->parent && backend && backend->IsMinimized();
}

bool SetForegroundWindow(Window* hwnd) {
    if (!wm::IsAlive(hwnd)) return false;
    // Raises the display's window as a whole; the z-order of the windows inside it stays as it is.
    if (Backend* backend = CurrentBackend()) backend->Raise();
    return true;
}

Window* GetTopWindow() {
    const std::vector<Window*>& tops = wm::TopLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (wm::IsVisibleTree(*it)) return *it;
    return nullptr;
}

bool EnableWindow(Window* hwnd, bool enable) {
    if (!wm::IsAlive(hwnd)) return false;
    // The answer tells the earlier state, not success: true when the window was disabled before,
    // so a caller can leave it that way afterwards.
    bool wasDisabled = !hwnd->enabled;
    if (hwnd->enabled != enable) {
        // Set before focus and capture are taken away, so a WM_KILLFOCUS handler already sees the
        // window as disabled. Enabling it again does not give the focus back here.
        hwnd->enabled = enable;
        if (!enable) {
            // A disabled window cannot keep the keyboard or the mouse.
            if (gFocus && wm::Contains(hwnd, gFocus)) SetFocus(nullptr);
            if (gCapture && wm::Contains(hwnd, gCapture)) ReleaseCapture();
        }
        wm::CallProc(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

bool IsWindowEnabled(Window* hwnd) { return wm::IsAlive(hwnd) && hwnd->enabled; }

Window* SetFocus(Window* hwnd) {
    if (hwnd && !wm::IsAlive(hwnd)) return nullptr;
    Window* old = wm::IsAlive(gFocus) ? gFocus : nullptr;
    if (old == hwnd) return old;
    // Set before either message goes out, so GetFocus inside the WM_KILLFOCUS handler already
    // gives the new window.
    gFocus = hwnd;
    if (old) wm::CallProc(old, WM_KILLFOCUS, reinterpret_cast<WParam>(hwnd), 0);
    // The handler may have moved the focus on. Going from A to B, if A's handler focuses C, the
    // nested call has told B and C, and B must not get WM_SETFOCUS now.
    if (hwnd && gFocus == hwnd) wm::CallProc(hwnd, WM_SETFOCUS, reinterpret_cast<WParam>(old), 0);
    return old;
}

Window* GetFocus() { return wm::IsAlive(gFocus) ? gFocus : nullptr; }

Window* SetCapture(Window* hwnd) {
    Window* old = GetCapture();
    // Null or a destroyed window ends the capture. No message is sent to the window that loses it.
    gCapture = wm::IsAlive(hwnd) ? hwnd : nullptr;
    return old;
}

bool ReleaseCapture() {
    gCapture = nullptr;
    return true;
}

Window* GetCapture() { return wm::IsAlive(gCapture) ? gCapture : nullptr; }

// Windows have no frame outside the client area, so this is the size GetWindowRect gives, moved to
// (0, 0).
bool GetClientRect(Window* hwnd, Rect* rect) {
    if (!wm::IsAlive(hwnd) || !rect) return false;
    *rect = {0, 0, hwnd->rect.Width(), hwnd->rect.Height()};
    return true;
}

bool GetWindowRect(Window* hwnd, Rect* rect) {
    if (!wm::IsAlive(hwnd) || !rect) return false;
    Point o = wm::ScreenOrigin(hwnd);
    *rect = Rect::FromSize(o.x, o.y, hwnd->rect.Width(), hwnd->rect.Height());
    return true;
}

bool MoveWindow(Window* hwnd, int x, int y, int width, int height, bool repaint) {
    if (!wm::IsAlive(hwnd)) return false;
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Compared after clamping, so a negative width on a window already 0 wide is no change.
    bool resized = width != hwnd->rect.Width() || height != hwnd->rect.Height();
    if (hwnd->visible) wm::MarkWindowDirty(hwnd);  // where it was
    hwnd->rect = Rect::FromSize(x, y, width, height);
    if (resized) {
        const Rect device = wm::DeviceRect(hwnd);
        // The new surface holds nothing of the old picture, so the window and its children are
        // repainted even when repaint is false.
        hwnd->surface = Surface(device.Width(), device.Height());
        InvalidateTree(hwnd);
    } else if (repaint) {
        InvalidateRect(hwnd, nullptr, true);
    }
    // At a scale that is not whole, a window moved by a logical unit may
    // cover one device pixel more or less.
    wm::FitSurfaces(hwnd);
    if (hwnd->visible) wm::MarkWindowDirty(hwnd);
    return true;
}

Window* GetParent(Window* hwnd) { return wm::IsAlive(hwnd) ? hwnd->parent : nullptr; }

std::vector<Window*> GetChildWindows(Window* hwnd) { return wm::IsAlive(hwnd) ? hwnd->children : std::vector<Window*>{}; }

std::string GetClassName(Window* hwnd) { return wm::IsAlive(hwnd) ? hwnd->className : std::string(); }

Window* GetDlgItem(Window* dialog, int id) {
    if (!wm::IsAlive(dialog)) return nullptr;
    // Looks at direct children only; where two share an id, the lower in z-order is found.
    for (Window* c : dialog->children)
        if (c->id == id) return c;
    return nullptr;
}

int GetDlgCtrlID(Window* hwnd) { return wm::IsAlive(hwnd) ? hwnd->id : 0; }

uint32_t GetWindowStyle(Window* hwnd) { return wm::IsAlive(hwnd) ? hwnd->style : 0; }

bool SetWindowText(Window* hwnd, const char* text) {
    if (!wm::IsAlive(hwnd)) return false;
    hwnd->text = text ? text : "";
    // Changes the text without sending WM_SETTEXT. DefWindowProc answers that message by calling
    // this, so sending it from here would go round for ever.
    InvalidateRect(hwnd, nullptr, true);
    return true;
}

std::string GetWindowText(Window* hwnd) { return wm::IsAlive(hwnd) ? hwnd->text : std::string(); }

void SetWindowData(Window* hwnd, void* data) {
    if (wm::IsAlive(hwnd)) hwnd->data = data;
}

void* GetWindowData(Window* hwnd) { return wm::IsAlive(hwnd) ? hwnd->data : nullptr; }

WindowProc SetWindowProc(Window* hwnd, WindowProc proc) {
    if (!wm::IsAlive(hwnd)) return nullptr;
    WindowProc old = hwnd->proc;
    // Takes effect from the next message. The new procedure can hand what it does not handle to
    // the old one through CallWindowProc.
    hwnd->proc = proc;
    return old;
}

LResult CallWindowProc(WindowProc proc, Window* hwnd, uint32_t message, WParam wParam, LParam lParam) {
    // Neither checks the window nor adds to the nesting count, so it belongs inside a procedure
    // that CallProc is already running.
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LResult DefWindowProc(Window* hwnd, uint32_t message, WParam wParam, LParam lParam) {
    if (!wm::IsAlive(hwnd)) return 0;
    switch (message) {
        case WM_PAINT: {
            // An empty paint: the window has nothing to draw, but the request still has to be
            // answered by the pair of calls.
            PaintStruct ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SETCURSOR:
            // A control asks its parent first; a parent that answers 1 has
            // set the shape. Otherwise the window shows its class's cursor,
            // which for every class here is the arrow.
            if (hwnd->parent && wm::CallProc(hwnd->parent, WM_SETCURSOR, wParam, lParam)) return 1;
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
            return 0;
        case WM_CLOSE:
            // Closing destroys the window unless its procedure handles WM_CLOSE itself, so a
            // question to the user belongs there.
            DestroyWindow(hwnd);
            return 0;
        case WM_SETTEXT:
            SetWindowText(hwnd, reinterpret_cast<const char*>(lParam));
            return 1;
        case WM_ERASEBKGND:
            return 0;
        default:
            return 0;
    }
}

void ShutdownWindows() {
    // The program has ended: windows go without running their procedures again,
    // as they do when a process exits.
    for (Window* w : Live()) w->proc = nullptr;
    // Each DestroyWindow takes its window off the list, which is what ends these loops. With the
    // procedures set to null, the WM_DESTROY it sends reaches no one.
    auto& overlays = wm::Overlays();
    while (!overlays.empty()) DestroyWindow(overlays.back());
    auto& tops = wm::TopLevels();
    while (!tops.empty()) DestroyWindow(tops.back());
    gFocus = nullptr;
    gCapture = nullptr;
    // Frees the windows at once when no procedure is running; otherwise they wait for a later call
    // at depth 0.
    wm::FreeDestroyed();
    // A display installed next starts from a frame of its own.
    wm::MarkDirty();
}

}  // namespace plat
