#include "platform/drawing/indexed_enlargement.h"

#include <algorithm>
#include <vector>

namespace plat {

Rect EnlargeIndexedPicture(const IndexedPicture& picture, const Rect& part, const ScaledTarget& target) {
    // Only the picture's own pixels, and of those only the stored rows.
    auto storedTop = [&](long long storageRow) { return picture.bottomUp ? picture.height - 1 - storageRow : storageRow; };
    const long long a = storedTop(picture.firstStored), b = storedTop(picture.endStored - 1);
    const Rect stored{0, static_cast<int>(std::max(0LL, std::min(a, b))), picture.width,
                      static_cast<int>(std::min<long long>(picture.height, std::max(a, b) + 1))};
    const Rect p = part.Intersect(stored);
    if (p.IsEmpty() || picture.endStored <= picture.firstStored) return {};
    const DeviceScale& s = target.scale;
    const Rect device = Rect{static_cast<int>(s.Edge(target.at.x + p.left) + target.shift.x),
                             static_cast<int>(s.Edge(target.at.y + p.top) + target.shift.y),
                             static_cast<int>(s.Edge(target.at.x + p.right) + target.shift.x),
                             static_cast<int>(s.Edge(target.at.y + p.bottom) + target.shift.y)}
                            .Intersect(target.clip);
    if (device.IsEmpty()) return {};
    std::vector<int> columns(device.Width());
    for (int i = 0; i < device.Width(); ++i)
        columns[i] = static_cast<int>(s.UnitOf(device.left + i - target.shift.x) - target.at.x);
    for (int py = device.top; py < device.bottom; ++py) {
        const long long row = s.UnitOf(py - target.shift.y) - target.at.y;
        const long long storage = picture.bottomUp ? picture.height - 1 - row : row;
        const uint8_t* src = picture.bits + (storage - picture.firstStored) * picture.stride;
        Pixel* dst = target.pixels + static_cast<long long>(py) * target.stride + device.left;
        for (int i = 0; i < device.Width(); ++i) dst[i] = picture.palette[src[columns[i]]];
    }
    return device;
}

}  // namespace plat
