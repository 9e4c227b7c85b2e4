// Painting: update regions, WM_PAINT, window device contexts, and the
// compositor that turns the windows into the frame the backend shows.

#include "platform/drawing/damage.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

// What on screen may show something new since the last present, and the
// frame as composed so far: only that part is composed again and handed to
// the backend.
DeviceScale gScale;
const Rect kScreen{0, 0, kScreenWidth, kScreenHeight};
Damage gDamage = [] {
    Damage d(kScreenWidth, kScreenHeight);
    d.AddAll();
    return d;
}();
std::vector<Rect> gChanged;
Surface gFrame(kScreenWidth, kScreenHeight);
// A surface for contexts that draw "on the screen" without a window.
Surface gScreenScratch(1, 1);

void Compose(Window* w, const Rect& clip) {
    if (!w->visible) return;
    const Rect d = wm::DeviceRect(w);
    Rect area = Rect::FromSize(d.left, d.top, w->surface.Width(), w->surface.Height()).Intersect(clip);
    if (area.IsEmpty()) return;
    if (w->transparent)
        gFrame.Over(d.left, d.top, w->surface, area);
    else
        gFrame.Copy(area, w->surface, area.left - d.left, area.top - d.top);
    for (Window* c : w->children) Compose(c, area);
}

void InvalidateAll(Window* w) {
    InvalidateRect(w, nullptr, true);
    for (Window* c : w->children) InvalidateAll(c);
}

Window* FindIn(Window* w) {
    if (!w->visible) return nullptr;
    if (!w->update.IsEmpty()) return w;
    for (Window* c : w->children)
        if (Window* found = FindIn(c)) return found;
    return nullptr;
}

}  // namespace

namespace wm {

bool gDirty = true;
bool gMayNeedPaint = true;

DeviceScale DisplayScale() { return gScale; }

Rect DeviceRect(Window* w) {
    const Point o = ScreenOrigin(w);
    return gScale.ToDevice(Rect::FromSize(o.x, o.y, w->rect.Width(), w->rect.Height()));
}

Surface BlankSurface(Window* w) {
    const Rect d = DeviceRect(w);
    return Surface(d.Width(), d.Height(), w->overlay ? 0 : MakePixel(0, 0, 0));
}

void FitSurfaces(Window* w) {
    const Rect d = DeviceRect(w);
    if (w->surface.Width() != d.Width() || w->surface.Height() != d.Height()) {
        w->surface = BlankSurface(w);
        InvalidateRect(w, nullptr, true);
    }
    for (Window* c : w->children) FitSurfaces(c);
}

void FollowDisplayScale() {
    Backend* backend = CurrentBackend();
    const DeviceScale scale = backend ? backend->FrameScale() : DeviceScale();
    if (scale == gScale) return;
    gScale = scale;
    const Rect frame = gScale.ToDevice(kScreen);
    gFrame = Surface(frame.Width(), frame.Height());
    gDamage = Damage(frame.Width(), frame.Height());
    for (auto* windows : {&TopLevels(), &Overlays()})
        for (Window* w : *windows) {
            FitSurfaces(w);
            InvalidateAll(w);
        }
    MarkDirty();
    ShowCursorAtScale();
}

void MarkDirty() {
    gDamage.AddAll();
    gDirty = true;
}

void MarkDirty(const Rect& screen) {
    gDamage.Add(gScale.ToDevice(screen));
    gDirty = true;
}

void MarkWindowDirty(Window* w) {
    Point o = ScreenOrigin(w);
    MarkDirty(Rect::FromSize(o.x, o.y, w->rect.Width(), w->rect.Height()));
}

void PresentIfDirty() {
    if (!gDirty) return;
    gDirty = false;
    gDamage.Rects(gChanged);
    gDamage.Clear();
    // Black shows only where no window is; the program's full-screen window
    // usually covers it all.
    auto& tops = TopLevels();
    bool covered = !tops.empty() && tops.front()->visible && !tops.front()->transparent &&
                   tops.front()->rect.Contains({0, 0}) && tops.front()->rect.right >= kScreenWidth &&
                   tops.front()->rect.bottom >= kScreenHeight;
    for (const Rect& r : gChanged) {
        if (!covered) gFrame.Fill(r, MakePixel(0, 0, 0));
        for (Window* w : tops) Compose(w, r);
        for (Window* w : Overlays()) Compose(w, r);
    }
    if (Backend* backend = CurrentBackend()) backend->Present(gFrame, gChanged);
}

Window* FindWindowToPaint(Window* filter) {
    if (!gMayNeedPaint) return nullptr;
    if (filter) return IsAlive(filter) ? FindIn(filter) : nullptr;
    for (Window* w : TopLevels())
        if (Window* found = FindIn(w)) return found;
    for (Window* w : Overlays())
        if (Window* found = FindIn(w)) return found;
    // Windows that are hidden keep their update regions for when they show.
    gMayNeedPaint = false;
    return nullptr;
}

void MayNeedPaint() { gMayNeedPaint = true; }

}  // namespace wm

