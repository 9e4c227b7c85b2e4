// The flood fill: the region it colours against an independent labelling of
// the page, the click rules, the pace of its frames, the waiting messages it
// hands on, the loop sound, the page-clear flag, and the ways it can be cut
// short.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "audio/sound_choice.h"
#include "audio/sound_effects.h"
#include "expected_frames.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/flood_fill.h"
#include "page/point_queue.h"
#include "page_test_support.h"

using namespace page_test;

namespace {

// The 4-connected region around (x0, y0) of pixels that are neither 0 nor c,
// found the other way round from the fill: runs of such pixels along each row,
// joined to the runs they touch in the row above.
std::vector<bool> RegionByRuns(int x0, int y0, uint8_t c) {
    struct RUN {
        int y, left, right;  // [left, right)
    };
    std::vector<RUN> runs;
    std::vector<int> parent;
    std::function<int(int)> Find = [&](int i) { return parent[i] == i ? i : parent[i] = Find(parent[i]); };
    size_t nRowAbove = 0, nRowStart = 0;
    for (int y = 0; y < PAGE_HEIGHT; ++y) {
        nRowAbove = nRowStart;
        nRowStart = runs.size();
        for (int x = 0; x < PAGE_WIDTH;) {
            uint8_t p = At(x, y);
            if (p == 0 || p == c) {
                ++x;
                continue;
            }
            int left = x;
            while (x < PAGE_WIDTH && At(x, y) != 0 && At(x, y) != c) ++x;
            runs.push_back({y, left, x});
            parent.push_back(static_cast<int>(parent.size()));
            for (size_t a = nRowAbove; a < nRowStart; ++a)
                if (runs[a].left < x && left < runs[a].right) parent[Find(static_cast<int>(a))] = Find(static_cast<int>(runs.size() - 1));
        }
    }
    std::vector<bool> in(PAGE_BYTES, false);
    int nRoot = -1;
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i].y == y0 && runs[i].left <= x0 && x0 < runs[i].right) nRoot = Find(static_cast<int>(i));
    for (size_t i = 0; i < runs.size(); ++i)
        if (nRoot >= 0 && Find(static_cast<int>(i)) == nRoot)
            for (int x = runs[i].left; x < runs[i].right; ++x) in[runs[i].y * PAGE_WIDTH + x] = true;
    return in;
}

class FloodFillTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        std::fill(std::begin(aUsed), std::end(aUsed), 0);
        bLoopSound = 0;
        dwLoopDeadline = 0;
    }
    static void Click(int x, int y) { OnPictureClick(hWndMain, 0, plat::MakeLParam(70 + x, 70 + y)); }
    static int SoundsStarted() { return std::accumulate(std::begin(aUsed), std::end(aUsed), 0); }
    static int Pixels(uint8_t index) { return static_cast<int>(std::count(lpDib.Get(), lpDib.Get() + PAGE_BYTES, index)); }

    // Fills from (x, y) with colour c and checks the result against the
    // labelling: the region takes c (a region of one pixel keeps its colour),
    // everything else is as it was.
    static void FillAndCompare(int x, int y, uint8_t c) {
        SCOPED_TRACE(testing::Message() << "click at " << x << "," << y << " colour " << int(c));
        std::vector<bool> region = RegionByRuns(x, y, c);
        size_t nRegion = std::count(region.begin(), region.end(), true);
        std::vector<uint8_t> expected(PAGE_BYTES);
        for (int yy = 0; yy < PAGE_HEIGHT; ++yy)
            for (int xx = 0; xx < PAGE_WIDTH; ++xx) {
                uint8_t before = At(xx, yy);
                expected[yy * PAGE_WIDTH + xx] = region[yy * PAGE_WIDTH + xx] && nRegion > 1 ? c : before;
            }
        iCurColor = c;
        Click(x, y);
        for (int yy = 0; yy < PAGE_HEIGHT; ++yy)
            for (int xx = 0; xx < PAGE_WIDTH; ++xx)
                ASSERT_EQ(At(xx, yy), expected[yy * PAGE_WIDTH + xx]) << "pixel " << xx << "," << yy;
    }
};

// Pages to fill, each with the clicks that matter on it.
struct FILL_CASE {
    const char* szName;
    std::function<void()> draw;
    std::vector<plat::Point> clicks;
};

