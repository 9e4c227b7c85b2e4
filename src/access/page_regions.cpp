#include "access/page_regions.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

constexpr int64_t kFar = std::numeric_limits<int32_t>::max();

// One line of the squared distance transform (Felzenszwalb and Huttenlocher):
// f holds each place's squared distance along the other axis (kFar: none),
// d gets the squared distance to the nearest place that has one.
void DistanceLine(const std::vector<int64_t>& f, std::vector<int64_t>& d, std::vector<int>& v, std::vector<double>& z) {
    const int n = static_cast<int>(f.size());
    int k = -1;
    for (int q = 0; q < n; ++q) {
        if (f[q] >= kFar) continue;
        double s = 0;
        while (k >= 0) {
            const int p = v[k];
            s = (static_cast<double>(f[q] + static_cast<int64_t>(q) * q) -
                 static_cast<double>(f[p] + static_cast<int64_t>(p) * p)) /
                (2.0 * (q - p));
            if (s > z[k]) break;
            --k;
        }
        ++k;
        v[k] = q;
        z[k] = k == 0 ? -1e300 : s;
        z[k + 1] = 1e300;
    }
    for (int q = 0, j = 0; q < n; ++q) {
        if (k < 0) {
            d[q] = kFar;
            continue;
        }
        while (z[j + 1] < q) ++j;
        const int64_t dq = q - v[j];
        d[q] = f[v[j]] + dq * dq;
    }
}

}  // namespace

std::vector<PAGE_REGION> FindPageRegions(const uint8_t* lpPixels, int nWidth, int nHeight) {
    std::vector<PAGE_REGION> aRegions;
    if (!lpPixels || nWidth <= 0 || nHeight <= 0) return aRegions;
    auto IsLine = [&](int x, int y) { return lpPixels[static_cast<size_t>(nHeight - 1 - y) * nWidth + x] == 0; };

    // The squared distance of every pixel to the nearest line pixel or to
    // the outside of the page, on a grid with a border of one pixel all round.
    const int nW = nWidth + 2, nH = nHeight + 2;
    std::vector<int64_t> aDist(static_cast<size_t>(nW) * nH);
    for (int y = 0; y < nH; ++y)
        for (int x = 0; x < nW; ++x) {
            const bool bEdge = x == 0 || y == 0 || x == nW - 1 || y == nH - 1;
            aDist[static_cast<size_t>(y) * nW + x] = bEdge || IsLine(x - 1, y - 1) ? 0 : kFar;
        }
    const int nLongest = std::max(nW, nH);
    std::vector<int64_t> f(nLongest), d(nLongest);
    std::vector<int> v(nLongest);
    std::vector<double> z(nLongest + 1);
    f.resize(nH), d.resize(nH);
    for (int x = 0; x < nW; ++x) {
        for (int y = 0; y < nH; ++y) f[y] = aDist[static_cast<size_t>(y) * nW + x];
        DistanceLine(f, d, v, z);
        for (int y = 0; y < nH; ++y) aDist[static_cast<size_t>(y) * nW + x] = d[y];
    }
    f.resize(nW), d.resize(nW);
    for (int y = 0; y < nH; ++y) {
        std::copy_n(aDist.begin() + static_cast<ptrdiff_t>(y) * nW, nW, f.begin());
        DistanceLine(f, d, v, z);
        std::copy_n(d.begin(), nW, aDist.begin() + static_cast<ptrdiff_t>(y) * nW);
    }

    // Each region in turn, from its first pixel, as the fill would spread
    // from it; its deepest pixel is the first one found at the greatest depth.
    std::vector<int> aLabel(static_cast<size_t>(nWidth) * nHeight, -1);
    std::vector<plat::Point> aQueue;
    for (int y0 = 0; y0 < nHeight; ++y0)
        for (int x0 = 0; x0 < nWidth; ++x0) {
            if (IsLine(x0, y0) || aLabel[static_cast<size_t>(y0) * nWidth + x0] >= 0) continue;
            const int nLabel = static_cast<int>(aRegions.size());
            PAGE_REGION region{{x0, y0}, 0, 0};
            int64_t nBest = -1;
            aQueue.assign(1, {x0, y0});
            aLabel[static_cast<size_t>(y0) * nWidth + x0] = nLabel;
            for (size_t i = 0; i < aQueue.size(); ++i) {
                const plat::Point p = aQueue[i];
                ++region.nPixels;
                const int64_t nDist = aDist[static_cast<size_t>(p.y + 1) * nW + p.x + 1];
                if (nDist > nBest ||
                    (nDist == nBest && (p.y < region.pt.y || (p.y == region.pt.y && p.x < region.pt.x)))) {
                    nBest = nDist;
                    region.pt = p;
                }
                const plat::Point aNext[4] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
                for (const plat::Point& n : aNext) {
                    if (n.x < 0 || n.y < 0 || n.x >= nWidth || n.y >= nHeight || IsLine(n.x, n.y)) continue;
                    int& nSeen = aLabel[static_cast<size_t>(n.y) * nWidth + n.x];
                    if (nSeen >= 0) continue;
                    nSeen = nLabel;
                    aQueue.push_back(n);
                }
            }
            int nDepth = 0;
            while (static_cast<int64_t>(nDepth + 1) * (nDepth + 1) <= nBest) ++nDepth;
            region.nDepth = nDepth;
            aRegions.push_back(region);
        }
    return aRegions;
}
