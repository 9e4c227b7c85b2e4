/*
 * Keeps the drawing layer's shared state in one registry and answers which handles are live.
 * Pointers are judged by address alone, against the object sets or, for stock objects, against the
 * registry's own members. ClippedDeviceRect builds on DrawableClip, and both read through the
 * context, so it must be live and have a target.
 */
#include "platform/drawing/drawing_internal.h"

#include <algorithm>

namespace plat {

// Both stock arrays run white, black, null, the order the indices in GetStockPen and GetStockBrush
// rely on.
DrawingRegistry::DrawingRegistry()
    : stockPens{{false, MakePixel(255, 255, 255)}, {false, MakePixel(0, 0, 0)}, {true, 0}},
      stockBrushes{{false, MakePixel(255, 255, 255)}, {false, MakePixel(0, 0, 0)}, {true, 0}} {
    stockBitmap.surface = Surface(1, 1);
    stockBitmap.logicalWidth = 1;
    stockBitmap.logicalHeight = 1;
}

DrawingRegistry& Registry() {
    static DrawingRegistry& registry = *new DrawingRegistry;
    return registry;
}

bool IsLiveDc(const Dc* dc) { return Registry().dcs.Contains(dc); }

bool IsLiveBitmap(const Bitmap* bitmap) {
    return bitmap == &Registry().stockBitmap || Registry().bitmaps.Contains(bitmap);
}

bool IsStockPen(const Pen* pen) {
    for (const Pen& p : Registry().stockPens)
        if (pen == &p) return true;
    return false;
}

bool IsStockBrush(const Brush* brush) {
    for (const Brush& b : Registry().stockBrushes)
        if (brush == &b) return true;
    return false;
}

Font* SelectedFont(Dc* dc) { return dc->font ? dc->font : GetSystemFont(); }

Rect DrawableClip(const Dc* dc) { return dc->clip.Intersect(dc->target->Bounds()); }

Rect ClippedDeviceRect(const Dc* dc, long long x, long long y, long long w, long long h) {
    const Rect clip = DrawableClip(dc);
    // Each edge is mapped, then cut: at scale 1 with origin.x 10 and a clip from 0 to 100, x = -20
    // and w = 200 give -10 and 190, cut to 0 and 100.
    long long left = std::max<long long>(DeviceX(dc, x), clip.left);
    long long top = std::max<long long>(DeviceY(dc, y), clip.top);
    long long right = std::min<long long>(DeviceX(dc, x + w), clip.right);
    long long bottom = std::min<long long>(DeviceY(dc, y + h), clip.bottom);
    // Past this test all four edges lie within the clip, so narrowing them to int loses nothing.
    if (right <= left || bottom <= top) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

Pen* GetStockPen(StockObject which) {
    switch (which) {
        case WHITE_PEN: return &Registry().stockPens[0];
        case BLACK_PEN: return &Registry().stockPens[1];
        case NULL_PEN: return &Registry().stockPens[2];
        default: return nullptr;
    }
}

Brush* GetStockBrush(StockObject which) {
    switch (which) {
        case WHITE_BRUSH: return &Registry().stockBrushes[0];
        case BLACK_BRUSH: return &Registry().stockBrushes[1];
        case NULL_BRUSH: return &Registry().stockBrushes[2];
        default: return nullptr;
    }
}

bool GetBrushColor(Brush* brush, ColorRef* color) {
    // The address test comes first, so a null or foreign pointer is never read.
    if (!IsStockBrush(brush) || brush->bNull || !color) return false;
    *color = Rgb(PixelRed(brush->color), PixelGreen(brush->color), PixelBlue(brush->color));
    return true;
}

ObjectCounts LiveObjects() {
    const DrawingRegistry& r = Registry();
    return {r.dcs.Count(), r.bitmaps.Count(), r.fonts.Count()};
}

}  // namespace plat