void RectanglesAndScribbles() {
    std::mt19937 random(11);
    DrawCanvas([](int, int) { return uint8_t{225}; });
    for (int i = 0; i < 60; ++i) {
        int x0 = random() % PAGE_WIDTH, y0 = random() % PAGE_HEIGHT;
        int x1 = std::min<int>(PAGE_WIDTH - 1, x0 + random() % 200), y1 = std::min<int>(PAGE_HEIGHT - 1, y0 + random() % 150);
        uint8_t inside = static_cast<uint8_t>(1 + random() % 255);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) At(x, y) = (x == x0 || x == x1 || y == y0 || y == y1) ? 0 : inside;
    }
    for (int i = 0; i < 40; ++i) {
        int x = random() % PAGE_WIDTH, y = random() % PAGE_HEIGHT;
        for (int n = 0; n < 400; ++n) {
            At(x, y) = 0;
            (random() & 1 ? x : y) += (random() & 2) ? 1 : -1;
            x = std::clamp(x, 0, PAGE_WIDTH - 1);
            y = std::clamp(y, 0, PAGE_HEIGHT - 1);
        }
    }
}

// Lines on 40 % of the pixels: large regions with ragged edges, and every
// index, the fill colour among them.
void Noise() {
    std::mt19937 random(5);
    DrawCanvas([&](int, int) { return random() % 100 < 40 ? uint8_t{0} : static_cast<uint8_t>(1 + random() % 255); });
}

// A line one pixel in from every edge: strips along the four edges, which
// meet only across the page's edges.
void EdgeStrips() {
    DrawCanvas([](int x, int y) {
        bool bFrame = (x == 1 || x == PAGE_WIDTH - 2) && y >= 1 && y <= PAGE_HEIGHT - 2;
        bFrame = bFrame || ((y == 1 || y == PAGE_HEIGHT - 2) && x >= 1 && x <= PAGE_WIDTH - 2);
        return bFrame ? uint8_t{0} : uint8_t{225};
    });
    // Cut the outer ring into four so each edge strip is its own region.
    At(0, 0) = At(PAGE_WIDTH - 1, 0) = At(0, PAGE_HEIGHT - 1) = At(PAGE_WIDTH - 1, PAGE_HEIGHT - 1) = 0;
}

// One region whose pixels hold every kind of index a page file may bring.
void MixedIndices() {
    DrawCanvas([](int x, int y) {
        if (x < 100 || x >= 300 || y < 100 || y >= 300) return uint8_t{0};
        const uint8_t aKinds[] = {1, 29, 85, 224, 225, 226, 254, 255};
        return aKinds[(x * 3 + y) % 8];
    });
}

TEST_F(FloodFillTest, FilledSetIsTheRegionFoundByAnIndependentLabelling) {
    const FILL_CASE aCases[] = {
        {"rectangles and scribbles", RectanglesAndScribbles, {{5, 5}, {330, 230}, {600, 400}, {100, 300}}},
        {"noise", Noise, {{0, 0}, {330, 230}, {659, 459}, {10, 450}}},
        {"edge strips", EdgeStrips, {{0, 200}, {659, 200}, {300, 0}, {300, 459}, {330, 230}}},
        {"mixed indices", MixedIndices, {{150, 150}}},
    };
    for (const FILL_CASE& fc : aCases) {
        SCOPED_TRACE(fc.szName);
        fc.draw();
        for (const plat::Point& p : fc.clicks) {
            if (At(p.x, p.y) == 0) At(p.x, p.y) = 225;
            for (uint8_t c : {uint8_t{29}, uint8_t{85}, uint8_t{224}}) {
                if (At(p.x, p.y) == c) continue;
                FillAndCompare(p.x, p.y, c);
            }
        }
    }
}

TEST_F(FloodFillTest, WholeRegionTakesTheColourWhateverItHeld) {
    MixedIndices();
    iCurColor = 140;
    Click(150, 150);
    for (int y = 100; y < 300; ++y)
        for (int x = 100; x < 300; ++x) ASSERT_EQ(At(x, y), 140) << x << "," << y;
    EXPECT_EQ(Pixels(140), 200 * 200);
    // Black from the colour buttons is an ordinary colour, not a wall.
    iCurColor = 85;
    Click(150, 150);
    iCurColor = 1;
    Click(299, 299);
    EXPECT_EQ(Pixels(1), 200 * 200);
}

