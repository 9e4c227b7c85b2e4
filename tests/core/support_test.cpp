// The program's shared services: guarded memory with its retry rules, the log,
// dropping waiting input, the press delay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/app_globals.h"
#include "core/gmem.h"
#include "core/input.h"
#include "core/log_file.h"
#include "platform/system/clock.h"
#include "platform/window/window.h"
#include "scripted_display.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Exercises the shared services through their public calls, with hooks, a test clock and a
// scripted display taking the place of the outside world. The allocation tests install plain
// functions as fault hook and retry handler; these share the variables here with the test bodies,
// so a test sets its counters before allocating and takes both hooks out at its end. The log tests
// move into a temporary directory, because the log is looked for by a relative name. The input,
// delay and cursor tests install clock and display first, then create the main window, and tear
// down in the opposite sense.
int gFailures = 0;
int gRetryCalls = 0;
// Starts non-null, so that finding null later proves the nested allocation really ran and failed.
void* gNested = reinterpret_cast<void*>(1);

// Nonzero makes the attempt fail. With gFailures at 2 the calls give 1, 1, 0, so the third attempt
// gets its memory.
int FailFirstTwo(size_t) { return gFailures-- > 0; }
int AlwaysFail(size_t) { return 1; }
// The count rises before the comparison, so the third call, which declines, is counted too.
int RetryTwice(size_t) { return ++gRetryCalls <= 2; }
int RetryNeedingMemory(size_t) {
    ++gRetryCalls;
    gNested = GmemAlloc(16);
    return 0;
}

TEST(GuardedMemory, RetriesAsLongAsTheHandlerSaysSoAndGivesZeroedBlocks) {
    gFailures = 2;
    gRetryCalls = 0;
    SetGmemFaultHook(FailFirstTwo);
    SetGmemRetryHandler(RetryTwice);
    auto* block = static_cast<unsigned char*>(GmemAlloc(1000));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(gRetryCalls, 2);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(block[i], 0);
    GmemFree(block);
    GmemFree(nullptr);

    // Five failures outlast the handler: it agrees after attempts one and two and declines after
    // the third, hence three calls and a null result.
    gFailures = 5;
    gRetryCalls = 0;
    EXPECT_EQ(GmemAlloc(10), nullptr) << "the handler gave up after two retries";
    EXPECT_EQ(gRetryCalls, 3);
    SetGmemFaultHook(nullptr);
    SetGmemRetryHandler(nullptr);
}

TEST(GuardedMemory, AnAllocationInsideTheHandlerGetsNoSecondPrompt) {
    gRetryCalls = 0;
    SetGmemFaultHook(AlwaysFail);
    SetGmemRetryHandler(RetryNeedingMemory);
    EXPECT_EQ(GmemAlloc(10), nullptr);
    // One call, not two: the nested GmemAlloc fails as well, but returns null without asking the
    // handler again.
    EXPECT_EQ(gRetryCalls, 1);
    EXPECT_EQ(gNested, nullptr);
    EXPECT_EQ(nGmemRetryDepth, 0);
    SetGmemFaultHook(nullptr);
    SetGmemRetryHandler(nullptr);
}

class InDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/tintorel-shell-XXXXXX";
        dir_ = mkdtemp(templ);
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The process must leave the directory before it is removed, or later relative paths would
        // have no base.
        fs::current_path(old_);
        fs::remove_all(dir_);
        fLogEnabled = 0;
    }
    fs::path dir_, old_;
};

TEST_F(InDirectory, TheLogWritesNothingWhileOffAndTimeStampedLinesWhenOn) {
    fLogEnabled = 0;
    EXPECT_EQ(WriteLog("WM_ACTIVATEAPP HWnd %i", 5), 1);
    EXPECT_FALSE(fs::exists("log.txt"));

    TestClock clock(123'456'789);  // 123,456 ms: tenths 1234
    SetTimeSource(&clock);
    fLogEnabled = 1;
    EXPECT_EQ(WriteLog("WM_ACTIVATEAPP HWnd %i", 5), 1);
    EXPECT_EQ(WriteLog("SetDisplayMode"), 1);
    SetTimeSource(nullptr);
    std::ifstream in("log.txt");
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, "1234:  WM_ACTIVATEAPP HWnd 5");
    EXPECT_EQ(b, "1234:  SetDisplayMode");
}

