#include "access/navigation.h"

#include <cstdlib>
#include <limits>

#include "platform/window/backend.h"

namespace {

// The best of the targets that lie within the cone from (x, y), -1 if none:
// the nearest, where a step aside counts twice a step ahead, so that what
// lies straight ahead wins over what is a little nearer but off the line.
int NearestAhead(std::span<const plat::Point> aPoints, int iFrom, long long x, long long y, int dx, int dy) {
    int iBest = -1;
    long long nBest = std::numeric_limits<long long>::max();
    for (int i = 0; i < static_cast<int>(aPoints.size()); ++i) {
        if (i == iFrom) continue;
        const long long vx = aPoints[i].x - x, vy = aPoints[i].y - y;
        const long long nAhead = vx * dx + vy * dy;
        const long long nAside = std::llabs(vx * dy - vy * dx);
        if (nAhead <= 0 || nAside > nAhead) continue;
        const long long nScore = nAhead + 2 * nAside;
        if (nScore < nBest) {
            nBest = nScore;
            iBest = i;
        }
    }
    return iBest;
}

}  // namespace

int TargetInDirection(std::span<const plat::Point> aPoints, int iFrom, ACCESS_DIRECTION direction) {
    if (iFrom < 0 || iFrom >= static_cast<int>(aPoints.size())) return iFrom;
    const int dx = direction == GO_LEFT ? -1 : direction == GO_RIGHT ? 1 : 0;
    const int dy = direction == GO_UP ? -1 : direction == GO_DOWN ? 1 : 0;
    const plat::Point from = aPoints[iFrom];
    int iNext = NearestAhead(aPoints, iFrom, from.x, from.y, dx, dy);
    if (iNext >= 0) return iNext;
    // Round to the far side: the same search from a screen's width (or
    // height) back the other way.
    const int nSpan = dx != 0 ? plat::kScreenWidth : plat::kScreenHeight;
    iNext = NearestAhead(aPoints, iFrom, from.x - static_cast<long long>(dx) * nSpan,
                         from.y - static_cast<long long>(dy) * nSpan, dx, dy);
    return iNext >= 0 ? iNext : iFrom;
}