TEST_F(FloodFillTest, ClicksOutsideOnALineOrOnTheRegionsOwnColourDoNothing) {
    DrawCanvas([](int x, int) { return x == 5 ? uint8_t{0} : uint8_t{29}; });
    bmfhPage.bfReserved1 = 1;
    iCurColor = 29;
    const std::vector<uint8_t> canvas = CanvasCopy();
    Click(5, 100);   // a line
    Click(200, 100); // already the current colour
    for (plat::Point p : {plat::Point{730, 300}, plat::Point{300, 530}, plat::Point{69, 300}, plat::Point{300, 69}})
        OnPictureClick(hWndMain, 0, plat::MakeLParam(p.x, p.y));
    EXPECT_EQ(CanvasCopy(), canvas);
    EXPECT_EQ(SoundsStarted(), 0) << "no sound";
    EXPECT_EQ(display_->nPresents, 0) << "no frame";
    EXPECT_TRUE(display_->aCursorKinds.empty()) << "no wait cursor";
    EXPECT_EQ(bmfhPage.bfReserved1, 1) << "the page-clear flag stays";

    // Window position (70, 70) is the page's top-left pixel.
    iCurColor = 3;
    At(0, 0) = 7;
    At(1, 0) = 0;
    At(0, 1) = 0;
    Click(0, 0);
    EXPECT_EQ(At(0, 0), 7) << "a pixel on its own keeps its colour";
    EXPECT_EQ(SoundsStarted(), 1) << "but the fill sound plays";
    EXPECT_EQ(bmfhPage.bfReserved1, 0) << "and the page counts as coloured";
}

TEST_F(FloodFillTest, FillShowsTheWaitCursorKeepsInputOutAndClearsThePageFlag) {
    DrawCanvas([](int x, int y) { return x < 100 && y < 100 ? uint8_t{225} : uint8_t{0}; });
    bmfhPage.bfReserved1 = 1;
    // A click that reaches the display while the fill runs.
    plat::InputEvent down;
    down.type = plat::InputEvent::Type::MouseDown;
    down.pos = {100, 100};
    display_->aEvents.push_back(down);
    // Input queued before the fill began, and a message the program posted.
    plat::PostMessage(hWndMain, plat::WM_LBUTTONDOWN, 1, plat::MakeLParam(300, 300));
    plat::PostMessage(hWndMain, plat::WM_KEYDOWN, 'C', 0);
    plat::PostMessage(hWndMain, plat::WM_USER + 4, 0, 0);
    bool bEnabledDuring = true;
    display_->onPresent = [&](const plat::Surface&) { bEnabledDuring = bEnabledDuring && plat::IsWindowEnabled(hWndMain); };
    iCurColor = 50;
    Click(10, 10);
    EXPECT_EQ(Pixels(50), 100 * 100);
    EXPECT_FALSE(bEnabledDuring);
    EXPECT_TRUE(plat::IsWindowEnabled(hWndMain));
    EXPECT_EQ(Count(plat::WM_LBUTTONDOWN), 0) << "no click reached the window";
    EXPECT_EQ(Count(plat::WM_KEYDOWN), 0) << "nor a key";
    EXPECT_EQ(Count(plat::WM_USER + 4), 1) << "but the program's own message did";
    ASSERT_FALSE(display_->aCursorKinds.empty());
    EXPECT_EQ(display_->aCursorKinds.front(), plat::CursorImage::Kind::Wait);
    EXPECT_EQ(bmfhPage.bfReserved1, 0);
    EXPECT_EQ(SoundsStarted(), 1);
    EXPECT_EQ(bLoopSound, 0) << "a short fill never starts the loop";
    Drain();
    EXPECT_EQ(Count(plat::WM_MOUSEMOVE), 1) << "the cursor is refreshed for where the mouse is";
}

// A frame after every 2,501 points taken: a region of n pixels takes n + 1.
TEST_F(FloodFillTest, FramesComeAfterEvery2501Points) {
    auto Presents = [&](int nWide, int nHigh) {
        DrawCanvas([&](int x, int y) { return x < nWide && y < nHigh ? uint8_t{225} : uint8_t{0}; });
        display_->nPresents = 0;
        iCurColor = 1 + (iCurColor % 200);
        Click(0, 0);
        EXPECT_EQ(Pixels(static_cast<uint8_t>(iCurColor)), nWide * nHigh);
        return display_->nPresents;
    };
    EXPECT_EQ(Presents(49, 51), 1) << "2,499 pixels: only the final draw";
    EXPECT_EQ(Presents(50, 50), 2) << "2,500 pixels: one frame after the last point, then the final draw";
    EXPECT_EQ(Presents(100, 50), 2) << "5,000 pixels: 5,001 points, one frame";
    EXPECT_EQ(Presents(41, 122), 3) << "5,002 pixels: 5,003 points, two frames";
}

