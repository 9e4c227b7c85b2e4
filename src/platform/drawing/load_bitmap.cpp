/*
 * Finds a bitmap resource by name, decodes it and records the name on the result; a missing
 * resource gives null.
 */
#include "platform/drawing/load_bitmap.h"

#include "platform/drawing/drawing_internal.h"
#include "platform/system/resources.h"

namespace plat {

Bitmap* LoadBitmap(Instance* instance, ResName name) {
    const Resource* found = FindResource(instance, name, RT_BITMAP);
    if (!found) return nullptr;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(instance, found)));
    Bitmap* bitmap = DecodeBitmapImage(data, SizeofResource(instance, found));
    // A failed decode leaves nothing to name.
    if (bitmap) bitmap->picture = name.ToString();
    return bitmap;
}

}  // namespace plat