bool InvalidateRect(Window* hwnd, const Rect* rect, bool erase) {
    if (!wm::IsAlive(hwnd)) return false;
    Rect all{0, 0, hwnd->rect.Width(), hwnd->rect.Height()};
    Rect r = rect ? rect->Intersect(all) : all;
    if (r.IsEmpty()) return true;
    hwnd->update = hwnd->update.Union(r);
    wm::gMayNeedPaint = true;
    if (erase) hwnd->eraseNeeded = true;
    return true;
}

bool UpdateWindow(Window* hwnd) {
    if (!wm::IsAlive(hwnd)) return false;
    if (!hwnd->update.IsEmpty() && wm::IsVisibleTree(hwnd)) wm::CallProc(hwnd, WM_PAINT, 0, 0);
    return true;
}

Dc* BeginPaint(Window* hwnd, PaintStruct* paint) {
    if (!wm::IsAlive(hwnd) || !paint) return nullptr;
    Rect area = hwnd->update;
    hwnd->update = {};
    bool erase = hwnd->eraseNeeded;
    hwnd->eraseNeeded = false;
    // The area in the window's own device pixels.
    const Point o = wm::ScreenOrigin(hwnd);
    const Rect d = wm::DeviceRect(hwnd);
    const Rect deviceArea = gScale.ToDevice(area.Offset(o.x, o.y)).Offset(-d.left, -d.top);
    if (hwnd->transparent) hwnd->surface.Fill(deviceArea, 0);
    paint->rcPaint = area;
    paint->hdc = CreateSurfaceDC(&hwnd->surface, deviceArea);
    SetDeviceMapping(paint->hdc, gScale, o);
    paint->fErase = false;
    if (erase) paint->fErase = wm::CallProc(hwnd, WM_ERASEBKGND, reinterpret_cast<WParam>(paint->hdc), 0) == 0;
    return paint->hdc;
}

bool EndPaint(Window* hwnd, const PaintStruct* paint) {
    if (!paint) return false;
    if (paint->hdc) DeleteDC(paint->hdc);
    if (wm::IsAlive(hwnd) && wm::IsVisibleTree(hwnd)) {
        const Point o = wm::ScreenOrigin(hwnd);
        wm::MarkDirty(paint->rcPaint.Offset(o.x, o.y));
    }
    return true;
}

// A window's context marks what each drawing changes, in screen tiles: a fill's
// frame drawn through one covers only the tiles of its front.
Dc* GetDC(Window* hwnd) {
    if (!hwnd) return CreateSurfaceDC(&gScreenScratch, gScreenScratch.Bounds());
    if (!wm::IsAlive(hwnd)) return nullptr;
    Dc* dc = CreateSurfaceDC(&hwnd->surface, hwnd->surface.Bounds());
    SetDeviceMapping(dc, gScale, wm::ScreenOrigin(hwnd));
    const Rect d = wm::DeviceRect(hwnd);
    SetDamage(dc, &gDamage, {d.left, d.top});
    return dc;
}

int ReleaseDC(Window* hwnd, Dc* dc) {
    if (!dc) return 0;
    DeleteDC(dc);
    // Counts as a change even when nothing was drawn: the drawing is shown.
    if (wm::IsAlive(hwnd) && wm::IsVisibleTree(hwnd)) wm::gDirty = true;
    return 1;
}

bool GdiFlush() {
    wm::PresentIfDirty();
    return true;
}

}  // namespace plat
