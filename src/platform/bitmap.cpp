/*
 * New bitmaps are moved into the registry, and callers hold plain pointers that are checked before
 * use. The selection count on a bitmap keeps it from being deleted while a device context still
 * draws on it.
 */
#include <new>

#include "platform/drawing_objects.h"

namespace plat {

namespace {

// Larger bitmaps than this (a gigabyte of pixels) are refused rather than tried.
constexpr long long kMaxBitmapPixels = 1LL << 28;

}  // namespace

Bitmap* CreateCompatibleBitmap(Dc*, int width, int height) {
    // Multiplied as long long, since 65536 x 65536 does not fit an int. A bitmap of exactly the
    // limit, such as 16384 x 16384, still passes.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxBitmapPixels) return nullptr;
    try {
        return CreateBitmapFromSurface(Surface(width, height), 32);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Bitmap* CreateBitmapFromSurface(Surface&& pixels, int bitsPerPixel) {
    if (pixels.Width() <= 0 || pixels.Height() <= 0) return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->surface = std::move(pixels);
    bitmap->bitsPerPixel = bitsPerPixel;
    return Registry().bitmaps.Add(std::move(bitmap));
}

bool GetObject(Bitmap* bitmap, BitmapInfo* info) {
    if (!IsLiveBitmap(bitmap) || !info) return false;
    info->bmWidth = bitmap->surface.Width();
    info->bmHeight = bitmap->surface.Height();
    info->bmBitsPixel = bitmap->bitsPerPixel;
    return true;
}

const Surface* BitmapSurface(Bitmap* bitmap) { return IsLiveBitmap(bitmap) ? &bitmap->surface : nullptr; }

bool DeleteObject(Bitmap* bitmap) {
    // Contains comes first, so nSelections is not read through a pointer the registry does not
    // hold.
    if (!Registry().bitmaps.Contains(bitmap) || bitmap->nSelections > 0) return false;
    Registry().bitmaps.Remove(bitmap);
    return true;
}

}  // namespace plat
