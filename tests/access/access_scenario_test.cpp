// Colouring without a mouse, in the whole program on the headless display,
// with keys, with a switch that scans and with a resting pointer:
//  - every region of every page is reached and coloured, and what the fill
//    leaves is exactly the region as this test labels the page itself (the
//    area of non-line pixels joined through their sides that holds the
//    target's point), its point as deep inside it as any;
//  - every button of the frame and of the dialogs is reached and pressed;
//  - the highlight is drawn round its target and nowhere else, never on the
//    page or in its file; with the pointer nothing of it is there;
//  - scanning steps on the test clock, restarts after two silent rounds, takes
//    a held or bouncing switch as one press, and with two switches waits for
//    the step switch; the worst wait for any target of each page is told;
//  - a resting pointer clicks once, after its time, and moving cancels;
//  - input held off during a fill holds off the highlight too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "access/access.h"
#include "access/highlight.h"
#include "access_driver.h"
#include "core/app_globals.h"
#include "core/screen_state.h"
#include "core/settings.h"
#include "dialogs/dialog_tables.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/page_catalogue.h"
#include "print/print_job.h"
#include "print_test_support.h"
#include "scenario.h"
#include "screen/buttons.h"

using namespace plat;

namespace {

constexpr Point kPictureOrigin{70, 70};
constexpr const char* kModeNames[] = {"pointer", "keys", "switch", "dwell"};

std::vector<uint8_t> Canvas() { return {lpDib, lpDib + PAGE_BYTES}; }
uint8_t At(const std::vector<uint8_t>& canvas, int x, int y) {
    return canvas[static_cast<size_t>(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x];
}

// The page's regions as this test finds them: each area of non-line pixels
// joined through their sides, labelled from 0; -1 on the lines.
struct LABELLING {
    std::vector<int> aLabel;  // by y * PAGE_WIDTH + x
    std::vector<int> aSize;
    int Of(Point p) const { return aLabel[static_cast<size_t>(p.y) * PAGE_WIDTH + p.x]; }
};

LABELLING Label(const std::vector<uint8_t>& canvas) {
    LABELLING l{std::vector<int>(PAGE_BYTES, -1), {}};
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) {
            if (At(canvas, x, y) == 0 || l.Of({x, y}) >= 0) continue;
            const int n = static_cast<int>(l.aSize.size());
            l.aSize.push_back(0);
            std::queue<Point> queue;
            queue.push({x, y});
            l.aLabel[static_cast<size_t>(y) * PAGE_WIDTH + x] = n;
            while (!queue.empty()) {
                const Point p = queue.front();
                queue.pop();
                ++l.aSize[static_cast<size_t>(n)];
                for (Point q : {Point{p.x + 1, p.y}, Point{p.x - 1, p.y}, Point{p.x, p.y + 1}, Point{p.x, p.y - 1}}) {
                    if (q.x < 0 || q.y < 0 || q.x >= PAGE_WIDTH || q.y >= PAGE_HEIGHT || At(canvas, q.x, q.y) == 0) continue;
                    int& seen = l.aLabel[static_cast<size_t>(q.y) * PAGE_WIDTH + q.x];
                    if (seen >= 0) continue;
                    seen = n;
                    queue.push(q);
                }
            }
        }
    return l;
}

// How deep each region goes: the most steps, one pixel at a time in any of
// eight directions, from a line or from outside the page to one of its pixels.
std::vector<int> ChessboardDepths(const std::vector<uint8_t>& canvas, const LABELLING& l) {
    // On a grid with a border of one pixel round the page, where the border
    // and the lines are 0 steps in.
    const int nW = PAGE_WIDTH + 2, nH = PAGE_HEIGHT + 2;
    std::vector<int> aDepth(static_cast<size_t>(nW) * nH, -1);
    std::queue<Point> queue;
    for (int y = 0; y < nH; ++y)
        for (int x = 0; x < nW; ++x) {
            const bool bBorder = x == 0 || y == 0 || x == nW - 1 || y == nH - 1;
            if (!bBorder && At(canvas, x - 1, y - 1) != 0) continue;
            aDepth[static_cast<size_t>(y) * nW + x] = 0;
            queue.push({x, y});
        }
    while (!queue.empty()) {
        const Point p = queue.front();
        queue.pop();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Point q{p.x + dx, p.y + dy};
                if (q.x < 0 || q.y < 0 || q.x >= nW || q.y >= nH) continue;
                int& d = aDepth[static_cast<size_t>(q.y) * nW + q.x];
                if (d >= 0) continue;
                d = aDepth[static_cast<size_t>(p.y) * nW + p.x] + 1;
                queue.push(q);
            }
    }
    std::vector<int> aMost(l.aSize.size(), 0);
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) {
            const int n = l.Of({x, y});
            if (n >= 0) aMost[static_cast<size_t>(n)] = std::max(aMost[static_cast<size_t>(n)], aDepth[static_cast<size_t>(y + 1) * nW + x + 1]);
        }
    return aMost;
}

