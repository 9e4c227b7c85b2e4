#include "platform/drawing/indexed_enlargement.h"

#include <algorithm>

#include "platform/drawing/traced_lines.h"

namespace plat {

Rect EnlargeIndexedPicture(const IndexedPicture& picture, const Rect& part, const ScaledTarget& target) {
    // Only the picture's own pixels, and of those only the stored rows.
    auto storedTop = [&](long long storageRow) { return picture.bottomUp ? picture.height - 1 - storageRow : storageRow; };
    const long long a = storedTop(picture.firstStored), b = storedTop(picture.endStored - 1);
    const int top = static_cast<int>(std::max(0LL, std::min(a, b)));
    const int bottom = static_cast<int>(std::min<long long>(picture.height, std::max(a, b) + 1));
    const Rect p = part.Intersect({0, top, picture.width, bottom});
    if (p.IsEmpty() || picture.endStored <= picture.firstStored) return {};
    const Rect& clip = target.clip;
    if (clip.IsEmpty()) return {};

    // The stored rows as an image of their own, which begins with them.
    const IndexImage stored{picture.bits, picture.width, bottom - top, static_cast<int>(picture.stride),
                            picture.bottomUp};
    const double s = target.scale.Factor();
    const ImagePlacement placement{s, target.shift.x + target.at.x * s, target.shift.y + (target.at.y + top) * s};
    const DeviceTarget device{target.pixels + static_cast<long long>(clip.top) * target.stride + clip.left,
                              target.stride, clip};
    const Rect within = p.Offset(0, -top);
    // The page's lines, traced when it loaded, are drawn smooth; any other
    // picture shows each pixel's colour in the device pixels it covers.
    TracedLines* lines = top == 0 && bottom == picture.height ? FindTracedLines(picture.bits) : nullptr;
    if (lines) return lines->Draw(stored, picture.palette, placement, within, device);
    TracedLines plain;
    return plain.Draw(stored, picture.palette, placement, within, device);
}

}  // namespace plat
