#include "tools/tintorel_page/distance_map.h"

#include <cmath>
#include <limits>

namespace tpage {

namespace {

// Farther than any two pixels of the page are apart, squared.
constexpr double kFar = 1e7;

// Squared distances along one row or column, by the lower envelope of the
// parabolas rooted at each sample (Felzenszwalb and Huttenlocher).
void Envelope(const double* f, double* out, int n, std::vector<int>& v, std::vector<double>& z) {
    auto cross = [&](int q, int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p)); };
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    for (int q = 1; q < n; ++q) {
        double s = cross(q, v[k]);
        while (s <= z[k]) s = cross(q, v[--k]);
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        double d = q - v[k];
        out[q] = d * d + f[v[k]];
    }
}

}  // namespace

std::vector<float> DistanceTo(const LineMap& map, uint8_t value) {
    std::vector<double> squared(map.size());
    for (size_t i = 0; i < map.size(); ++i) squared[i] = map[i] == value ? 0 : kFar;
    const int longest = kWidth > kHeight ? kWidth : kHeight;
    std::vector<double> in(longest), out(longest), z(longest + 1);
    std::vector<int> v(longest);
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) in[y] = squared[y * kWidth + x];
        Envelope(in.data(), out.data(), kHeight, v, z);
        for (int y = 0; y < kHeight; ++y) squared[y * kWidth + x] = out[y];
    }
    for (int y = 0; y < kHeight; ++y) {
        Envelope(&squared[y * kWidth], out.data(), kWidth, v, z);
        for (int x = 0; x < kWidth; ++x) squared[y * kWidth + x] = out[x];
    }
    std::vector<float> distance(squared.size());
    for (size_t i = 0; i < squared.size(); ++i) distance[i] = static_cast<float>(std::sqrt(squared[i]));
    return distance;
}

LineMap Thicken(const LineMap& lines, double radius) {
    std::vector<float> distance = DistanceTo(lines, 1);
    LineMap out(lines.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = distance[i] <= radius;
    return out;
}

LineMap WideParts(const LineMap& lines, double radius) {
    // The centres where a disc fits are those at least radius from paper; the
    // disc around each covers the wide part.
    std::vector<float> toPaper = DistanceTo(lines, 0);
    LineMap centres(lines.size());
    for (size_t i = 0; i < centres.size(); ++i) centres[i] = toPaper[i] > radius;
    LineMap wide = Thicken(centres, radius);
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = wide[i] && lines[i];
    return wide;
}

void HollowWideParts(LineMap& lines, double radius, double rimWidth) {
    LineMap wide = WideParts(lines, radius);
    std::vector<float> toPaper = DistanceTo(lines, 0);
    for (size_t i = 0; i < lines.size(); ++i)
        if (wide[i] && toPaper[i] > rimWidth) lines[i] = 0;
}

}  // namespace tpage
