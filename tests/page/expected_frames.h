#pragma once
// The frames the fill and the wipe must show, worked out from their rules
// alone, apart from the code that draws them.

#include <cstddef>
#include <deque>
#include <vector>

#include "page/canvas.h"
#include "platform/drawing/geometry.h"

namespace page_test {

// A fill shows a frame after every 2,501 points it takes, and a region of n
// pixels takes n + 1 (the last finds nothing more to take); the final draw
// follows. How many presents a fill of a region of n pixels makes.
inline size_t FillPresents(size_t nRegionPixels) { return (nRegionPixels + 1) / 2501 + 1; }

struct WIPE_FRAME {
    int nPoints;       // points taken in this frame
    plat::Point last;  // the last of them
    int nVisited;      // pixels visited by the end of it
};

// The frames of a wipe, worked out on a plain array: breadth-first from the
// centre over every pixel, neighbours above, below, left, right, a frame each
// time a point's x + y reaches 6 more than the previous frame's last point.
inline std::vector<WIPE_FRAME> ExpectedWipeFrames() {
    std::vector<bool> visited(PAGE_BYTES, false);
    std::deque<plat::Point> queue{{330, 230}};
    plat::Point cur{330, 230}, mark = cur;
    int nVisited = 0;
    std::vector<WIPE_FRAME> frames;
    while (!queue.empty()) {
        int nPoints = 0;
        while (!queue.empty() && cur.x + cur.y < mark.x + mark.y + 6) {
            cur = queue.front();
            queue.pop_front();
            ++nPoints;
            const plat::Point aNext[] = {{cur.x, cur.y - 1}, {cur.x, cur.y + 1}, {cur.x - 1, cur.y}, {cur.x + 1, cur.y}};
            for (plat::Point n : aNext) {
                if (n.x < 0 || n.y < 0 || n.x >= PAGE_WIDTH || n.y >= PAGE_HEIGHT || visited[n.y * PAGE_WIDTH + n.x]) continue;
                visited[n.y * PAGE_WIDTH + n.x] = true;
                ++nVisited;
                queue.push_back(n);
            }
        }
        mark = cur;
        frames.push_back({nPoints, cur, nVisited});
    }
    return frames;
}

}  // namespace page_test
