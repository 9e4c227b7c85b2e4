// A fill and a wipe on a display at scale 3.6, frame by frame, against the
// page's own pixels and its regions labelled here: away from the lines every
// region shows its colour exactly; the lines are smooth curves, not enlarged
// pixels; a region's colour reaches the ink with no gap and never shows on
// the other side of a line; and the frames show, one for one, the pictures
// the same run shows at 800 x 600.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "page/canvas.h"
#include "page_test_support.h"
#include "platform/drawing/device_scale.h"
#include "scenario.h"
#include "screen/buttons.h"

using namespace plat;
using page_test::kPictureArea;

namespace {

// Diamond rings one pixel wide, their sides diagonal staircases, and a
// straight upright line through them.
bool IsPaper(int x, int y) { return (std::abs(x - 330) + std::abs(y - 230)) % 37 != 0 && x != 500; }

unsigned Channel(Pixel p, int c) { return (p >> (8 * c)) & 0xFF; }

// The share of black ink over base that gives shown, or -1 when shown is no
// such mixture.
double InkOver(Pixel base, Pixel shown) {
    unsigned top = 0;
    for (int c = 0; c < 3; ++c) top = std::max(top, Channel(base, c));
    const double keep = top == 0 ? 0 : static_cast<double>(Channel(shown, 0) + Channel(shown, 1) + Channel(shown, 2)) /
                                           (Channel(base, 0) + Channel(base, 1) + Channel(base, 2));
    if (keep > 1.01) return -1;
    for (int c = 0; c < 3; ++c)
        if (std::fabs(Channel(shown, c) - Channel(base, c) * keep) > 2) return -1;
    return 1 - std::min(keep, 1.0);
}

// The page's regions: 4-connected pixels that are no line, as the fill spreads.
std::vector<int> Regions() {
    std::vector<int> label(static_cast<size_t>(PAGE_WIDTH) * PAGE_HEIGHT, -1);
    int next = 0;
    for (int start = 0; start < PAGE_WIDTH * PAGE_HEIGHT; ++start) {
        if (!IsPaper(start % PAGE_WIDTH, start / PAGE_WIDTH) || label[start] >= 0) continue;
        std::vector<int> stack{start};
        label[start] = next;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % PAGE_WIDTH, y = i / PAGE_WIDTH;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& p : around) {
                if (p[0] < 0 || p[0] >= PAGE_WIDTH || p[1] < 0 || p[1] >= PAGE_HEIGHT) continue;
                const int j = p[1] * PAGE_WIDTH + p[0];
                if (IsPaper(p[0], p[1]) && label[j] < 0) {
                    label[j] = next;
                    stack.push_back(j);
                }
            }
        }
        ++next;
    }
    return label;
}

// The regions a device pixel may show the colour of.
struct Candidates {
    int n = 0;
    int16_t region[4] = {};
    void Add(int r) {
        if (n < 4 && std::find(region, region + n, r) == region + n) region[n++] = static_cast<int16_t>(r);
    }
    bool Has(int r) const { return std::find(region, region + n, r) != region + n; }
};

struct Findings {
    long wrongColour = 0;  // a device pixel away from the lines not its region's colour
    long gaps = 0;         // neither ink nor ink over a colour of the pixel or one beside it
    long crossed = 0;      // a region's colour joined to another region's past a line
    long lineDevice = 0;   // device pixels of line pixels
    long lineSoft = 0;     // of those, partly covered by ink
};

class ScaledPage {
public:
    explicit ScaledPage(DeviceScale scale)
        : scale_(scale), device_(scale.ToDevice(kPictureArea)), region_(Regions()) {}

