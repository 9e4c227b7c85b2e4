/*
 * Creates drawing contexts and changes their state. A context draws on a selected bitmap, on a
 * surface it owns or on one the caller lends, and goes into Registry().dcs once set up. Selected
 * bitmaps and fonts are counted in nSelections, and DeleteObject refuses a bitmap while its count
 * is above zero, so DeleteDC has to give the counts back. Pens and brushes must be stock ones and
 * need no count.
 */
#include <new>

#include "platform/drawing/drawing_internal.h"

namespace plat {

namespace {

// A context with the defaults every kind starts with: black pen, white brush,
// the system font (loaded only once text needs it), black text on an opaque
// white background.
std::unique_ptr<Dc> NewDc() {
    auto dc = std::make_unique<Dc>();
    dc->pen = GetStockPen(BLACK_PEN);
    dc->brush = GetStockBrush(WHITE_BRUSH);
    return dc;
}

// Resets clip, scale and grid to suit the new bitmap, so an earlier SetDeviceMapping is lost. The
// caller must already have uncounted the bitmap selected before.
void TargetBitmap(Dc* dc, Bitmap* bitmap) {
    dc->bitmap = bitmap;
    ++bitmap->nSelections;
    dc->target = &bitmap->surface;
    dc->clip = bitmap->surface.Bounds();
    dc->scale = bitmap->scale;
    dc->grid = {};
}

}  // namespace

Dc* CreateCompatibleDC(Dc*) {
    auto dc = NewDc();
    dc->bMemory = true;
    // Selected from the start so that target and bitmap are not null in a memory context.
    TargetBitmap(dc.get(), &Registry().stockBitmap);
    return Registry().dcs.Add(std::move(dc));
}

Dc* CreateRasterDC(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto dc = NewDc();
    try {
        dc->owned = std::make_unique<Surface>(width, height, MakePixel(255, 255, 255));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    dc->target = dc->owned.get();
    dc->clip = dc->target->Bounds();
    return Registry().dcs.Add(std::move(dc));
}

Dc* CreateSurfaceDC(Surface* target, const Rect& clip) { return CreateSurfaceDC(target, clip, {0, 0}); }

// The target is only borrowed and must outlive the context's use; cutting clip to its bounds keeps
// drawing inside the pixels.
Dc* CreateSurfaceDC(Surface* target, const Rect& clip, Point origin) {
    if (!target) return nullptr;
    auto dc = NewDc();
    dc->target = target;
    dc->clip = clip.Intersect(target->Bounds());
    dc->origin = origin;
    return Registry().dcs.Add(std::move(dc));
}

void SetDamage(Dc* dc, Damage* damage, Point offset) {
    if (!IsLiveDc(dc)) return;
    dc->damage = damage;
    dc->damageOffset = offset;
}

bool DeleteDC(Dc* dc) {
    if (!IsLiveDc(dc)) return false;
    if (dc->bitmap) --dc->bitmap->nSelections;
    if (dc->font) --dc->font->nSelections;
    Registry().dcs.Remove(dc);
    return true;
}

void SetDeviceMapping(Dc* dc, DeviceScale scale, Point grid) {
    if (!IsLiveDc(dc)) return;
    dc->scale = scale;
    dc->grid = grid;
}

DeviceScale ScaleOf(Dc* dc) { return IsLiveDc(dc) ? dc->scale : DeviceScale(); }

int GetDeviceCaps(Dc* dc, DeviceCap cap) {
    if (!IsLiveDc(dc)) return 0;
    switch (cap) {
        // The unit holding the last device pixel, plus one: at scale 2 a width of 1280 pixels ends
        // in unit 639, giving 640.
        case HORZRES: return static_cast<int>(dc->scale.UnitOf(dc->target->Width() - 1) + 1);
        case VERTRES: return static_cast<int>(dc->scale.UnitOf(dc->target->Height() - 1) + 1);
    }
    return 0;
}

Surface* TargetSurface(Dc* dc) { return IsLiveDc(dc) ? dc->target : nullptr; }

Rect ClipRect(Dc* dc) { return IsLiveDc(dc) ? DrawableClip(dc) : Rect{}; }

Bitmap* SelectObject(Dc* dc, Bitmap* bitmap) {
    if (!IsLiveDc(dc) || !dc->bMemory || !IsLiveBitmap(bitmap)) return nullptr;
    Bitmap* previous = dc->bitmap;
    // Not null, as a memory context starts with the stock bitmap. Reselecting the same bitmap
    // lowers and then raises its count, leaving it unchanged.
    --previous->nSelections;
    TargetBitmap(dc, bitmap);
    return previous;
}

Font* SelectObject(Dc* dc, Font* font) {
    if (!IsLiveDc(dc) || !font || (font != GetSystemFont() && !Registry().fonts.Contains(font))) return nullptr;
    // A null font stands for the system font before any selection, which holds no count to give
    // back.
    Font* previous = dc->font ? dc->font : GetSystemFont();
    if (dc->font) --dc->font->nSelections;
    ++font->nSelections;
    dc->font = font;
    return previous;
}

Pen* SelectObject(Dc* dc, Pen* pen) {
    if (!IsLiveDc(dc) || !IsStockPen(pen)) return nullptr;
    Pen* previous = dc->pen;
    dc->pen = pen;
    return previous;
}

Brush* SelectObject(Dc* dc, Brush* brush) {
    if (!IsLiveDc(dc) || !IsStockBrush(brush)) return nullptr;
    Brush* previous = dc->brush;
    dc->brush = brush;
    return previous;
}

int SetBkMode(Dc* dc, int mode) {
    if (!IsLiveDc(dc) || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

ColorRef SetTextColor(Dc* dc, ColorRef color) {
    if (!IsLiveDc(dc)) return 0;
    ColorRef previous = dc->textColor;
    dc->textColor = color;
    return previous;
}

ColorRef SetBkColor(Dc* dc, ColorRef color) {
    if (!IsLiveDc(dc)) return 0;
    ColorRef previous = dc->bkColor;
    dc->bkColor = color;
    return previous;
}

}  // namespace plat