TEST_F(InDirectory, TheLogReportsAFileItCannotOpen) {
    fs::create_directory("log.txt");
    fLogEnabled = 1;
    EXPECT_EQ(WriteLog("x"), 0);
}

LResult Plain(Window* w, uint32_t m, WParam wp, LParam lp) { return DefWindowProc(w, m, wp, lp); }

class WithMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetTimeSource(&clock_);
        InstallBackend(std::make_unique<ScriptedDisplay>());
        // The static initialiser runs once per process, so later tests rely on the class staying
        // registered after ShutdownWindows.
        static bool registered = RegisterClass(WindowClass{0, Plain, nullptr, nullptr, "plain"});
        (void)registered;
        hWndMain = CreateWindowEx(0, "plain", "", WS_POPUP, 0, 0, 800, 600, nullptr, 0, nullptr, nullptr);
    }
    void TearDown() override {
        ShutdownWindows();
        InstallBackend(nullptr);
        SetTimeSource(nullptr);
        hWndMain = nullptr;
    }
    TestClock clock_{5'000'000, 1};
};

TEST_F(WithMainWindow, FlushInputDropsExactlyTheKeyAndMouseRanges) {
    // The values sit on both sides of each end of 0x100 to 0x108 and 0x200 to 0x209, so a range
    // that is off by one shows up.
    const uint32_t dropped[] = {0x100, 0x102, 0x104, 0x108, 0x200, 0x201, 0x202, 0x209};
    const uint32_t kept[] = {0x0FF, 0x109, 0x1FF, 0x20A, WM_USER + 5};
    for (uint32_t m : dropped) PostMessage(hWndMain, m, 0, 0);
    for (uint32_t m : kept) PostMessage(hWndMain, m, 0, 0);
    FlushInput();
    std::vector<uint32_t> left;
    Msg msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) left.push_back(msg.message);
    EXPECT_EQ(left, std::vector<uint32_t>(std::begin(kept), std::end(kept)));
}

TEST_F(WithMainWindow, DelayWaitsTheWholeTimeByTheTickCount) {
    uint64_t start = clock_.Peek();
    Delay(125);
    uint64_t waited = clock_.Peek() - start;
    EXPECT_GE(waited, 125'000u);
    EXPECT_LT(waited, 125'000u + 2 * kTickMicros);
}

// A wait of 125 ms begun 100 ms before the wrap ends 25 ms after it. Comparing against a wrapped
// end time could stop at once or run on for weeks; the 200 ms bound catches the second.
TEST_F(WithMainWindow, DelayEndsWhenTheTickCountWrapsAround) {
    // Start 100 ms before the 32-bit millisecond count wraps.
    TestClock nearWrap((uint64_t{1} << 32) * 1000 - 100'000, 50);
    SetTimeSource(&nearWrap);
    uint64_t start = nearWrap.Peek();
    Delay(125);
    EXPECT_LT(nearWrap.Peek() - start, 200'000u);
    SetTimeSource(&clock_);
}

TEST_F(WithMainWindow, RefreshCursorPostsAMoveToWhereTheMouseIs) {
    auto* display = static_cast<ScriptedDisplay*>(CurrentBackend());
    display->MoveTo({321, 123});
    Msg msg;
    // Empties the queue first, so that a move left by MoveTo cannot pass for the one RefreshCursor
    // posts.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    RefreshCursor();
    ASSERT_TRUE(PeekMessage(&msg, hWndMain, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(LoWord(static_cast<uintptr_t>(msg.lParam)), 321);
    EXPECT_EQ(HiWord(static_cast<uintptr_t>(msg.lParam)), 123);
}

}  // namespace
