/*
 * Finds a bitmap resource by name and decodes its locked bytes into a new bitmap, or gives null
 * when it is not found.
 */
#include "platform/drawing/load_bitmap.h"

#include "platform/system/resources.h"

namespace plat {

Bitmap* LoadBitmap(Instance* instance, ResName name) {
    const Resource* found = FindResource(instance, name, RT_BITMAP);
    if (!found) return nullptr;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(instance, found)));
    return DecodeBitmapImage(data, SizeofResource(instance, found));
}

}  // namespace plat
