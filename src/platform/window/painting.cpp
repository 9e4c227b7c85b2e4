// Painting: update regions, WM_PAINT, window device contexts, and the
// compositor that turns the windows into the frame the backend shows.

#include "platform/window/window_internal.h"

namespace plat {
namespace {

bool gDirty = true;
// Set when some window may have an update region, so that a peek after every
// pixel of a fill does not search the window tree for nothing.
bool gMayNeedPaint = true;
Surface gFrame(kScreenWidth, kScreenHeight);
// A surface for contexts that draw "on the screen" without a window.
Surface gScreenScratch(1, 1);

void Compose(Window* w, Point origin, const Rect& clip) {
    if (!w->visible) return;
    Rect area = Rect::FromSize(origin.x, origin.y, w->rect.Width(), w->rect.Height()).Intersect(clip);
    if (area.IsEmpty()) return;
    if (w->transparent)
        gFrame.Over(origin.x, origin.y, w->surface, area);
    else
        gFrame.Copy(area, w->surface, area.left - origin.x, area.top - origin.y);
    for (Window* c : w->children) Compose(c, {origin.x + c->rect.left, origin.y + c->rect.top}, area);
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

void MarkDirty() { gDirty = true; }

void PresentIfDirty() {
    if (!gDirty) return;
    gDirty = false;
    // Black shows only where no window is; the program's full-screen window
    // usually covers it all.
    auto& tops = TopLevels();
    bool covered = !tops.empty() && tops.front()->visible && !tops.front()->transparent &&
                   tops.front()->rect.Contains({0, 0}) && tops.front()->rect.right >= kScreenWidth &&
                   tops.front()->rect.bottom >= kScreenHeight;
    if (!covered) gFrame.Fill(gFrame.Bounds(), MakePixel(0, 0, 0));
    for (Window* w : tops) Compose(w, {w->rect.left, w->rect.top}, gFrame.Bounds());
    if (Backend* backend = CurrentBackend()) backend->Present(gFrame);
}

Window* FindWindowToPaint(Window* filter) {
    if (!gMayNeedPaint) return nullptr;
    if (filter) return IsAlive(filter) ? FindIn(filter) : nullptr;
    for (Window* w : TopLevels())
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
    gMayNeedPaint = true;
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
    if (hwnd->transparent) hwnd->surface.Fill(area, 0);
    paint->rcPaint = area;
    paint->hdc = CreateSurfaceDC(&hwnd->surface, area);
    paint->fErase = false;
    if (erase) paint->fErase = wm::CallProc(hwnd, WM_ERASEBKGND, reinterpret_cast<WParam>(paint->hdc), 0) == 0;
    return paint->hdc;
}

bool EndPaint(Window* hwnd, const PaintStruct* paint) {
    if (!paint) return false;
    if (paint->hdc) DeleteDC(paint->hdc);
    if (wm::IsAlive(hwnd) && wm::IsVisibleTree(hwnd)) {
        wm::MarkDirty();
        wm::PresentIfDirty();
    }
    return true;
}

Dc* GetDC(Window* hwnd) {
    if (!hwnd) return CreateSurfaceDC(&gScreenScratch, gScreenScratch.Bounds());
    if (!wm::IsAlive(hwnd)) return nullptr;
    return CreateSurfaceDC(&hwnd->surface, hwnd->surface.Bounds());
}

int ReleaseDC(Window* hwnd, Dc* dc) {
    if (!dc) return 0;
    DeleteDC(dc);
    if (wm::IsAlive(hwnd) && wm::IsVisibleTree(hwnd)) {
        wm::MarkDirty();
        wm::PresentIfDirty();
    }
    return 1;
}

}  // namespace plat
