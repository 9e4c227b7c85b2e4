#include "tools/tintorel_page/gap_closer.h"

#include <algorithm>
#include <cmath>

namespace tpage {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A line's direction at its end is taken over this many pixels of its middle
// line; an end with less behind it before a fork is a spur of the thinning.
constexpr int kDirectionReach = 8;
constexpr int kLeastBehind = 4;
// A line is followed straight on from its end, and fanned out this far to either side.
constexpr double kFan = 35 * kPi / 180;
constexpr int kFanSteps = 7;
// Two ends face each other when each lies within this angle of the other's direction.
constexpr double kFacing = 45 * kPi / 180;

struct End {
    int x, y;
    double dx, dy;  // the way the line runs out at this end
};

bool On(const LineMap& m, int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight && m[y * kWidth + x]; }

int Neighbours(const LineMap& m, int x, int y) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && On(m, x + dx, y + dy);
    return n;
}

// The middle lines of the lines, one pixel wide (Zhang and Suen's thinning).
LineMap Thin(const LineMap& lines) {
    LineMap m = lines;
    std::vector<int> remove;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            remove.clear();
            for (int y = 1; y + 1 < kHeight; ++y) {
                for (int x = 1; x + 1 < kWidth; ++x) {
                    if (!m[y * kWidth + x]) continue;
                    // The eight neighbours clockwise from the one above.
                    const int p[8] = {On(m, x, y - 1),     On(m, x + 1, y - 1), On(m, x + 1, y),
                                      On(m, x + 1, y + 1), On(m, x, y + 1),     On(m, x - 1, y + 1),
                                      On(m, x - 1, y),     On(m, x - 1, y - 1)};
                    int count = 0, rises = 0;
                    for (int k = 0; k < 8; ++k) {
                        count += p[k];
                        rises += !p[k] && p[(k + 1) % 8];
                    }
                    if (count < 2 || count > 6 || rises != 1) continue;
                    if (pass == 0 ? (p[0] && p[2] && p[4]) || (p[2] && p[4] && p[6])
                                  : (p[0] && p[2] && p[6]) || (p[0] && p[4] && p[6]))
                        continue;
                    remove.push_back(y * kWidth + x);
                }
            }
            for (int i : remove) m[i] = 0;
            changed = changed || !remove.empty();
        }
    }
    return m;
}

// The ends of the middle lines, each with the way its line runs out there.
std::vector<End> Ends(const LineMap& middle) {
    std::vector<End> ends;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!middle[y * kWidth + x] || Neighbours(middle, x, y) != 1) continue;
            // Walk back along the line from its end.
            int px = x, py = y, cx = x, cy = y, walked = 0;
            for (; walked < kDirectionReach; ++walked) {
                int nx = -1, ny = -1, found = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int qx = cx + dx, qy = cy + dy;
                        if ((!dx && !dy) || (qx == px && qy == py) || !On(middle, qx, qy)) continue;
                        // A neighbour of the step before is the same step seen twice.
                        if (walked > 0 && std::abs(qx - px) <= 1 && std::abs(qy - py) <= 1) continue;
                        ++found;
                        nx = qx;
                        ny = qy;
                    }
                if (found != 1) break;
                px = cx;
                py = cy;
                cx = nx;
                cy = ny;
            }
            if (walked < kLeastBehind) continue;
            double dx = x - cx, dy = y - cy, length = std::hypot(dx, dy);
            if (length > 0) ends.push_back({x, y, dx / length, dy / length});
        }
    }
    return ends;
}

// Follows a ray from an end out of its own line and across paper; the first
// line pixel it meets, with the paper crossed, or nothing within reach.
bool Cast(const LineMap& lines, const End& end, double dx, double dy, double reach, double lineWidth, Join& join) {
    constexpr double kStep = 0.5;
    bool out = false;
    double crossedFrom = 0;
    for (double t = kStep; t <= reach + 2 * lineWidth; t += kStep) {
        int x = static_cast<int>(std::lround(end.x + dx * t)), y = static_cast<int>(std::lround(end.y + dy * t));
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
        bool line = lines[y * kWidth + x];
        if (!out) {
            if (!line) {
                out = true;
                crossedFrom = t;
            } else if (t > 2 * lineWidth) {
                return false;  // still on a line: the end runs into another
            }
            continue;
        }
        if (t - crossedFrom > reach) return false;
        if (line) {
            join = {end.x, end.y, x, y, t - crossedFrom};
            return true;
        }
    }
    return false;
}

double Angle(double ax, double ay, double bx, double by) {
    double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la == 0 || lb == 0) return kPi;
    return std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0));
}

struct Candidate {
    Join join;
    int end, other;  // the ends it uses; other is -1 when it meets a line
    double rank;
};

}  // namespace

void DrawJoin(LineMap& lines, const Join& join, double lineWidth) {
    const double radius = std::max(1.0, lineWidth / 2);
    const double length = std::hypot(join.x1 - join.x0, join.y1 - join.y0);
    const int r = static_cast<int>(std::ceil(radius));
    for (double t = 0; t <= length; t += 0.5) {
        double cx = join.x0 + (length > 0 ? (join.x1 - join.x0) * t / length : 0);
        double cy = join.y0 + (length > 0 ? (join.y1 - join.y0) * t / length : 0);
        for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r + 1; ++y)
            for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r + 1; ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
                    std::hypot(x + 0.5 - (cx + 0.5), y + 0.5 - (cy + 0.5)) <= radius)
                    lines[y * kWidth + x] = 1;
    }
}

std::vector<Join> CloseGaps(LineMap& lines, double lineWidth) {
    const std::vector<End> ends = Ends(Thin(lines));
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < ends.size(); ++i) {
        const End& e = ends[i];
        // Another end facing this one: the join two broken halves of a line want.
        for (size_t j = i + 1; j < ends.size(); ++j) {
            const End& f = ends[j];
            double gx = f.x - e.x, gy = f.y - e.y, apart = std::hypot(gx, gy);
            double gap = apart - lineWidth;
            if (gap > kMostGapSeen || apart < 1) continue;
            if (Angle(e.dx, e.dy, gx, gy) > kFacing || Angle(f.dx, f.dy, -gx, -gy) > kFacing) continue;
            candidates.push_back({{e.x, e.y, f.x, f.y, std::max(0.0, gap)}, static_cast<int>(i),
                                  static_cast<int>(j), std::max(0.0, gap) * 0.8});
        }
        // The nearest line straight on, or nearly.
        Candidate best{{}, static_cast<int>(i), -1, 1e9};
        for (int k = -kFanSteps; k <= kFanSteps; ++k) {
            double a = kFan * k / kFanSteps, c = std::cos(a), s = std::sin(a);
            Join join{};
            if (!Cast(lines, e, e.dx * c - e.dy * s, e.dx * s + e.dy * c, kMostGapSeen, lineWidth, join)) continue;
            double rank = join.gap * (1 + std::fabs(a) / kPi);
            if (rank < best.rank) best = {join, static_cast<int>(i), -1, rank};
        }
        if (best.rank < 1e9) candidates.push_back(best);
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
    std::vector<bool> used(ends.size(), false);
    std::vector<Join> open;
    for (const Candidate& c : candidates) {
        if (used[c.end] || (c.other >= 0 && used[c.other])) continue;
        used[c.end] = true;
        if (c.other >= 0) used[c.other] = true;
        if (c.join.gap <= kMostGapClosed) {
            DrawJoin(lines, c.join, lineWidth);
        } else {
            open.push_back(c.join);
        }
    }
    return open;
}

}  // namespace tpage
