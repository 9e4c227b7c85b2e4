#pragma once
// What the handles of drawing.h point to, and the registry that owns them.
// Only the drawing layer's own files include this header.
//
// Every context, bitmap and font lives in the registry until it is deleted;
// calls check a handle against the registry first, so a stale or foreign
// pointer makes a call fail instead of touching freed memory.

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/drawing/damage.h"
#include "platform/drawing/device_scale.h"
#include "platform/drawing/drawing.h"
#include "platform/drawing/font_internal.h"
#include "platform/drawing/surface.h"

namespace plat {

struct Pen {
    bool bNull = false;
    Pixel color = 0;
};

struct Brush {
    bool bNull = false;
    Pixel color = 0;
};

// Larger bitmaps than this (a gigabyte of pixels) are refused rather than tried.
inline constexpr long long kMaxBitmapPixels = 1LL << 28;

struct Bitmap {
    Surface surface;
    int bitsPerPixel = 32;
    int nSelections = 0;  // contexts it is selected into
    // Device pixels per logical unit: a bitmap made for a scaled window holds
    // its logical size in device pixels.
    DeviceScale scale;
    int logicalWidth = 0;
    int logicalHeight = 0;
    // The resource it was loaded from, which the picture source may draw
    // again at another scale; empty for bitmaps made otherwise.
    std::string picture;
};

struct Dc {
    Surface* target = nullptr;
    Rect clip;     // in target coordinates
    Point origin;  // target position of logical (0, 0)
    // Logical units become device pixels at scale, on the grid of the whole
    // screen: grid is where logical (0, 0) lies on it (a window's place), so
    // that every window's edges fall on the same device pixels.
    DeviceScale scale;
    Point grid;
    bool bMemory = false;
    Bitmap* bitmap = nullptr;        // memory contexts only
    std::unique_ptr<Surface> owned;  // raster contexts only
    Font* font = nullptr;            // null: the system font
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    ColorRef textColor = Rgb(0, 0, 0);
    ColorRef bkColor = Rgb(255, 255, 255);
    int bkMode = OPAQUE;
    // Where drawing marks what it changes (null: nowhere), and where the
    // target lies in the damage's area.
    Damage* damage = nullptr;
    Point damageOffset;
};

// Every drawing call tells its context which part of the target (device
// coordinates) it may have changed.
inline void NoteDrawn(const Dc* dc, const Rect& r) {
    if (dc->damage) dc->damage->Add(r.Offset(dc->damageOffset.x, dc->damageOffset.y));
}

// Live objects of one kind, owned by the registry, found by their address.
template <typename T>
class ObjectSet {
public:
    T* Add(std::unique_ptr<T> object) {
        T* p = object.get();
        objects_.emplace(p, std::move(object));
        return p;
    }
    bool Contains(const T* p) const { return p && objects_.count(const_cast<T*>(p)) != 0; }
    void Remove(T* p) { objects_.erase(p); }
    int Count() const { return static_cast<int>(objects_.size()); }

private:
    std::unordered_map<T*, std::unique_ptr<T>> objects_;
};

// Members are destroyed in reverse order: fonts close their faces before the
// FreeType library goes.
struct DrawingRegistry {
    DrawingRegistry();
    FreeTypeLibrary freeType;
    ObjectSet<Dc> dcs;
    ObjectSet<Bitmap> bitmaps;
    ObjectSet<Font> fonts;
    std::unique_ptr<Font> systemFont;
    bool bSystemFontTried = false;
    // The other sizes of the program's fonts: the smaller ones texts too long
    // for their box were fitted at, and those the display's scale draws
    // letters at, by file, face and size, kept for the next paint.
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<Font>> fittedFonts;
    Bitmap stockBitmap;
    Pen stockPens[3];
    Brush stockBrushes[3];
};

// The process's registry, created on first use and never destroyed: an owner
// with static storage may still delete its object into it when the process
// ends, whatever the order in which static objects go.
DrawingRegistry& Registry();

// True when dc is a live context (it may be null or stale).
bool IsLiveDc(const Dc* dc);
bool IsLiveBitmap(const Bitmap* bitmap);
bool IsStockPen(const Pen* pen);
bool IsStockBrush(const Brush* brush);
// The font text on dc uses; null only when no font can be loaded at all.
Font* SelectedFont(Dc* dc);

// Where dc may draw: its clip, cut to the target as it is now (a window's
// surface may have been resized since the context was made).
Rect DrawableClip(const Dc* dc);

// The target position of logical x or y of dc.
inline long long DeviceX(const Dc* dc, long long x) {
    return dc->origin.x + dc->scale.Edge(x + dc->grid.x) - dc->scale.Edge(dc->grid.x);
}
inline long long DeviceY(const Dc* dc, long long y) {
    return dc->origin.y + dc->scale.Edge(y + dc->grid.y) - dc->scale.Edge(dc->grid.y);
}
// The logical position of the centre of target column px or row py, in
// fractions of a logical unit.
inline double LogicalX(const Dc* dc, int px) {
    return (px - dc->origin.x + dc->scale.Edge(dc->grid.x) + 0.5) / dc->scale.Factor() - dc->grid.x;
}
inline double LogicalY(const Dc* dc, int py) {
    return (py - dc->origin.y + dc->scale.Edge(dc->grid.y) + 0.5) / dc->scale.Factor() - dc->grid.y;
}

// The target rectangle of a logical rectangle (x, y, w, h) of dc, cut to the
// clip. Computed in 64 bits, so no coordinates can overflow.
Rect ClippedDeviceRect(const Dc* dc, long long x, long long y, long long w, long long h);

// The part (logical, of the picture) of the named picture drawn by the
// picture source at scale into width x height pixels, its corner phase
// pixels (-0.5 to 0.5) off the device grid; kept for the next copy. Null
// when there is no source or it cannot draw the picture.
const Surface* DrawnPicturePart(const std::string& name, const Rect& part, DeviceScale scale, double phaseX,
                                double phaseY, int width, int height);

// A 64-bit coordinate held to the range of int.
constexpr int SaturateInt(long long v) { return static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v)); }

// offset * num / den without overflow, for mapping a destination offset to a
// source offset (offset and num may each take up to 33 bits).
inline long long ScaleIndex(long long offset, long long num, long long den) {
    return static_cast<long long>(static_cast<__int128>(offset) * num / den);
}

}  // namespace plat
