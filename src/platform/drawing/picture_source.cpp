#include "platform/drawing/picture_source.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/drawing/drawing_internal.h"

namespace plat {

namespace {

// The parts drawn so far, for the scale in use: a screen asks for the same
// parts at every paint.
struct PartKey {
    std::string name;
    int left, top, right, bottom;
    double scale;
    // Where the part's corner lies off the device grid, in 1/4096 of a pixel.
    int phaseX, phaseY;
    int width, height;
    friend bool operator<(const PartKey& a, const PartKey& b) {
        return std::tie(a.name, a.left, a.top, a.right, a.bottom, a.scale, a.phaseX, a.phaseY, a.width, a.height) <
               std::tie(b.name, b.left, b.top, b.right, b.bottom, b.scale, b.phaseX, b.phaseY, b.width, b.height);
    }
};

constexpr double kPhaseSteps = 4096;
// What the parts may hold before the ones used longest ago go: the pictures
// of a screen and a dialog at the largest scales, a bank change or two more.
constexpr size_t kPartBudgetBytes = size_t{96} << 20;

struct DrawnPart {
    Surface pixels;
    unsigned long lastUse = 0;
};

struct PartCache {
    PictureSource* source = nullptr;
    double scale = 1;  // of the parts held
    std::map<PartKey, DrawnPart> parts;
    size_t bytes = 0;
    unsigned long uses = 0;

    void Forget() {
        parts.clear();
        bytes = 0;
    }
    void KeepWithinBudget() {
        while (bytes > kPartBudgetBytes && parts.size() > 1) {
            auto oldest = parts.begin();
            for (auto it = parts.begin(); it != parts.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            bytes -= static_cast<size_t>(oldest->second.pixels.Width()) * oldest->second.pixels.Height() * 4;
            parts.erase(oldest);
        }
    }
};

PartCache& Cache() {
    static PartCache cache;
    return cache;
}

}  // namespace

void SetPictureSource(PictureSource* source) {
    Cache().Forget();
    Cache().source = source;
}

PictureSource* CurrentPictureSource() { return Cache().source; }

const Surface* DrawnPicturePart(const std::string& name, const Rect& part, DeviceScale scale, double phaseX,
                                double phaseY, int width, int height) {
    PartCache& cache = Cache();
    if (!cache.source || name.empty() || part.IsEmpty() || width <= 0 || height <= 0) return nullptr;
    const PartKey key{name,
                      part.left,
                      part.top,
                      part.right,
                      part.bottom,
                      scale.Factor(),
                      static_cast<int>(std::lround(phaseX * kPhaseSteps)),
                      static_cast<int>(std::lround(phaseY * kPhaseSteps)),
                      width,
                      height};
    // Parts of another scale are of no more use.
    if (key.scale != cache.scale) {
        cache.Forget();
        cache.scale = key.scale;
    }
    auto found = cache.parts.find(key);
    if (found == cache.parts.end()) {
        Surface pixels(width, height);
        const double s = scale.Factor();
        if (!cache.source->DrawPicture(name, s, key.phaseX / kPhaseSteps - s * part.left,
                                       key.phaseY / kPhaseSteps - s * part.top, &pixels))
            return nullptr;
        cache.bytes += static_cast<size_t>(width) * height * 4;
        found = cache.parts.emplace(key, DrawnPart{std::move(pixels), ++cache.uses}).first;
        // The part just drawn is the last the budget lets go.
        cache.KeepWithinBudget();
    }
    found->second.lastUse = ++cache.uses;
    return &found->second.pixels;
}

}  // namespace plat