    // Checks a frame at the scale against the picture the page shows at
    // 800 x 600 at that moment: the colours of every device pixel, and that
    // the device pixels showing a colour more than ink, joined side by side,
    // belong to one region each.
    void Check(const Surface& frame, const std::vector<Pixel>& logical, Findings& found) const {
        const int w = device_.Width(), h = device_.Height();
        std::vector<Candidates> regions(static_cast<size_t>(w) * h);
        for (int dy = device_.top; dy < device_.bottom; ++dy)
            for (int dx = device_.left; dx < device_.right; ++dx) {
                const int x = static_cast<int>(scale_.UnitOf(dx)) - kPictureArea.left;
                const int y = static_cast<int>(scale_.UnitOf(dy)) - kPictureArea.top;
                const size_t i = static_cast<size_t>(dy - device_.top) * w + (dx - device_.left);
                found.gaps += Look(frame.At(dx, dy), logical, x, y, regions[i], found) < 0;
            }
        std::vector<bool> seen(regions.size(), false);
        for (size_t start = 0; start < regions.size(); ++start) {
            if (regions[start].n == 0 || seen[start]) continue;
            // The regions every pixel of this patch may be: the first pixel's,
            // narrowed by each one met.
            Candidates common = regions[start];
            std::vector<size_t> stack{start};
            seen[start] = true;
            while (!stack.empty()) {
                const size_t i = stack.back();
                stack.pop_back();
                Candidates both;
                for (int k = 0; k < common.n; ++k)
                    if (regions[i].Has(common.region[k])) both.Add(common.region[k]);
                if (both.n == 0) ++found.crossed;
                else common = both;
                const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
                const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& p : around) {
                    if (p[0] < 0 || p[0] >= w || p[1] < 0 || p[1] >= h) continue;
                    const size_t j = static_cast<size_t>(p[1]) * w + p[0];
                    if (regions[j].n > 0 && !seen[j]) {
                        seen[j] = true;
                        stack.push_back(j);
                    }
                }
            }
        }
    }

private:
    // Ink's share of a device pixel that shows page pixel (x, y), and the
    // regions whose colour it may be under the ink; -1 for a gap. regions
    // stays empty where the pixel is mostly ink.
    double Look(Pixel shown, const std::vector<Pixel>& logical, int x, int y, Candidates& regions,
                Findings& found) const {
        auto Colour = [&](int px, int py) { return logical[static_cast<size_t>(py) * PAGE_WIDTH + px]; };
        if (IsPaper(x, y)) {
            const double ink = InkOver(Colour(x, y), shown);
            if (ink < 0) return -1;
            if (ink < 0.5) regions.Add(region_[y * PAGE_WIDTH + x]);
            if (!NearLine(x, y) && shown != Colour(x, y)) ++found.wrongColour;
            return ink;
        }
        ++found.lineDevice;
        if (Channel(shown, 0) <= 2 && Channel(shown, 1) <= 2 && Channel(shown, 2) <= 2) return 1;
        ++found.lineSoft;
        double best = -1;
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, PAGE_HEIGHT - 1); ++ny)
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, PAGE_WIDTH - 1); ++nx) {
                if (!IsPaper(nx, ny)) continue;
                const double ink = InkOver(Colour(nx, ny), shown);
                if (ink < 0) continue;
                if (ink < 0.5) regions.Add(region_[ny * PAGE_WIDTH + nx]);
                best = std::max(best, ink);
            }
        return best;
    }

    // Within one pixel of a line, where the curves may reach.
    static bool NearLine(int x, int y) {
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, PAGE_HEIGHT - 1); ++ny)
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, PAGE_WIDTH - 1); ++nx)
                if (!IsPaper(nx, ny)) return true;
        return false;
    }

    DeviceScale scale_;
    Rect device_;
    std::vector<int> region_;
};

// A picture of the page as the screen shows it at 800 x 600.
using PagePicture = std::vector<Pixel>;

PagePicture PictureOf(const Surface& frame) {
    PagePicture picture(static_cast<size_t>(PAGE_WIDTH) * PAGE_HEIGHT);
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x)
            picture[static_cast<size_t>(y) * PAGE_WIDTH + x] = frame.At(kPictureArea.left + x, kPictureArea.top + y);
    return picture;
}

uint64_t DeviceHash(const Surface& frame, const Rect& device) { return page_test::PictureHash(frame, device); }