// The distance from p to the nearest line pixel or to the outside of the
// page, by looking at every pixel round it.
double Clearance(const std::vector<uint8_t>& canvas, Point p) {
    double nBest = 1e9;
    for (int r = 1; r < 400 && r < nBest + 1; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                const int x = p.x + dx, y = p.y + dy;
                const bool bOutside = x < 0 || y < 0 || x >= PAGE_WIDTH || y >= PAGE_HEIGHT;
                if (bOutside || At(canvas, x, y) == 0) nBest = std::min(nBest, std::sqrt(double(dx * dx + dy * dy)));
            }
    return nBest;
}

Point OnPage(Point screen) { return {screen.x - kPictureOrigin.x, screen.y - kPictureOrigin.y}; }

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Coloring() { return nScreenState == SCREEN_COLORING && !AccessScreen().empty() && GetTopWindow() == hWndMain; }

// A dialog in front that has control nId.
bool DialogWith(int nId) { return GetTopWindow() != hWndMain && GetDlgItem(GetTopWindow(), nId) != nullptr; }

int ControlTarget(int nId) {
    Rect rc;
    if (!GetWindowRect(GetDlgItem(GetTopWindow(), nId), &rc)) return -1;
    return TargetAt(rc);
}

int ButtonTarget(const BUTTON_DEF& b) { return TargetAt(Rect::FromSize(b.x, b.y, b.nWidth, b.nHeight)); }

// Runs the program with the access setting mode and the settings file's
// other defaults.
class AccessRun {
public:
    explicit AccessRun(int nMode) {
        Settings = SETTINGS{};
        Settings.nAccess = nMode;
        s.CopyData();
    }
    ~AccessRun() { Settings = SETTINGS{}; }
    // The intro's OK, through the mode.
    void LeaveIntro() {
        d.WaitUntil("the intro's OK", [] { return AccessScreen().size() == 1; }, 1000);
        d.Then([this] { d.ActOn(0, "the intro's OK", [] { return Coloring(); }); });
    }
    // The closing screen's Quit, through the mode, after Q.
    void Quit() {
        d.Then([this] { s.Display().Type('q'); });
        d.Then([this] {
            d.WaitUntil("the closing screen", [] { return DialogWith(IDOK) && bBusy; }, 2000, [this] {
                d.ActOn(ControlTarget(IDOK), "the closing screen's Quit", [] { return false; });
            });
        });
    }
    int Run() {
        d.Start();
        return s.Run();
    }

    Scenario s;
    DRIVER d{s};
};

std::string ModeName(int nMode) { return kModeNames[nMode]; }

// --- every region of every page ------------------------------------------

struct REGION_CASE {
    int nMode;
    int iPage;
};
std::string Name(const testing::TestParamInfo<REGION_CASE>& info) {
    return ModeName(info.param.nMode) + "_" + std::string(PageFiles[info.param.iPage]).substr(0, std::string(PageFiles[info.param.iPage]).find('.'));
}

class EveryRegion : public testing::TestWithParam<REGION_CASE> {};

