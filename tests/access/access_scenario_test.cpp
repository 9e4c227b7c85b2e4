// Colouring without a mouse, in the whole program on the headless display,
// with keys, with a switch that scans and with a resting pointer:
//  - every region of every page is reached and coloured, and what the fill
//    leaves is exactly the region as this test labels the page itself (the
//    area of non-line pixels joined through their sides that holds the
//    target's point), its point as deep inside it as any;
//  - every button of the frame and of the dialogs is reached and pressed;
//  - the highlight is drawn round its target and nowhere else, never on the
//    page or in its file, at a larger scale at the device's resolution; with
//    the pointer nothing of it is there;
//  - scanning steps on the test clock, restarts after two silent rounds, takes
//    a held or bouncing switch as one press, and with two switches waits for
//    the step switch; the worst wait for any target of each page is told;
//  - a resting pointer clicks once, after its time, and moving cancels;
//  - input held off during a fill holds off the highlight too;
//  - each child's tile of the children's screen is chosen in each way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "access/access.h"
#include "access/highlight.h"
#include "access_driver.h"
#include "core/app_globals.h"
#include "core/children.h"
#include "core/screen_state.h"
#include "core/settings.h"
#include "dialogs/dialog_tables.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/page_catalogue.h"
#include "platform/print/print_system.h"
#include "print/print_job.h"
#include "png_file.h"
#include "print_test_support.h"
#include "scenario.h"
#include "screen/buttons.h"
#include "screen/picker_screen.h"

using namespace plat;