// A whole page: 303,601 points, 121 frames and the final draw; frames never
// share a tick, and the looping sound takes over at the first frame after
// 450 ms.
TEST_F(FloodFillTest, WholePageFillPacesItsFramesByTheTickAndStartsTheLoopOnce) {
    DrawCanvas([](int, int) { return uint8_t{225}; });
    struct FRAME {
        uint32_t dwTick;
        int bLoop;
    };
    std::vector<FRAME> frames;
    display_->onPresent = [&](const plat::Surface&) { frames.push_back({plat::GetTickCount(), bLoopSound}); };
    iCurColor = 77;
    Click(330, 230);
    const uint32_t dwDeadline = dwLoopDeadline;
    EXPECT_EQ(Pixels(77), PAGE_BYTES);
    ASSERT_EQ(frames.size(), FillPresents(PAGE_BYTES));
    frames.pop_back();  // the final draw
    for (size_t i = 1; i < frames.size(); ++i) ASSERT_GT(frames[i].dwTick, frames[i - 1].dwTick) << "frame " << i;
    auto flip = std::find_if(frames.begin(), frames.end(), [](const FRAME& f) { return f.bLoop; });
    ASSERT_NE(flip, frames.end()) << "the loop started";
    ASSERT_NE(flip, frames.begin()) << "but not at once";
    EXPECT_TRUE(std::all_of(flip, frames.end(), [](const FRAME& f) { return f.bLoop == 1; }));
    EXPECT_GT(flip->dwTick, dwDeadline);
    EXPECT_LE((flip - 1)->dwTick, dwDeadline + 16);
}

// One waiting message is handed on after every point. In a corridor one
// pixel high, clicked at its left end, the points are taken as (0), (1),
// (0) again, (2), (3): the messages see 1, 3, 3, 4 and 5 pixels coloured.
TEST_F(FloodFillTest, OneWaitingMessageIsHandledPerPoint) {
    DrawCanvas([](int x, int y) { return y == 5 && x < 10 ? uint8_t{225} : uint8_t{0}; });
    std::vector<int> seen;
    onMessage = [&](uint32_t message, plat::WParam) {
        if (message == plat::WM_USER + 1) seen.push_back(Pixels(9));
    };
    for (int i = 0; i < 5; ++i) plat::PostMessage(hWndMain, plat::WM_USER + 1, 0, 0);
    iCurColor = 9;
    Click(0, 5);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 3, 4, 5}));
}

int RefuseSecondBlock(size_t nBlocks) { return nBlocks >= 1; }

TEST_F(FloodFillTest, FillWithoutQueueMemoryStopsCleanly) {
    DrawCanvas([](int, int) { return uint8_t{225}; });
    SetPointQueueFaultHook(RefuseSecondBlock);
    iCurColor = 12;
    Click(330, 230);
    int nFilled = Pixels(12);
    EXPECT_GT(nFilled, 0);
    EXPECT_LT(nFilled, PAGE_BYTES) << "the fill stopped where the queue ran out";
    EXPECT_TRUE(plat::IsWindowEnabled(hWndMain));
    EXPECT_EQ(bmfhPage.bfReserved1, 0);
    EXPECT_GE(display_->nPresents, 1) << "what was filled is shown";
}

// When the canvas goes away while a message is handled (the program ending),
// the fill stops without touching it again.
TEST_F(FloodFillTest, FillStopsWhenTheCanvasGoesAway) {
    DrawCanvas([](int, int) { return uint8_t{225}; });
    onMessage = [](uint32_t message, plat::WParam) {
        if (message != plat::WM_USER + 2) return;
        lpDib.Reset();
    };
    plat::PostMessage(hWndMain, plat::WM_USER + 2, 0, 0);
    Click(330, 230);
    EXPECT_EQ(lpDib, nullptr);
    EXPECT_TRUE(plat::IsWindowEnabled(hWndMain));
}

}  // namespace
