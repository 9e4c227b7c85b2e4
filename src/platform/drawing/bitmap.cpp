#include <algorithm>
#include <new>
#include <vector>

#include "platform/drawing/drawing_internal.h"
#include "platform/system/faults.h"

namespace plat {

namespace {

// Screens are composed in full-size bitmaps made and deleted at every paint.
// A few such pixel stores are kept for the next bitmap of the same size, so a
// paint neither touches fresh memory nor clears pixels whose first contents
// are undefined anyway.
constexpr long long kRecycleMinPixels = 256 * 256;
constexpr size_t kRecycleMax = 3;
// At the largest scales a screen's store is large: what the spares may hold
// together (one screen at 3840 x 2160, three at 1920 x 1080).
constexpr long long kRecycleMaxPixels = 8LL << 20;

std::vector<Surface>& Spares() {
    static std::vector<Surface> spares;
    return spares;
}

}  // namespace

Bitmap* CreateCompatibleBitmap(Dc* reference, int width, int height) {
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxBitmapPixels) return nullptr;
    const DeviceScale scale = ScaleOf(reference);
    const long long deviceWidth = std::max(scale.Edge(width), 1LL), deviceHeight = std::max(scale.Edge(height), 1LL);
    if (deviceWidth * deviceHeight > kMaxBitmapPixels) return nullptr;
    const int w = static_cast<int>(deviceWidth), h = static_cast<int>(deviceHeight);
    auto& spares = Spares();
    for (auto it = spares.begin(); it != spares.end(); ++it)
        if (it->Width() == w && it->Height() == h) {
            Surface reused = std::move(*it);
            spares.erase(it);
            return CreateScaledBitmap(std::move(reused), scale, width, height, 32);
        }
    try {
        return CreateScaledBitmap(Surface(w, h), scale, width, height, 32);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Bitmap* CreateBitmapFromSurface(Surface&& pixels, int bitsPerPixel) {
    const int w = pixels.Width(), h = pixels.Height();
    return CreateScaledBitmap(std::move(pixels), DeviceScale(), w, h, bitsPerPixel);
}

Bitmap* CreateScaledBitmap(Surface&& pixels, DeviceScale scale, int width, int height, int bitsPerPixel) {
    if (pixels.Width() <= 0 || pixels.Height() <= 0 || width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->surface = std::move(pixels);
    bitmap->bitsPerPixel = bitsPerPixel;
    bitmap->scale = scale;
    bitmap->logicalWidth = width;
    bitmap->logicalHeight = height;
    return Registry().bitmaps.Add(std::move(bitmap));
}

bool GetObject(Bitmap* bitmap, BitmapInfo* info) {
    if (!IsLiveBitmap(bitmap) || !info) return false;
    info->bmWidth = bitmap->logicalWidth;
    info->bmHeight = bitmap->logicalHeight;
    info->bmBitsPixel = bitmap->bitsPerPixel;
    return true;
}

const Surface* BitmapSurface(Bitmap* bitmap) { return IsLiveBitmap(bitmap) ? &bitmap->surface : nullptr; }

bool DeleteObject(Bitmap* bitmap) {
    if (!Registry().bitmaps.Contains(bitmap) || bitmap->nSelections > 0) return false;
    if (InjectedFaults().failDeleteBitmap) return false;
    const long long pixels = static_cast<long long>(bitmap->surface.Width()) * bitmap->surface.Height();
    long long kept = 0;
    for (const Surface& spare : Spares()) kept += static_cast<long long>(spare.Width()) * spare.Height();
    if (bitmap->bitsPerPixel == 32 && pixels >= kRecycleMinPixels && Spares().size() < kRecycleMax &&
        kept + pixels <= kRecycleMaxPixels)
        Spares().push_back(std::move(bitmap->surface));
    Registry().bitmaps.Remove(bitmap);
    return true;
}

}  // namespace plat