namespace {

constexpr const char* kModeNames[] = {"pointer", "keys", "switch", "dwell"};

std::vector<uint8_t> Canvas() {
    const uint8_t* pixels = lpDib;
    return {pixels, pixels + PAGE_BYTES};
}
uint8_t At(const std::vector<uint8_t>& canvas, int x, int y) {
    return canvas[PixelOffset(x, y)];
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
                    if (q.x < 0 || q.y < 0 || q.x >= PAGE_WIDTH || q.y >= PAGE_HEIGHT || At(canvas, q.x, q.y) == 0)
                        continue;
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
            if (n >= 0)
                aMost[static_cast<size_t>(n)] =
                    std::max(aMost[static_cast<size_t>(n)], aDepth[static_cast<size_t>(y + 1) * nW + x + 1]);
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

Point OnPage(Point screen) { return {screen.x - CANVAS_LEFT, screen.y - CANVAS_TOP}; }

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
    // The intro's OK, through the mode, and what it brings.
    void LeaveIntro(std::function<bool()> effect = Coloring) {
        d.WaitUntil(
            "the intro's OK", [] { return AccessScreen().size() == 1; }, 1000);
        d.Then([this, effect] { d.ActOn(0, "the intro's OK", effect); });
    }
    // The closing screen's Quit, through the mode, after Q.
    void Quit() {
        d.Then([this] { s.Display().Type('q'); });
        d.Then([this] {
            d.WaitUntil(
                "the closing screen", [] { return DialogWith(IDOK) && bBusy; }, 2000,
                [this] { d.ActOn(ControlTarget(IDOK), "the closing screen's Quit", [] { return false; }); });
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
    return ModeName(info.param.nMode) + "_" +
           std::string(PageFiles[info.param.iPage]).substr(0, std::string(PageFiles[info.param.iPage]).find('.'));
}

class EveryRegion : public testing::TestWithParam<REGION_CASE> {};

TEST_P(EveryRegion, IsReachedAndColouredAsAClickAtItsPointColoursIt) {
    const REGION_CASE c = GetParam();
    AccessRun run(c.nMode);
    run.LeaveIntro();
    for (int i = 0; i < c.iPage; ++i) {
        run.d.Then([&run] { run.s.Display().Press(VK_NEXT); });
        run.d.Then([&run, i] {
            run.d.WaitUntil(
                "the page move", [i] { return iCurPage == i + 1 && Coloring(); }, 500);
        });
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
                const int nRegion =
                    labels.Of(OnPage(AccessScreen()[GROUP_REGIONS].aTargets[static_cast<size_t>(i)].pt));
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
                    i, "region " + std::to_string(i),
                    [before] { return Canvas() != before && IsWindowEnabled(hWndMain); }, check,
                    [&worst](const SCAN_COST& cost) {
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
                            run.d.WaitUntil(
                                "scanning from the groups again",
                                [&] { return AccessHighlighted().size() == static_cast<size_t>(nRegions); }, 120'000);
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
        std::printf(
            "scanning %s (%d regions and the frame's 42 buttons): the farthest target takes %d steps, %.1f s at "
            "%.1f s a step, and %d presses\n",
            szPage.c_str(), nRegions, worst.nSteps, worst.nMs / 1000.0, Settings.nScanMs / 1000.0, worst.nPresses);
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

// --- every button ---------------------------------------------------------

class EveryButton : public testing::TestWithParam<int> {};

TEST_P(EveryButton, OfTheFrameAndOfTheDialogsIsReachedAndPressed) {
    FakePrintSystem printers;
    printers.width = 600;
    printers.height = 800;
    PrintSystem* pOld = SetPrintSystem(&printers);
    AccessRun run(GetParam());
    run.LeaveIntro();
    std::vector<uint8_t> loaded;
    auto Press = [&run](const std::string& what, std::function<int()> target, std::function<bool()> effect) {
        run.d.Then([&run, what, target, effect] { run.d.ActOn(target(), what, effect); });
    };
    // Each colour and each bank, the one chosen at the start last.
    for (int n = 1; n <= 28; ++n) {
        const BUTTON_DEF& b = aColorButtons[n % 28];
        Press(
            "colour " + std::to_string(n % 28), [&b] { return ButtonTarget(b); },
            [&b] { return nCurrentColorButton == b.nId; });
    }
    for (int n = 2; n <= 9; ++n) {
        const BUTTON_DEF& b = aBankButtons[n % 8];
        Press(
            "bank " + std::to_string(n % 8), [&b] { return ButtonTarget(b); }, [&b] { return nCurrentBank == b.nId; });
    }
    auto Command = [](int nId) { return [nId] { return ButtonTarget(aCommandButtons[nId - ID_QUIT]); }; };
    run.d.Then([&] { loaded = Canvas(); });
    Press(
        "a region", [] { return 0; }, [&] { return Canvas() != loaded; });
    Press("Clear", Command(ID_CLEAR), [&] { return Canvas() == loaded && IsWindowEnabled(hWndMain); });
    Press("Down", Command(ID_DOWN), [] { return iCurPage == 1 && Coloring(); });
    Press("Up", Command(ID_UP), [] { return iCurPage == 0 && Coloring(); });
    Press("Print", Command(ID_PRINT), [] { return GetClassName(GetTopWindow()) == "#printdialog"; });
    Press(
        "the print window's Print", [] { return ControlTarget(IDOK); },
        [&] { return Coloring() && !printers.log.steps.empty() && printers.log.steps.back() == "EndDocument"; });
    Press("Info", Command(ID_INFO), [] { return DialogWith(IDC_ABOUT); });
    Press(
        "About", [] { return ControlTarget(IDC_ABOUT); }, [] { return DialogWith(IDC_ABOUT_TITLE); });
    Press(
        "the About box's OK", [] { return ControlTarget(IDOK); }, [] { return DialogWith(IDC_ABOUT); });
    Press(
        "Printing Options", [] { return ControlTarget(IDC_PRINTOPT); }, [] { return DialogWith(IDC_PRINT_ALT1); });
    Press(
        "the second way of printing", [] { return ControlTarget(IDC_PRINT_ALT1); },
        [] { return SendDlgItemMessage(GetTopWindow(), IDC_PRINT_ALT1, BM_GETCHECK, 0, 0) == BST_CHECKED; });
    Press(
        "the printing options' OK", [] { return ControlTarget(IDOK); }, [] { return DialogWith(IDC_ABOUT); });
    Press(
        "Done", [] { return ControlTarget(IDOK); }, [] { return Coloring(); });
    Press("Quit", Command(ID_QUIT), [] { return DialogWith(IDOK) && bBusy; });
    Press(
        "the closing screen's Quit", [] { return ControlTarget(IDOK); }, [] { return false; });
    EXPECT_EQ(run.Run(), 0);
    SetPrintSystem(pOld);
    EXPECT_EQ(nPrintMode, PRINT_ALTERNATE1) << "the printing options were chosen";
    EXPECT_EQ(printers.opened.size(), 1u) << "one page was printed";
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryButton, testing::Values(ACCESS_KEYS, ACCESS_SWITCH, ACCESS_DWELL),
                         [](const testing::TestParamInfo<int>& info) { return ModeName(info.param); });

// With undo on, the undo button is one more command: reached and pressed in
// each way, it takes back the fill before it. With undo off it is no target.
class UndoButton : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(UndoButton, IsOneMoreCommandThatTakesBackTheLastFill) {
    const auto [nMode, bUndo] = GetParam();
    AccessRun run(nMode);
    Settings.bUndo = bUndo;
    run.LeaveIntro();
    std::vector<uint8_t> loaded;
    run.d.Then([&] {
        loaded = Canvas();
        run.d.ActOn(0, "a region", [&] { return Canvas() != loaded && IsWindowEnabled(hWndMain); });
    });
    run.d.Then([&] {
        const int iUndo = ButtonTarget(aUndoButton);
        if (!bUndo) {
            EXPECT_EQ(iUndo, -1) << "an undo target with undo off";
            return;
        }
        ASSERT_NE(iUndo, -1) << "no undo target";
        run.d.ActOn(iUndo, "the undo button", [&] { return Canvas() == loaded && IsWindowEnabled(hWndMain); });
    });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, UndoButton,
                         testing::Combine(testing::Values(ACCESS_KEYS, ACCESS_SWITCH, ACCESS_DWELL), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return ModeName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "UndoOn" : "UndoOff");
                         });

// --- the highlight on the screen --------------------------------------------

bool BlackOrWhite(Pixel p) { return (p & 0xFFFFFF) == 0 || (p & 0xFFFFFF) == 0xFFFFFF; }

// Where frame differs from reference: all of it within the reach of the
// rings round rc (and round rcAlso), and enough of it, all in the ring's two
// tones, round rc.
void ExpectOnlyTheRing(const Surface& frame, const Surface& reference, const Rect& rc, const std::string& what,
                       const Rect& rcAlso = {}) {
    const Rect rcReach{rc.left - HIGHLIGHT::kReach, rc.top - HIGHLIGHT::kReach, rc.right + HIGHLIGHT::kReach,
                       rc.bottom + HIGHLIGHT::kReach};
    const Rect rcAlsoReach{rcAlso.left - HIGHLIGHT::kReach, rcAlso.top - HIGHLIGHT::kReach,
                           rcAlso.right + HIGHLIGHT::kReach, rcAlso.bottom + HIGHLIGHT::kReach};
    long nRing = 0, nElsewhere = 0, nOtherTone = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            if (frame.At(x, y) == reference.At(x, y)) continue;
            const bool bAlso = !rcAlso.IsEmpty() && rcAlsoReach.Contains({x, y});
            if (rcReach.Contains({x, y}) && !bAlso) {
                ++nRing;
                nOtherTone += !BlackOrWhite(frame.At(x, y));
            } else if (!bAlso) {
                ++nElsewhere;
            }
        }
    EXPECT_EQ(nElsewhere, 0) << what << ": pixels changed away from the ring";
    EXPECT_GE(nRing, 2L * (rc.Width() + rc.Height())) << what << ": the ring is drawn round its target";
    EXPECT_EQ(nOtherTone, 0) << what << ": the ring is dark and light";
}

Surface Golden(const std::string& name) {
    Surface s;
    EXPECT_TRUE(ReadPng(std::string(TINTOREL_SOURCE_DIR) + "/tests/screen/golden/" + name + ".png", &s)) << name;
    return s;
}

TEST(Highlight, IsDrawnRoundItsTargetAndNowhereElseAndNeverOnThePage) {
    AccessRun run(ACCESS_KEYS);
    std::vector<uint8_t> loaded;
    Surface before;
    Rect rcBefore;
    // The screens as they are with the pointer, from the golden frames.
    run.d.WaitUntil(
        "the intro's OK", [] { return AccessScreen().size() == 1; }, 1000,
        [&] { ExpectOnlyTheRing(run.s.Display().Frame(), Golden("intro"), FlatTargets()[0].rc, "the intro's OK"); });
    run.d.Then([&] { run.d.ActOn(0, "the intro's OK", [] { return Coloring(); }); });
    run.d.Then([&] {
        run.d.WaitUntil(
            "the first region", [] { return AccessHighlighted() == std::vector<int>{0}; }, 200,
            [&] {
                loaded = Canvas();
                ExpectOnlyTheRing(run.s.Display().Frame(), Golden("coloring"), FlatTargets()[0].rc, "the first region");
                before = run.s.Display().Frame();
                rcBefore = FlatTargets()[0].rc;
            });
    });
    // From one target to the next, the ring moves and nothing else changes.
    auto Visit = [&](const std::string& what, std::function<int()> target) {
        run.d.Then([&, what, target] {
            const int iTarget = target();
            run.d.KeysTo(iTarget, what, [&, what, iTarget] {
                const Rect rc = FlatTargets()[static_cast<size_t>(iTarget)].rc;
                ExpectOnlyTheRing(run.s.Display().Frame(), before, rc, what, rcBefore);
                before = run.s.Display().Frame();
                rcBefore = rc;
            });
        });
    };
    Visit("a region far off", [] { return static_cast<int>(AccessScreen()[GROUP_REGIONS].aTargets.size()) - 1; });
    Visit("a colour", [] { return ButtonTarget(aColorButtons[20]); });
    Visit("a bank", [] { return ButtonTarget(aBankButtons[6]); });
    Visit("Info", [] { return ButtonTarget(aCommandButtons[ID_INFO - ID_QUIT]); });
    run.d.Then([&] { run.s.Display().Press(VK_RETURN, 13); });
    run.d.Then([&] {
        run.d.WaitUntil(
            "the Info dialog's targets", [] { return DialogWith(IDC_ABOUT) && ControlTarget(IDC_ABOUT) >= 0; }, 500,
            [&] {
                before = run.s.Display().Frame();
                rcBefore = FlatTargets()[static_cast<size_t>(AccessHighlighted()[0])].rc;
            });
    });
    Visit("About", [] { return ControlTarget(IDC_ABOUT); });
    run.d.Then([&] {
        EXPECT_EQ(Canvas(), loaded) << "the highlight never touches the page";
        run.s.Display().Press(VK_ESCAPE, 27);
    });
    run.d.Then([&] {
        run.d.WaitUntil(
            "back on the page", [] { return Coloring(); }, 500);
    });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
    const std::vector<uint8_t> file = FileBytes(run.s.PathOf("kite.tpg"));
    ASSERT_GE(file.size(), static_cast<size_t>(PAGE_BYTES));
    EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), file.end() - PAGE_BYTES)) << "the page file has no highlight";
}

// The rings breathe while the child is at it, and keep still once nobody has
// pressed anything for a while, so that the screen rests.
TEST(Highlight, PulsesWhileTheChildIsAtItAndRestsAfterAWhile) {
    AccessRun run(ACCESS_KEYS);
    run.LeaveIntro();
    // Whether the frame changes at any look during a whole pulse.
    auto Moving = [&](bool& bMoving) {
        return [&] {
            auto first = std::make_shared<Surface>(run.s.Display().Frame());
            const uint64_t nUntil = run.d.NowMs() + 1200;
            run.d.WaitUntil(
                "a whole pulse",
                [&, first, nUntil] {
                    for (int y = 0; y < kScreenHeight && !bMoving; ++y)
                        for (int x = 0; x < kScreenWidth && !bMoving; ++x)
                            bMoving = run.s.Display().Frame().At(x, y) != first->At(x, y);
                    return run.d.NowMs() >= nUntil;
                },
                1300);
        };
    };
    bool bAtFirst = false, bLater = false, bAgain = false;
    run.d.Then(Moving(bAtFirst));
    run.d.Then([&] { run.d.Wait(16'000); });
    run.d.Then(Moving(bLater));
    run.d.Then([&] { run.s.Display().Press(VK_RIGHT); });
    run.d.Then(Moving(bAgain));
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(bAtFirst) << "the ring pulses";
    EXPECT_FALSE(bLater) << "after a while without a key it keeps still";
    EXPECT_TRUE(bAgain) << "a key sets it pulsing again";
}

// With the pointer the program is what it always was: no highlight, and the
// keys the other ways take do what they did.
TEST(Highlight, NothingOfItWithThePointer) {
    Scenario s;
    s.CopyData();
    Surface coloring;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        coloring = s.Display().Frame();
        for (uint32_t key : {VK_TAB, VK_RIGHT, VK_LEFT, VK_SPACE, VK_RETURN}) s.Display().Press(key);
        s.Clock().AdvanceMs(2000);
    });
    s.Step([&] {
        EXPECT_TRUE(AccessScreen().empty());
        EXPECT_TRUE(AccessHighlighted().empty());
        EXPECT_TRUE(s.Display().Frame().At(0, 0) == coloring.At(0, 0));
        long nChanged = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) nChanged += s.Display().Frame().At(x, y) != coloring.At(x, y);
        EXPECT_EQ(nChanged, 0) << "Tab, the arrows, Space and Enter change nothing on the screen";
        s.Display().Press(VK_DOWN);
    });
    s.Step([&] {
        EXPECT_EQ(iCurPage, 1) << "the down arrow still moves to the next page";
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
}

// --- the highlight at a larger scale -------------------------------------------

// How far logical point (x, y) lies out from the rectangle r with corners of
// radius nCorner; negative inside.
double OutFrom(double x, double y, const Rect& r, int nCorner) {
    const double dx = std::max({r.left + nCorner - x, x - (r.right - nCorner), 0.0});
    const double dy = std::max({r.top + nCorner - y, y - (r.bottom - nCorner), 0.0});
    if (dx > 0 || dy > 0) return std::hypot(dx, dy) - nCorner;
    return -std::min({x - r.left, r.right - x, y - r.top, r.bottom - y});
}

// At 2880 x 2160 (scale 3.6) the ring round each target, at rest, is the
// ring as designed, drawn at the device's resolution: 2, 3 and 2 logical
// pixels of dark, light and dark out from what it goes round (a rectangle's
// corners of radius 8 at its inner edge, a round ring's the half of its
// size), every device pixel whose centre lies more than one device pixel
// from a band's edge in the band's tone, and everything else of the screen
// as it was. A ring drawn at 800 x 600 and enlarged strays from those edges
// by up to two device pixels on its curves; none of it is in the page.
TEST(Highlight, AtScale36IsDrawnAtTheDevicesResolutionRoundItsTarget) {
    constexpr double kScale = 3.6;
    constexpr int kBandEdges[] = {0, 2, 5, 7};
    constexpr int kCorner = 8;
    AccessRun run(ACCESS_KEYS);
    run.s.Display().SetOutputSize(2880, 2160);
    run.LeaveIntro();
    std::vector<uint8_t> loaded;
    Surface before;
    Rect rcBefore;
    // The ring keeps still once no key has come for a while.
    auto AtRest = [&](std::function<void()> then) { run.d.Wait(16'000, std::move(then)); };
    run.d.Then([&] {
        AtRest([&] {
            loaded = Canvas();
            before = run.s.Display().Frame();
            rcBefore = FlatTargets()[static_cast<size_t>(AccessHighlighted().at(0))].rc;
        });
    });
    auto Check = [&](const std::string& what, int iTarget) {
        const ACCESS_TARGET target = FlatTargets()[static_cast<size_t>(iTarget)];
        const Surface& frame = run.s.Display().Frame();
        ASSERT_EQ(frame.Width(), 2880);
        const Rect rcOldReach = DeviceScale(kScale).ToDevice(
            {rcBefore.left - HIGHLIGHT::kReach, rcBefore.top - HIGHLIGHT::kReach, rcBefore.right + HIGHLIGHT::kReach,
             rcBefore.bottom + HIGHLIGHT::kReach});
        long nRing = 0, nWrong = 0;
        for (int py = 0; py < frame.Height(); ++py)
            for (int px = 0; px < frame.Width(); ++px) {
                if (rcOldReach.Contains({px, py})) continue;
                const double x = (px + 0.5) / kScale, y = (py + 0.5) / kScale;
                bool aInside[4];
                bool bNearEdge = false;
                for (int i = 0; i < 4; ++i) {
                    const int n = kBandEdges[i];
                    const Rect r{target.rc.left - n, target.rc.top - n, target.rc.right + n, target.rc.bottom + n};
                    const int nHalf = std::min(r.Width(), r.Height()) / 2;
                    const double d = OutFrom(x, y, r, target.bRound ? nHalf : std::clamp(kCorner + n, 0, nHalf));
                    aInside[i] = d < 0;
                    bNearEdge = bNearEdge || std::abs(d) * kScale < 1.0;
                }
                if (bNearEdge) continue;
                const bool bDark = (aInside[3] && !aInside[2]) || (aInside[1] && !aInside[0]);
                const bool bLight = aInside[2] && !aInside[1];
                const Pixel expected =
                    bDark ? MakePixel(0, 0, 0) : bLight ? MakePixel(255, 255, 255) : before.At(px, py);
                nRing += bDark || bLight;
                nWrong += (frame.At(px, py) & 0xFFFFFF) != (expected & 0xFFFFFF);
            }
        const Rect rcDevice = DeviceScale(kScale).ToDevice(target.rc);
        EXPECT_GE(nRing, 10L * 2 * (rcDevice.Width() + rcDevice.Height())) << what << ": the ring's pixels looked at";
        EXPECT_EQ(nWrong, 0) << what << ": pixels away from the ring as designed at the device's resolution";
        EXPECT_EQ(Canvas(), loaded) << what << ": the highlight never touches the page";
        before = frame;
        rcBefore = target.rc;
    };
    const std::pair<std::string, std::function<int()>> aTargets[] = {
        {"a region far off", [] { return static_cast<int>(AccessScreen()[GROUP_REGIONS].aTargets.size()) - 1; }},
        {"a colour", [] { return ButtonTarget(aColorButtons[20]); }},
        {"a bank", [] { return ButtonTarget(aBankButtons[6]); }},
        {"Info", [] { return ButtonTarget(aCommandButtons[ID_INFO - ID_QUIT]); }},
    };
    for (const auto& [what, target] : aTargets)
        run.d.Then([&, what = what, target = target] {
            const int iTarget = target();
            run.d.KeysTo(iTarget, what, [&, what, iTarget] { AtRest([&, what, iTarget] { Check(what, iTarget); }); });
        });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
    const std::vector<uint8_t> file = FileBytes(run.s.PathOf("kite.tpg"));
    ASSERT_GE(file.size(), static_cast<size_t>(PAGE_BYTES));
    EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), file.end() - PAGE_BYTES)) << "the page file has no highlight";
}

// --- scanning -----------------------------------------------------------------

TEST(Scanning, StepsEveryScanTimeAndStartsAgainAfterTwoSilentRounds) {
    AccessRun run(ACCESS_SWITCH);
    Settings.nScanMs = 800;
    // Time moves on between any two looks at the clock, as on a real one.
    run.s.Clock().SetStep(1000);
    run.LeaveIntro();
    std::vector<int> aAll, aColors;
    uint64_t nPressed = 0;
    std::vector<std::pair<uint64_t, std::vector<int>>> aMoves;
    auto Record = [&](uint64_t nUntil) {
        return [&, nUntil] {
            run.d.WaitUntil(
                "time passing",
                [&, nUntil] {
                    const std::vector<int> aOn = AccessHighlighted();
                    if (aMoves.empty() || aMoves.back().second != aOn) aMoves.push_back({run.d.NowMs(), aOn});
                    return run.d.NowMs() >= nUntil;
                },
                60'000);
        };
    };
    uint64_t nFirst = 0, nColors = 0;
    run.d.Then([&] {
        for (size_t i = 0; i < AccessScreen()[GROUP_REGIONS].aTargets.size(); ++i) aAll.push_back(static_cast<int>(i));
        // The screen starts on the regions, for a whole step; then the
        // colours, where a press goes in.
        EXPECT_EQ(AccessHighlighted(), aAll) << "scanning starts on the page's regions";
        nFirst = run.d.NowMs();
        run.d.WaitUntil(
            "the colours", [&] { return AccessHighlighted().size() == 28; }, 5000,
            [&] {
                nColors = run.d.NowMs();
                aColors = AccessHighlighted();
                run.s.Display().Press(VK_SPACE, ' ');
                nPressed = run.d.NowMs();
                run.d.Next({[&] { Record(nPressed + 12 * 800 + 400)(); }});
            });
    });
    run.d.Then([&] {
        EXPECT_TRUE(nColors >= nFirst + 700 && nColors <= nFirst + 900)
            << "the regions' step lasted " << nColors - nFirst << " ms";
        // Six rows of colours, every 800 ms one on, twice round, then the groups.
        ASSERT_EQ(aMoves.size(), 13u);
        for (size_t i = 0; i < aMoves.size(); ++i) {
            const uint64_t nWant = nPressed + 800 * i;
            // Seen at the first look after the step, a tick later at most.
            EXPECT_TRUE(aMoves[i].first >= nWant && aMoves[i].first <= nWant + 100)
                << "move " << i << " at " << aMoves[i].first - nPressed << " ms";
            if (i < 12) {
                EXPECT_LE(aMoves[i].second.size(), 5u) << "a row of colours";
                EXPECT_EQ(aMoves[i].second, aMoves[i % 6].second) << "round the rows";
            }
        }
        EXPECT_EQ(aMoves.back().second, aAll) << "after two silent rounds, the groups: the page's regions";
    });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
}

// What the switch sends: a key going down (maybe as the key's own repeat)
// or up, so long after the one before.
struct SWITCH_EVENT {
    uint32_t nAfterMs;
    bool bDown;
    bool bRepeat = false;
};
struct PRESS_CASE {
    const char* name;
    std::vector<SWITCH_EVENT> aEvents;
    int nPresses;
};
void PrintTo(const PRESS_CASE& c, std::ostream* os) { *os << c.name; }

class SwitchPresses : public testing::TestWithParam<PRESS_CASE> {};

TEST_P(SwitchPresses, CountOnceForAHeldOrBouncingSwitch) {
    const PRESS_CASE& c = GetParam();
    AccessRun run(ACCESS_SWITCH);
    run.LeaveIntro();
    run.d.Then([&] {
        run.d.WaitUntil(
            "the regions", [] { return AccessHighlighted().size() == AccessScreen()[GROUP_REGIONS].aTargets.size(); },
            8000);
    });
    for (const SWITCH_EVENT& event : c.aEvents) {
        run.d.Then([&run, event] {
            run.s.Clock().AdvanceMs(event.nAfterMs);
            InputEvent e;
            e.type = event.bDown ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.key = VK_SPACE;
            e.ch = event.bDown ? ' ' : 0;
            e.repeat = event.bRepeat;
            run.s.Display().Queue(e);
        });
    }
    run.d.Then([&] {
        const std::vector<int> aOn = AccessHighlighted();
        if (c.nPresses == 1) {
            EXPECT_GT(aOn.size(), 1u) << "one press: in the regions, on their first row";
            EXPECT_LT(aOn.size(), AccessScreen()[GROUP_REGIONS].aTargets.size());
        } else {
            EXPECT_EQ(aOn, std::vector<int>{0}) << "two presses: in the first row, on its first region";
        }
    });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, SwitchPresses,
    testing::Values(
        PRESS_CASE{"Once", {{0, true}, {100, false}}, 1},
        // The key's repeats while it is held down.
        PRESS_CASE{"HeldDown", {{0, true}, {500, true, true}, {30, true, true}, {30, true, true}, {200, false}}, 1},
        // A switch that sends downs without ups between them.
        PRESS_CASE{"DownTwiceWithoutUp", {{0, true}, {600, true}, {100, false}}, 1},
        PRESS_CASE{"Bouncing", {{0, true}, {30, false}, {40, true}, {30, false}}, 1},
        PRESS_CASE{"TwoPresses", {{0, true}, {100, false}, {300, true}, {100, false}}, 2}),
    [](const testing::TestParamInfo<PRESS_CASE>& info) { return std::string(info.param.name); });

TEST(Scanning, WithTwoSwitchesStepsOnlyWhenTheChildSteps) {
    AccessRun run(ACCESS_SWITCH);
    run.LeaveIntro();
    std::vector<int> aRegions;
    run.d.Then([&] {
        run.d.WaitUntil(
            "the regions", [] { return AccessHighlighted().size() == AccessScreen()[GROUP_REGIONS].aTargets.size(); },
            8000, [&] { aRegions = AccessHighlighted(); });
    });
    run.d.Then([&] { run.s.Display().Press(VK_TAB, 9); });
    run.d.Then([&] { EXPECT_EQ(AccessHighlighted().size(), 28u) << "Tab: the colours"; });
    run.d.Then([&] { run.d.Wait(10'000); });
    run.d.Then([&] {
        EXPECT_EQ(AccessHighlighted().size(), 28u) << "with two switches the highlight waits for Tab";
        run.s.Clock().AdvanceMs(300);
        run.s.Display().Press(VK_TAB, 9);
    });
    run.d.Then([&] {
        EXPECT_EQ(AccessHighlighted().size(), 8u) << "Tab: the banks";
        run.s.Clock().AdvanceMs(300);
        run.s.Display().Press(VK_RETURN, 13);
    });
    for (int i = 0; i < 3; ++i)
        run.d.Then([&] {
            run.s.Clock().AdvanceMs(300);
            run.s.Display().Press(VK_TAB, 9);
        });
    run.d.Then([&] {
        run.s.Clock().AdvanceMs(300);
        run.s.Display().Press(VK_RETURN, 13);
    });
    run.d.Then([&] {
        run.d.WaitUntil(
            "the fourth bank", [] { return nCurrentBank == aBankButtons[3].nId; }, 500);
    });
    run.d.Then([&] { run.d.Wait(250); });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
}

// --- a resting pointer ----------------------------------------------------------

TEST(Dwell, ClicksOnceWhenTheRestIsUpWithARingFillingAndMovingAwayCancels) {
    AccessRun run(ACCESS_DWELL);
    run.LeaveIntro();
    const Point pt = Centre(aCommandButtons[ID_DOWN - ID_QUIT]);
    uint64_t nRest = 0;
    Surface resting;
    auto After = [&](uint64_t nMs, std::function<void()> then) {
        run.d.Then([&, nMs, then] {
            run.d.WaitUntil(
                "time passing", [&, nMs] { return run.d.NowMs() >= nRest + nMs; }, 10'000, then);
        });
    };
    run.d.Then([&] {
        run.s.Display().MoveTo(pt);
        nRest = run.d.NowMs();
    });
    // Wandering a little is still resting: the ring fills on.
    After(300, [&] { run.s.Display().MoveTo({pt.x + 3, pt.y - 2}); });
    After(600, [&] {
        resting = run.s.Display().Frame();
        long nRing = 0;
        for (int dy = -25; dy <= 25; ++dy)
            for (int dx = -25; dx <= 25; ++dx) nRing += (resting.At(pt.x + dx, pt.y + dy) & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_GT(nRing, 50) << "the ring round the resting pointer, its light band";
        EXPECT_EQ(iCurPage, 0);
    });
    // A move away, just before the time is up, starts the wait again.
    After(900, [&] {
        run.s.Display().MoveTo({pt.x - 8, pt.y});
        nRest = run.d.NowMs();
    });
    After(900, [&] { EXPECT_EQ(iCurPage, 0) << "the move started the wait again"; });
    After(1000 + 125 + 60, [&] { EXPECT_EQ(iCurPage, 1) << "the click, once the rest was up"; });
    After(5000, [&] { EXPECT_EQ(iCurPage, 1) << "one click however long the pointer rests"; });
    run.d.Then([&] {
        run.s.Display().MoveTo({pt.x + 30, pt.y});
        run.s.Display().MoveTo(pt);
        nRest = run.d.NowMs();
    });
    After(1000 + 125 + 60, [&] { EXPECT_EQ(iCurPage, 2) << "moved away and back: another click"; });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
}

// --- groups and message boxes ----------------------------------------------

// Tab goes through the groups (the page's regions, the colours, the banks, the
// commands) and round, Shift+Tab back, each time onto the target the
// highlight was last on in that group.
TEST(Keys, TabAndShiftTabGoThroughTheGroups) {
    AccessRun run(ACCESS_KEYS);
    run.LeaveIntro();
    std::vector<int> aFirsts;  // the first target of each group
    auto Group = [&] {
        const int i = AccessHighlighted().at(0);
        return static_cast<int>(std::upper_bound(aFirsts.begin(), aFirsts.end(), i) - aFirsts.begin()) - 1;
    };
    std::vector<int> aGroups;
    run.d.Then([&] {
        int nFirst = 0;
        for (const ACCESS_GROUP& group : AccessScreen()) {
            aFirsts.push_back(nFirst);
            nFirst += static_cast<int>(group.aTargets.size());
        }
        aGroups.push_back(Group());
        run.s.Display().Press(VK_RIGHT);
    });
    int iRegion = -1;
    run.d.Then([&] { iRegion = AccessHighlighted().at(0); });
    for (int i = 0; i < 4; ++i)
        run.d.Then([&] {
            run.s.Display().Press(VK_TAB, 9);
            run.d.Next({[&] { aGroups.push_back(Group()); }});
        });
    run.d.Then([&] {
        EXPECT_EQ(AccessHighlighted(), std::vector<int>{iRegion}) << "round to the region it was on";
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = VK_TAB;
        e.ch = 9;
        e.shift = true;
        run.s.Display().Queue(e);
        e.type = InputEvent::Type::KeyUp;
        run.s.Display().Queue(e);
    });
    run.d.Then([&] { aGroups.push_back(Group()); });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(aGroups, (std::vector<int>{GROUP_REGIONS, GROUP_COLORS, GROUP_BANKS, GROUP_COMMANDS, GROUP_REGIONS,
                                         GROUP_COMMANDS}));
}

class MessageBoxes : public testing::TestWithParam<int> {};

// A message box takes the highlight over its buttons, and acting on one
// answers it as a click would.
TEST_P(MessageBoxes, TakeTheHighlightOverTheirButtons) {
    AccessRun run(GetParam());
    std::filesystem::remove(run.s.PathOf("kite.tpg"));
    // The intro's OK brings the box about the missing page.
    run.LeaveIntro([&] { return run.s.OpenBox() != nullptr; });
    run.d.Then([&] {
        run.d.WaitUntil(
            "the message box's targets", [&] { return GetTopWindow() == run.s.OpenBox() && ControlTarget(IDOK) >= 0; },
            1000);
    });
    run.d.Then([&] {
        run.d.ActOn(ControlTarget(IDOK), "the message box's OK", [&] { return !run.s.OpenBox() && Coloring(); });
    });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.s.BoxTexts(), std::vector<std::string>{"The file kite.tpg is missing."});
    EXPECT_EQ(iCurPage, 1) << "the duck, the first page there is";
}

INSTANTIATE_TEST_SUITE_P(Modes, MessageBoxes, testing::Values(ACCESS_KEYS, ACCESS_SWITCH, ACCESS_DWELL),
                         [](const testing::TestParamInfo<int>& info) { return ModeName(info.param); });

// --- the program's own keys -------------------------------------------------

class OwnKeys : public testing::TestWithParam<int> {};

// Page Up and Page Down still move between pages and the letters still run
// their commands, also after a button was pressed through the highlight.
TEST_P(OwnKeys, KeepWorkingBesideTheHighlight) {
    AccessRun run(GetParam());
    run.LeaveIntro();
    run.d.Then([&] {
        run.d.ActOn(ButtonTarget(aColorButtons[3]), "a colour",
                    [] { return nCurrentColorButton == aColorButtons[3].nId; });
    });
    run.d.Then([&] { run.s.Display().Press(VK_NEXT); });
    run.d.Then([&] {
        run.d.WaitUntil(
            "Page Down", [] { return iCurPage == 1; }, 500);
    });
    run.d.Then([&] { run.s.Display().Press(VK_PRIOR); });
    run.d.Then([&] {
        run.d.WaitUntil(
            "Page Up", [] { return iCurPage == 0; }, 500);
    });
    run.d.Then([&] { run.s.Display().Type('i'); });
    run.d.Then([&] {
        run.d.WaitUntil(
            "I: the Info dialog", [] { return DialogWith(IDC_ABOUT); }, 500);
    });
    run.d.Then([&] { run.s.Display().Press(VK_ESCAPE, 27); });
    run.d.Then([&] {
        run.d.WaitUntil(
            "Esc: back on the page", [] { return Coloring(); }, 500);
    });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, OwnKeys, testing::Values(ACCESS_KEYS, ACCESS_SWITCH, ACCESS_DWELL),
                         [](const testing::TestParamInfo<int>& info) { return ModeName(info.param); });

// --- input held off ------------------------------------------------------------

class HeldOff : public testing::TestWithParam<int> {};

TEST_P(HeldOff, WhileAFillRunsTheHighlightDoesNothing) {
    AccessRun run(GetParam());
    run.LeaveIntro();
    std::vector<uint8_t> loaded;
    std::vector<int> aOnBefore;
    bool bQueued = false;
    run.d.Then([&] {
        loaded = Canvas();
        // Keys that come while the fill runs: they are taken while it peeks
        // for waiting messages.
        run.s.Display().SetPresentObserver([&](const Surface&) {
            if (bQueued || IsWindowEnabled(hWndMain)) return;
            bQueued = true;
            aOnBefore = AccessHighlighted();
            run.s.Display().Press(VK_RIGHT);
            run.s.Display().Press(VK_TAB, 9);
            run.s.Display().Press(VK_SPACE, ' ');
            run.s.Display().Press(VK_RETURN, 13);
        });
        run.d.ActOn(0, "the first region", [&] { return Canvas() != loaded && IsWindowEnabled(hWndMain); });
    });
    run.d.Then([&] {
        run.s.Display().SetPresentObserver(nullptr);
        EXPECT_TRUE(bQueued);
        const LABELLING labels = Label(loaded);
        const int nRegion = labels.Of(OnPage(AccessScreen()[GROUP_REGIONS].aTargets[0].pt));
        long nOther = 0;
        for (int y = 0; y < PAGE_HEIGHT; ++y)
            for (int x = 0; x < PAGE_WIDTH; ++x)
                nOther += labels.Of({x, y}) != nRegion && At(Canvas(), x, y) != At(loaded, x, y);
        EXPECT_EQ(nOther, 0) << "only the first region was coloured";
        EXPECT_EQ(AccessHighlighted(), aOnBefore) << "the highlight stayed where it was";
    });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, HeldOff, testing::Values(ACCESS_KEYS, ACCESS_SWITCH),
                         [](const testing::TestParamInfo<int>& info) { return ModeName(info.param); });

// --- the children's screen -----------------------------------------------------

class Picker : public testing::TestWithParam<int> {};

// Five children, two rows of tiles: each child is chosen in turn through the
// highlight and gets the intro in their own folder, and Q (Quit goes back to
// the pictures) brings the tiles again; the tiles' own mark gives way to the
// highlight while the keys or the switch move it.
TEST_P(Picker, ChoosesEachChildsTile) {
    const std::vector<std::string> names{"Ana", "Ben", "Chloé", "Dev", "Eli"};
    const int count = static_cast<int>(names.size());
    setenv("TINTOREL_ORIGINALS", Scenario::DataDir().c_str(), 1);
    AccessRun run(GetParam());
    Settings.aszChildren = names;
    Settings.bQuitToPicker = 1;
    std::vector<std::string> chosen;
    auto Tiles = [] { return nScreenState == SCREEN_PICKER && AccessScreen().size() == 1; };
    for (int n = 0; n < count; ++n) {
        run.d.Then([&run, Tiles] { run.d.WaitUntil("the children's tiles", Tiles, 2000); });
        if (n == count - 1)
            run.d.Then([&run, count] {
                // The picker's own ring only where nothing else shows what
                // Enter chooses.
                const Surface& frame = run.s.Display().Frame();
                int nMarked = 0;
                for (int y = 0; y < kScreenHeight; ++y)
                    for (int x = 0; x < kScreenWidth; ++x) {
                        bool bOnTile = false;
                        for (int i = 0; i < count; ++i) bOnTile = bOnTile || PickerTile(i, count).Contains({x, y});
                        nMarked += !bOnTile && frame.At(x, y) == MakePixel(0x2E, 0x8B, 0xE0);
                    }
                EXPECT_EQ(nMarked > 0, GetParam() == ACCESS_DWELL) << "the tiles' own mark";
            });
        run.d.Then([&run, &chosen, n, count] {
            const int iTile = TargetAt(PickerTile(n, count));
            ASSERT_GE(iTile, 0) << "tile " << n << " is a target";
            run.d.ActOn(iTile, "tile " + std::to_string(n), [&chosen] {
                if (nScreenState != SCREEN_INTRO) return false;
                chosen.push_back(std::filesystem::current_path().filename().string());
                return true;
            });
        });
        run.d.Then([&run] {
            run.d.WaitUntil(
                "the intro's OK", [] { return TargetAt(Rect::FromSize(aOkButton.x, aOkButton.y, aOkButton.nWidth,
                                                                       aOkButton.nHeight)) >= 0; },
                2000);
        });
        run.d.Then([&run] { run.d.ActOn(0, "the intro's OK", Coloring); });
        if (n < count - 1) run.d.Then([&run] { run.s.Display().Type('q'); });
    }
    run.d.Then([] { Settings.bQuitToPicker = 0; });
    run.Quit();
    EXPECT_EQ(run.Run(), 0);
    unsetenv("TINTOREL_ORIGINALS");
    std::vector<std::string> folders;
    for (const std::string& name : names) folders.push_back(ChildFolderName(name));
    EXPECT_EQ(chosen, folders);
}

INSTANTIATE_TEST_SUITE_P(Modes, Picker, testing::Values(ACCESS_KEYS, ACCESS_SWITCH, ACCESS_DWELL),
                         [](const testing::TestParamInfo<int>& info) { return ModeName(info.param); });

}  // namespace
