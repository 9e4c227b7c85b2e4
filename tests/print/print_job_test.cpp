// The print job's paths on a recording print system: the dialog's answers,
// every step that can fail, the assertion for a page without size, and the
// program's state on every way out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app_globals.h"
#include "core/screen_state.h"
#include "platform/print/print_system.h"
#include "platform/window/window.h"
#include "print/print_job.h"
#include "print_test_support.h"
#include "scripted_display.h"

using namespace plat;

namespace {

// Runs PrintPage against a FakePrintSystem that records each step, and compares the steps, the
// rendered page, the message boxes and the global state with what is expected. Answers to the
// dialog are scripted on the display before the call, because PrintPage returns only when the
// whole job is over. The onStep hook acts in the middle of a job, and the main window's procedure
// notes in gMain what reached it and when.
constexpr uint32_t UM_PING = WM_USER + 77;

struct MainWindowLog {
    int nPings = 0;
    bool bPingDuringSend = false;
    int nPaints = 0;
} gMain;

// Lets the window procedure, a plain function, see the fixture's system. It is null between tests,
// and TearDown clears it before the windows go, so the procedure must check it.
FakePrintSystem* gSystem = nullptr;

LResult TestMainProc(Window* hWnd, uint32_t message, WParam wParam, LParam lParam) {
    if (message == UM_PING) {
        ++gMain.nPings;
        // The last recorded step tells when the ping was handled: EndPage means the page was being
        // sent and EndDocument had not begun. The empty check must come before back(), which is
        // undefined on an empty vector.
        gMain.bPingDuringSend = gSystem && !gSystem->log.steps.empty() && gSystem->log.steps.back() == "EndPage";
        return 0;
    }
    if (message == WM_PAINT) {
        ++gMain.nPaints;
        PaintStruct ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<ScriptedDisplay>();
        // The raw pointer is taken before ownership moves to InstallBackend; the tests script
        // their key presses through it.
        display = backend.get();
        display->SetIdleLimit(2000);
        InstallBackend(std::move(backend));
        SetMessageBoxObserver([this](const MessageBoxRecord& r) {
            if (r.result == 0) boxes.push_back(r.text);
        });
        RegisterClass(WindowClass{0, TestMainProc, nullptr, nullptr, "TESTMAIN"});
        hWndMain = CreateWindowEx(0, "TESTMAIN", "main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, 0, nullptr,
                                  nullptr);
        ASSERT_NE(hWndMain, nullptr);
        hcurArrow = LoadCursor(nullptr, IDC_ARROW);
        hcurWait = LoadCursor(nullptr, IDC_WAIT);
        hcurCurrent = hcurArrow;
        bBusy = 0;
        nPrintMode = 0;
        gMain = {};
        gSystem = &system;
        SetPrintSystem(&system);
        canvas.FillPattern();
        // Counted last, so that the window, the cursors and the canvas belong to the baseline and
        // only what a job leaves behind makes a difference.
        before = LiveObjects();
    }
    void TearDown() override {
        // The print system and the observer both refer to this fixture, so they are withdrawn
        // before its members are destroyed.
        SetPrintSystem(nullptr);
        gSystem = nullptr;
        SetMessageBoxObserver(nullptr);
        ShutdownWindows();
        InstallBackend(nullptr);
        hWndMain = nullptr;
    }

    // The state every way out of a job must leave.
    void ExpectLeftAsBefore() {
        EXPECT_EQ(bBusy, 0);
        EXPECT_TRUE(IsWindowEnabled(hWndMain));
        EXPECT_EQ(LiveObjects(), before) << "the printer's context or a drawing object was left behind";
    }

    ScriptedDisplay* display = nullptr;
    FakePrintSystem system;
    TestCanvas canvas;
    ObjectCounts before;
    std::vector<std::string> boxes;
};

TEST_F(PrintJobTest, CancellingTheDialogPrintsNothingAndTouchesNothing) {
    display->Press(VK_ESCAPE);
    EXPECT_EQ(PrintPage(hInst, hWndMain), 1);
    EXPECT_TRUE(system.opened.empty());
    EXPECT_TRUE(system.log.steps.empty());
    EXPECT_EQ(hcurCurrent, hcurArrow) << "the cursor was changed";
    EXPECT_TRUE(boxes.empty());
    ExpectLeftAsBefore();
}

TEST_F(PrintJobTest, WithoutDestinationsTheDialogSaysSoAndCountsAsCancelled) {
    system.destinations.clear();
    // A single Return is scripted, for the message box; the tests that do print press one in the
    // dialog itself.
    display->AddStep([this] { display->Press(VK_RETURN); });
    EXPECT_EQ(PrintPage(hInst, hWndMain), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("No printer"), std::string::npos) << boxes[0];
    EXPECT_TRUE(system.opened.empty());
    ExpectLeftAsBefore();
}

TEST_F(PrintJobTest, ADestinationThatCannotBeOpenedEndsTheJobLikeACancel) {
    // The first Return accepts the default destination, Kitchen, and the one in the added step
    // answers the box that names it. No step is recorded, as opening comes before StartDocument.
    system.failAt = "Open";
    display->Press(VK_RETURN);
    display->AddStep([this] { display->Press(VK_RETURN); });
    EXPECT_EQ(PrintPage(hInst, hWndMain), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Kitchen"), std::string::npos) << boxes[0];
    EXPECT_TRUE(system.log.steps.empty());
    ExpectLeftAsBefore();
}

TEST_F(PrintJobTest, TheDialogStartsOnTheDefaultDestinationEveryTime) {
    // Up moves from Kitchen to Office. The second job presses Return alone and must open Kitchen
    // again, so the earlier choice is not remembered.
    display->Press(VK_UP);
    display->Press(VK_RETURN);
    EXPECT_EQ(PrintPage(hInst, hWndMain), 0);
    display->Press(VK_RETURN);
    EXPECT_EQ(PrintPage(hInst, hWndMain), 0);
    EXPECT_EQ(system.opened, (std::vector<std::string>{"Office", "Kitchen"}));
}

// One way through a job: the step made to fail, or an empty string for none, the result of
// PrintPage and the steps recorded. The failing step is itself in the list.
struct JobPath {
    const char* failAt;
    int nResult;
    std::vector<std::string> steps;
};

class PrintJobPathTest : public PrintJobTest, public ::testing::WithParamInterface<JobPath> {};

TEST_P(PrintJobPathTest, EveryStepRunsWithInputHeldOffAndEveryWayOutRestoresIt) {
    const JobPath& path = GetParam();
    system.failAt = path.failAt;
    system.onStep = [](const std::string& step) {
        if (step == "StartDocument") PostMessage(hWndMain, UM_PING, 0, 0);
        // Input that arrives at the very end of the job is thrown away.
        if (step == "EndDocument" || step == "EndPage") {
            PostMessage(hWndMain, WM_KEYDOWN, 'P', 0);
            PostMessage(hWndMain, WM_LBUTTONDOWN, 0, MakeLParam(100, 100));
        }
    };
    display->Press(VK_RETURN);
    EXPECT_EQ(PrintPage(hInst, hWndMain), path.nResult);
    EXPECT_EQ(system.log.steps, path.steps);
    // The three logs run in parallel, so index i gives the busy flag and the window's state during
    // step i.
    for (size_t i = 0; i < system.log.busyAtStep.size(); ++i) {
        EXPECT_EQ(system.log.busyAtStep[i], 1) << system.log.steps[i];
        EXPECT_FALSE(system.log.mainEnabledAtStep[i]) << system.log.steps[i];
    }
    // Once a job has started the wait cursor stays current, unlike after a cancel; the mouse move
    // checked below is what leads to its replacement.
    EXPECT_EQ(hcurCurrent, hcurWait);
    ExpectLeftAsBefore();

    Msg msg;
    EXPECT_FALSE(PeekMessage(&msg, hWndMain, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) << "keys were not flushed";
    ASSERT_TRUE(PeekMessage(&msg, hWndMain, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_MOUSEMOVE) << "the cursor is set again by a mouse move";
    EXPECT_FALSE(PeekMessage(&msg, hWndMain, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) << "clicks were not flushed";
}

// Abandon is expected only when StartPage or EndPage fails, while a document is open. A failed
// StartDocument or EndDocument ends the job without it.
INSTANTIATE_TEST_SUITE_P(
    Paths, PrintJobPathTest,
    ::testing::Values(JobPath{"", 0, {"StartDocument", "StartPage", "EndPage", "EndDocument"}},
                      JobPath{"StartDocument", 1, {"StartDocument"}},
                      JobPath{"StartPage", 1, {"StartDocument", "StartPage", "Abandon"}},
                      JobPath{"EndPage", 1, {"StartDocument", "StartPage", "EndPage", "Abandon"}},
                      JobPath{"EndDocument", 1, {"StartDocument", "StartPage", "EndPage", "EndDocument"}}));

TEST_F(PrintJobTest, WindowsKeepTheirMessagesWhileTheJobIsSent) {
    // The ping is posted at StartDocument but must be handled during EndPage. The main window is
    // disabled by then, which holds off keyboard and mouse input but not posted messages.
    system.onStep = [](const std::string& step) {
        if (step == "StartDocument") PostMessage(hWndMain, UM_PING, 0, 0);
    };
    display->Press(VK_RETURN);
    EXPECT_EQ(PrintPage(hInst, hWndMain), 0);
    EXPECT_EQ(system.log.nPumps, 3) << "the abort procedure must let the job go on";
    EXPECT_EQ(gMain.nPings, 1);
    EXPECT_TRUE(gMain.bPingDuringSend) << "the message waited until the job was over";
    EXPECT_EQ(system.log.documentName, "Tintorel: Printing");
}

struct ModeChoice {
    int mode;
    Box ink;  // on a 2400 x 3150 page
};

class PrintJobModeTest : public PrintJobTest, public ::testing::WithParamInterface<ModeChoice> {};

TEST_P(PrintJobModeTest, ThePrintModeChoosesTheRendering) {
    nPrintMode = GetParam().mode;
    display->Press(VK_RETURN);
    EXPECT_EQ(PrintPage(hInst, hWndMain), 0);
    Box ink = InkBox(system.log.page);
    const Box& want = GetParam().ink;
    EXPECT_EQ(ink.left, want.left);
    EXPECT_EQ(ink.top, want.top);
    EXPECT_EQ(ink.right, want.right);
    EXPECT_EQ(ink.bottom, want.bottom);
}

// Each box is left, top, right, bottom, with the last two written as origin plus size. Mode 2 is
// centred: (2400 - 1864) / 2 = 268 and (3150 - 2664) / 2 = 243. Modes 7 and -1 expect the box of
// mode 1, so values outside 0 to 2 render as mode 1 does.
INSTANTIATE_TEST_SUITE_P(Modes, PrintJobModeTest,
                         ::testing::Values(ModeChoice{0, {373, 394, 373 + 1654, 394 + 2361}},
                                           ModeChoice{1, {374, 394, 374 + 1651, 394 + 2360}},
                                           ModeChoice{2, {268, 243, 268 + 1864, 243 + 2664}},
                                           ModeChoice{7, {374, 394, 374 + 1651, 394 + 2360}},
                                           ModeChoice{-1, {374, 394, 374 + 1651, 394 + 2360}}));

TEST_F(PrintJobTest, APageWithoutSizeRaisesTheAssertionAndTheJobGoesOn) {
    // Both sizes must be zero to make xPage || yPage false. The added Return answers the
    // assertion's box, after which all four steps still run and the result is 0.
    system.width = 0;
    system.height = 0;
    display->Press(VK_RETURN);
    display->AddStep([this] { display->Press(VK_RETURN); });
    EXPECT_EQ(PrintPage(hInst, hWndMain), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("xPage || yPage"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Print"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("49"), std::string::npos) << boxes[0];
    EXPECT_EQ(system.log.steps, (std::vector<std::string>{"StartDocument", "StartPage", "EndPage", "EndDocument"}));
    EXPECT_EQ(system.log.page.Width(), 0);
    ExpectLeftAsBefore();
}

TEST_F(PrintJobTest, APageWithOneSizeZeroIsNoAssertion) {
    // Here 0 || 100 holds, so no box appears and no second Return is scripted.
    system.width = 0;
    system.height = 100;
    display->Press(VK_RETURN);
    EXPECT_EQ(PrintPage(hInst, hWndMain), 0);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