// While a fill of the middle diamond, a fill of the corner and a wipe run at
// the given output size, calls shown with each distinct picture of the page
// area presented.
void RunShowing(int width, int height, const std::function<void(const Surface&, const Rect&)>& shown) {
    Scenario s;
    s.CopyData();
    page_test::WriteFile(s.PathOf("kite.tpg"), page_test::OneBitPageFile(IsPaper));
    s.Display().SetOutputSize(width, height);
    const Rect device = DeviceScale::ToFit(800, 600, width, height).ToDevice(kPictureArea);
    bool bRecording = false;
    uint64_t last = 0;
    s.Display().SetPresentObserver([&](const Surface& frame) {
        if (!bRecording) return;
        const uint64_t h = DeviceHash(frame, device);
        if (h == last) return;
        last = h;
        shown(frame, device);
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        bRecording = true;
        shown(s.Display().Frame(), device);
        last = DeviceHash(s.Display().Frame(), device);
        s.Display().Click(Centre(aColorButtons[3]));
    });
    s.Step([&] { s.Display().Click({kPictureArea.left + 331, kPictureArea.top + 230}); });
    s.Step([&] { s.Display().Click(Centre(aColorButtons[11])); });
    s.Step([&] { s.Display().Click({kPictureArea.left + 20, kPictureArea.top + 20}); });
    s.Step([&] { s.Display().Click(Centre(aCommandButtons[2])); });
    s.Step([&] {
        bRecording = false;
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Display().StepsLeft(), 0u);
}

// The program runs once per process: the run at 800 x 600 is made in a
// child, which hands its pictures back through a pipe.
std::vector<PagePicture> PicturesAt800x600() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::vector<PagePicture> pictures;
        RunShowing(800, 600, [&](const Surface& frame, const Rect&) { pictures.push_back(PictureOf(frame)); });
        const bool ok = !testing::Test::HasFailure();
        auto put = [&](const void* p, size_t n) { return write(fds[1], p, n) == static_cast<ssize_t>(n); };
        const size_t n = ok ? pictures.size() : 0;
        put(&n, sizeof n);
        for (size_t i = 0; i < n; ++i) put(pictures[i].data(), pictures[i].size() * sizeof(Pixel));
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    size_t n = 0;
    std::vector<PagePicture> pictures;
    FILE* in = fdopen(fds[0], "rb");
    if (in && fread(&n, sizeof n, 1, in) == 1) {
        pictures.assign(n, PagePicture(static_cast<size_t>(PAGE_WIDTH) * PAGE_HEIGHT));
        for (PagePicture& p : pictures)
            if (fread(p.data(), sizeof(Pixel), p.size(), in) != p.size()) pictures.clear();
    }
    if (in) fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run at 800 x 600 failed";
    return pictures;
}

TEST(ScaledFrames, AFillAndAWipeAtScale36ShowThePageUnderSmoothLines) {
    const std::vector<PagePicture> logical = PicturesAt800x600();
    ASSERT_GT(logical.size(), 10u) << "the fills and the wipe showed too few frames to compare";
    const DeviceScale scale(3.6);
    const ScaledPage page(scale);
    Findings found;
    size_t n = 0;
    RunShowing(2880, 2160, [&](const Surface& frame, const Rect&) {
        if (n < logical.size()) page.Check(frame, logical[n], found);
        ++n;
    });
    EXPECT_EQ(n, logical.size()) << "the frames at 3.6 are not one for one those at 800 x 600";
    EXPECT_EQ(found.wrongColour, 0) << "device pixels away from the lines not their region's colour";
    EXPECT_EQ(found.gaps, 0) << "device pixels neither ink nor ink over a colour beside them";
    EXPECT_EQ(found.crossed, 0) << "device pixels of a region's colour past its line";
    // Lines enlarged pixel by pixel would be all ink.
    EXPECT_GT(found.lineSoft, found.lineDevice / 5) << found.lineSoft << " of " << found.lineDevice;
}

}  // namespace