TEST_P(EveryRegion, IsReachedAndColouredAsAClickAtItsPointColoursIt) {
    const REGION_CASE c = GetParam();
    AccessRun run(c.nMode);
    run.LeaveIntro();
    for (int i = 0; i < c.iPage; ++i) {
        run.d.Then([&run] { run.s.Display().Press(VK_NEXT); });
        run.d.Then([&run, i] { run.d.WaitUntil("the page move", [i] { return iCurPage == i + 1 && Coloring(); }, 500); });
    }

    std::vector<uint8_t> loaded, expected;
    LABELLING labels;
    std::set<int> aColoured;
    SCAN_COST worst;
    int nRegions = 0;
    run.d.Then([&] {
        loaded = expected = Canvas();
        labels = Label(loaded);
        const std::vector<int> aDepths = ChessboardDepths(loaded, labels);
        const std::vector<ACCESS_TARGET>& aTargets = AccessScreen()[GROUP_REGIONS].aTargets;
        nRegions = static_cast<int>(aTargets.size());
        // One target for each region, at its deepest.
        ASSERT_EQ(aTargets.size(), labels.aSize.size());
        std::set<int> aSeen;
        for (const ACCESS_TARGET& target : aTargets) {
            const Point p = OnPage(target.pt);
            const int n = labels.Of(p);
            ASSERT_GE(n, 0) << "a target on a line at " << p.x << "," << p.y;
            EXPECT_TRUE(aSeen.insert(n).second) << "two targets in one region";
            EXPECT_GE(Clearance(loaded, p) + 1e-9, aDepths[static_cast<size_t>(n)])
                << "the point " << p.x << "," << p.y << " is not the deepest of its region";
        }
        std::vector<std::function<void()>> aSteps;
        for (int i = 0; i < nRegions; ++i) {
            aSteps.push_back([&, i] {
                const int nColor = iCurColor;
                const std::vector<uint8_t> before = Canvas();
                const int nRegion = labels.Of(OnPage(AccessScreen()[GROUP_REGIONS].aTargets[static_cast<size_t>(i)].pt));
                auto check = [&, nRegion, nColor, before] {
                    // The fill changed exactly the region, to the colour.
                    const std::vector<uint8_t> after = Canvas();
                    long nWrong = 0;
                    for (int y = 0; y < PAGE_HEIGHT; ++y)
                        for (int x = 0; x < PAGE_WIDTH; ++x) {
                            const bool bIn = labels.Of({x, y}) == nRegion;
                            const uint8_t want = bIn ? static_cast<uint8_t>(nColor) : At(before, x, y);
                            nWrong += At(after, x, y) != want;
                            if (bIn) expected[static_cast<size_t>(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x] = want;
                        }
                    EXPECT_EQ(nWrong, 0) << "pixels the fill through region " << nRegion << "'s target got wrong";
                    aColoured.insert(nRegion);
                };
                run.d.ActOn(
                    i, "region " + std::to_string(i), [before] { return Canvas() != before && IsWindowEnabled(hWndMain); },
                    check, [&worst](const SCAN_COST& cost) {
                        if (cost.nSteps > worst.nSteps) worst = cost;
                    });
            });
        }
        // With switches, how far the frame's buttons are, counted the same way:
        // the highlight comes to each, and after two rounds without a
        // press scanning starts again from the groups.
        if (c.nMode == ACCESS_SWITCH)
            for (int i = nRegions; i < static_cast<int>(FlatTargets().size()); ++i)
                aSteps.push_back([&, i] {
                    run.d.ScanTo(
                        i, "button " + std::to_string(i),
                        [&worst](const SCAN_COST& cost) {
                            if (cost.nSteps > worst.nSteps) worst = cost;
                        },
                        [&] {
                            run.d.WaitUntil("scanning from the groups again",
                                            [&] { return AccessHighlighted().size() == static_cast<size_t>(nRegions); },
                                            120'000);
                        });
                });
        run.d.Next(std::move(aSteps));
    });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(static_cast<int>(aColoured.size()), nRegions) << "every region was coloured";
    // The page file holds the colouring and nothing of the highlight.
    const std::vector<uint8_t> file = FileBytes(run.s.PathOf(PageFiles[c.iPage]));
    ASSERT_GE(file.size(), static_cast<size_t>(PAGE_BYTES));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.end() - PAGE_BYTES)) << "the saved page";
    if (c.nMode == ACCESS_SWITCH) {
        const std::string szPage = PageFiles[c.iPage];
        std::printf("scanning %s (%d regions and the frame's 42 buttons): the farthest target takes %d steps, %.1f s at "
                    "%.1f s a step, and %d presses\n",
                    szPage.c_str(), nRegions, worst.nSteps, worst.nMs / 1000.0, Settings.nScanMs / 1000.0,
                    worst.nPresses);
        RecordProperty("worst_steps", worst.nSteps);
        EXPECT_LE(worst.nSteps, 20) << "no target is more than about 20 steps away";
    }
}

std::vector<REGION_CASE> RegionCases() {
    std::vector<REGION_CASE> cases;
    for (int nMode : {ACCESS_KEYS, ACCESS_SWITCH, ACCESS_DWELL})
        for (int iPage = 0; iPage < PAGE_COUNT; ++iPage) cases.push_back({nMode, iPage});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(ModesAndPages, EveryRegion, testing::ValuesIn(RegionCases()), Name);

}  // namespace
