// The program's spine, driven through the whole program on the headless
// display: start-up, the screen states, the keys of each state, input
// blocking, the press animation, start-up failures and the exit code.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/app_globals.h"
#include "core/gmem.h"
#include "core/screen_state.h"
#include "page/canvas.h"
#include "page/page_catalogue.h"
#include "platform/system/faults.h"
#include "scenario.h"
#include "screen/buttons.h"
#include "shell/exit_status.h"
#include "shell/main_window.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Presses Enter on the closing screen once it is up, ending the program.
void EndAtClosingScreen(Scenario& s) {
    // Added after the step that quits, since the closing screen waits for this key before Run can
    // return.
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
}

TEST(Spine, IntroThenEnterLeadsToTheColouringScreenAndQuitEndsWithZero) {
    Scenario s;
    s.CopyData();
    int stateOnIntro = -1, stateAfterEnter = -1;
    // The flags start false and are checked for true, so a step that never ran fails the test.
    bool okButtonOnIntro = false, okButtonGone = false, controlsMade = false, fullscreen = false;
    // The state is read inside the steps because it changes before Run returns: fullscreen is
    // expected here but not at the end.
    s.Step([&] {
        stateOnIntro = nScreenState;
        okButtonOnIntro = aOkButton.hWnd != nullptr;
        fullscreen = s.Display().Fullscreen();
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] {
        stateAfterEnter = nScreenState;
        okButtonGone = aOkButton.hWnd == nullptr;
        controlsMade = std::all_of(std::begin(aColorButtons), std::end(aColorButtons),
                                   [](const BUTTON_DEF& b) { return b.hWnd != nullptr; });
        s.Display().Type('q');
    });
    EndAtClosingScreen(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(stateOnIntro, SCREEN_INTRO);
    EXPECT_TRUE(okButtonOnIntro);
    EXPECT_TRUE(fullscreen);
    EXPECT_EQ(stateAfterEnter, SCREEN_COLORING);
    EXPECT_TRUE(okButtonGone);
    EXPECT_TRUE(controlsMade);
    EXPECT_FALSE(s.Display().Fullscreen()) << "the display is given back at the end";
    EXPECT_EQ(fs::file_size(s.PathOf("kite.tpg")), 304678u) << "Quit saved the page as an eight-bit page";
}

TEST(Spine, OnTheIntroOnlyEnterAndSpaceAct) {
    Scenario s;
    s.CopyData();
    int stateAfterKeys = -1;
    s.Step([&] {
        // These are keys of the colouring screen. All go in while the intro is up, and the next
        // step checks that the state has not moved.
        for (char c : {'c', 'i', 'p', 'q'}) s.Display().Type(c);
        for (uint32_t k : {VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN}) s.Display().Press(k);
        s.Display().Click({400, 300});
    });
    s.Step([&] {
        stateAfterKeys = nScreenState;
        s.Display().Press(VK_SPACE, ' ');
    });
    int stateAfterSpace = -1;
    s.Step([&] {
        stateAfterSpace = nScreenState;
        s.Display().Type('q');
    });
    EndAtClosingScreen(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(stateAfterKeys, SCREEN_INTRO);
    EXPECT_TRUE(s.BoxTexts().empty());
    EXPECT_EQ(stateAfterSpace, SCREEN_COLORING);
}

TEST(Spine, OnTheColouringScreenEnterDoesNothingAndPageKeysMove) {
    Scenario s;
    s.CopyData();
    std::vector<int> pages;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        // Neither key may turn the page: the first entry in pages, read in the next step, has to
        // be 0.
        s.Display().Press(VK_RETURN, 13);
        s.Display().Press(VK_SPACE, ' ');
    });
    s.Step([&] {
        // Each step notes the page left by the key before it and then presses the next one. Next
        // takes 0 to 1, Down 1 to 2, Up 2 to 1 and Prior 1 to 0, which gives the five entries
        // expected below.
        pages.push_back(iCurPage);
        s.Display().Press(VK_NEXT);
    });
    s.Step([&] {
        pages.push_back(iCurPage);
        s.Display().Press(VK_DOWN);
    });
    s.Step([&] {
        pages.push_back(iCurPage);
        s.Display().Press(VK_UP);
    });
    s.Step([&] {
        pages.push_back(iCurPage);
        s.Display().Press(VK_PRIOR);
    });
    s.Step([&] {
        pages.push_back(iCurPage);
        s.Display().Type('Q');
    });
    EndAtClosingScreen(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 1, 0}));
    // Read after the run: passing the closing screen leaves the state at colouring.
    EXPECT_EQ(nScreenState, SCREEN_COLORING);
}

TEST(Spine, WhileBusyTheMainWindowIgnoresCharactersCommandsAndClicks) {
    Scenario s;
    s.CopyData();
    int pageWhileBusy = -1;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        // The flag is set by hand and the three inputs follow in the same step, so they meet the
        // program while it is busy. ID_DOWN is posted as a command to test that path without a
        // key; had it been obeyed, iCurPage would no longer be 0.
        bBusy = 1;
        s.Display().Type('q');
        PostMessage(hWndMain, WM_COMMAND, ID_DOWN, 0);
        s.Display().Click({100, 100});
    });
    s.Step([&] {
        pageWhileBusy = iCurPage;
        // Cleared before the second 'q', which would otherwise be ignored like the first and leave
        // the program running.
        bBusy = 0;
        s.Display().Type('q');
    });
    EndAtClosingScreen(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(pageWhileBusy, 0);
}

// Watches the main window's procedure: when a command button is drawn pushed
// and released, and when commands arrive.
struct PressLog {
    // A window procedure is a plain function without captures, so what it needs is static. That
    // outlives a test: the user clears events and sets clock before hooking Proc in, and keeps the
    // replaced procedure here.
    static inline WindowProc original = nullptr;
    static inline std::vector<std::pair<uint64_t, std::string>> events;
    static inline TestClock* clock = nullptr;
    static LResult Proc(Window* w, uint32_t m, WParam wp, LParam lp) {
        if (m == WM_DRAWITEM) {
            auto* di = reinterpret_cast<const DrawItem*>(lp);
            if (di->CtlID == ID_CLEAR || di->CtlID == ID_QUIT)
                events.push_back({clock->Peek(), (di->itemState & ODS_SELECTED) ? "down" : "up"});
        }
        // Logged before the message is passed on, so the time is that of the command's arrival and
        // not of the work it starts.
        if (m == WM_COMMAND && (LoWord(wp) == ID_CLEAR || LoWord(wp) == ID_QUIT))
            events.push_back({clock->Peek(), "command"});
        return original(w, m, wp, lp);
    }
};

TEST(Spine, AShortcutShowsItsButtonPushedFor125MsBeforeTheCommand) {
    Scenario s;
    s.CopyData();
    PressLog::clock = &s.Clock();
    PressLog::events.clear();
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        // Hooked in from a step because the main window exists only during the run, and before 'c'
        // so that the first push is logged.
        PressLog::original = SetWindowProc(hWndMain, PressLog::Proc);
        s.Display().Type('c');
    });
    s.Step([&] { s.Display().Type('q'); });
    EndAtClosingScreen(s);
    EXPECT_EQ(s.Run(), 0);

    auto& e = PressLog::events;
    // Clear: down, up, command; Quit: down, up, a second pause, command.
    std::vector<std::string> kinds;
    for (auto& [t, k] : e) kinds.push_back(k);
    // An assertion and not an expectation, because the lines below index six events.
    ASSERT_EQ(kinds, (std::vector<std::string>{"down", "up", "command", "down", "up", "command"}));
    // 125 ms as the tick count tells it: whole ticks of 15.625 ms, so the wall
    // time is short of 125 ms by at most the part of a tick before the first reading.
    EXPECT_GE(e[1].first - e[0].first, 125'000u - kTickMicros);
    // With a tick of 15,625 microseconds the gap must lie from 109,375 up to but not including
    // 140,625. A press 10 ms into a tick, for example, is over after eight tick changes, 115 ms
    // later.
    EXPECT_LT(e[1].first - e[0].first, 125'000u + kTickMicros);
    EXPECT_GE(e[5].first - e[4].first, 125'000u - kTickMicros) << "Quit waits once more after the release";
}

// Whether the frame shows the Clear button pressed (1), released (0) or neither (-1).
int ClearLook(const Surface& frame) {
    // The command buttons and their bitmaps are stored in the order of their ids, starting at
    // ID_QUIT, so the difference is the index.
    const BUTTON_DEF& b = aCommandButtons[ID_CLEAR - ID_QUIT];
    // Compares the button's rectangle pixel by pixel, and one difference is enough to say no. A
    // bitmap without a surface skips the loop and counts as not shown.
    auto Shows = [&](Bitmap* hbm) {
        const Surface* image = BitmapSurface(hbm);
        for (int y = 0; image && y < b.nHeight; ++y)
            for (int x = 0; x < b.nWidth; ++x)
                if (frame.At(b.x + x, b.y + y) != image->At(x, y)) return false;
        return image != nullptr;
    };
    return Shows(ahbmCommandDown[ID_CLEAR - ID_QUIT]) ? 1 : Shows(ahbmCommandUp[ID_CLEAR - ID_QUIT]) ? 0 : -1;
}

// The pressed look is on the screen for the whole pause: presented before the
// program sleeps, and the released look only after it.
TEST(Spine, AShortcutsPressedButtonIsOnTheScreenThroughThePause) {
    Scenario s;
    s.CopyData();
    std::vector<std::pair<uint64_t, int>> looks;  // when presented, which look
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        // Installed only now, with the colouring screen up, so that looks starts with the presents
        // around the shortcut. Each entry pairs the clock's time with the look of that very frame.
        s.Display().SetPresentObserver([&](const Surface& frame) { looks.push_back({s.Clock().Peek(), ClearLook(frame)}); });
        s.Display().Type('c');
    });
    s.Step([&] {
        // Removed before Quit, so that later presents do not add to looks.
        s.Display().SetPresentObserver(nullptr);
        s.Display().Type('q');
    });
    EndAtClosingScreen(s);
    EXPECT_EQ(s.Run(), 0);

    auto pressed = std::find_if(looks.begin(), looks.end(), [](const auto& l) { return l.second == 1; });
    ASSERT_NE(pressed, looks.end()) << "the pressed look was never presented";
    // The entry after the first pressed one is read below, so it has to exist.
    ASSERT_NE(pressed + 1, looks.end());
    EXPECT_EQ((pressed + 1)->second, 0) << "the next present shows it released";
    EXPECT_GE((pressed + 1)->first - pressed->first, 125'000u - kTickMicros);
}

int gRefuse = 0;
// Counts only requests of PAGE_BYTES, as the size test comes first. The first makes gRefuse 1 and
// is granted; the second makes it 2 and is refused, as is each later one, so a retry fails too.
// Tests set gRefuse to 0 before using it.
int RefuseAfterFirst(size_t nBytes) { return nBytes == PAGE_BYTES && ++gRefuse > 1; }
int RefusePrintBlock(size_t nBytes) { return nBytes == PRINT_BLOCK_BYTES; }

TEST(Spine, NoMemoryForTheSecondBlockAsksToRetryThenAssertsAndEnds) {
    Scenario s;
    s.CopyData();
    gRefuse = 0;
    SetGmemFaultHook(RefuseAfterFirst);
    // The retry asks for the block again and is refused again, which brings up the same box a
    // second time.
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });  // Retry
    s.Step([&] { s.Display().Press(VK_ESCAPE, 27); });  // Cancel
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });  // OK on the assertion box
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.Run(), EXIT_NO_MEMORY);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tintorel5: there is not enough memory for the pages.\n");
    // The hook is global, so it is taken out before the first ASSERT, which could leave the test
    // early and pass the fault on to the next one.
    SetGmemFaultHook(nullptr);
    auto texts = s.BoxTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "There is not enough memory to play this game.");
    EXPECT_EQ(texts[1], "There is not enough memory to play this game.");
    EXPECT_EQ(texts[2], "at line 26 in file Gmem: \"lpDibClear\": OK to continue.");
    // The two lists do not share an index here: the assertion is the third text but stands at 4 in
    // Boxes.
    EXPECT_EQ(s.Boxes()[4].caption, "ASSERTION FAILURE");
    // Neither pointer may stay set, although one page block was granted before the refusal.
    EXPECT_EQ(lpDib, nullptr);
    EXPECT_EQ(lpDibClear, nullptr);
    EXPECT_FALSE(s.Display().Visible()) << "start-up ended before the window was shown";
}

TEST(Spine, CancelOnTheAssertionBoxDestroysTheWindow) {
    Scenario s;
    s.CopyData();
    gRefuse = 0;
    SetGmemFaultHook(RefuseAfterFirst);
    // Cancelling at once means no second request, so one memory box and the assertion box make the
    // two texts counted below.
    s.Step([&] { s.Display().Press(VK_ESCAPE, 27); });  // Cancel the retry
    s.Step([&] { s.Display().Press(VK_ESCAPE, 27); });  // Cancel the assertion
    EXPECT_EQ(s.Run(), EXIT_NO_MEMORY);
    SetGmemFaultHook(nullptr);
    EXPECT_EQ(s.BoxTexts().size(), 2u);
    EXPECT_FALSE(IsWindow(hWndMain));
}

TEST(Spine, NoMemoryForThePrintBlockFreesTheOthersWithoutAssertion) {
    Scenario s;
    s.CopyData();
    SetGmemFaultHook(RefusePrintBlock);
    s.Step([&] { s.Display().Press(VK_ESCAPE, 27); });
    EXPECT_EQ(s.Run(), EXIT_NO_MEMORY);
    SetGmemFaultHook(nullptr);
    // Comparing the whole list also proves that no assertion box followed.
    EXPECT_EQ(s.BoxTexts(), std::vector<std::string>{"There is not enough memory to play this game."});
    EXPECT_EQ(lpDib, nullptr);
    EXPECT_EQ(lpDibPrint, nullptr);
}

TEST(Spine, ATimerThatCannotStartIsReportedAndTheProgramEnds) {
    Scenario s;
    s.CopyData();
    InjectedFaults().failSetTimer = true;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.Run(), EXIT_NO_TIMER);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tintorel5: the program's timer could not be started.\n");
    InjectedFaults().failSetTimer = false;
    ASSERT_EQ(s.BoxTexts(), std::vector<std::string>{"Could not start timer."});
    EXPECT_EQ(s.Boxes()[0].caption, "Start Up");
    // The mask keeps the icon bits of the box type and drops those that choose the buttons.
    EXPECT_EQ(s.Boxes()[0].type & 0xF0, MB_ICONWARNING);
    EXPECT_FALSE(s.Display().Visible());
    EXPECT_FALSE(s.Display().Fullscreen()) << "the display mode is restored";
}

// The pointer moved straight from one place to another, as a quick flick or a
// touch does, without crossing the frame strip between them.
struct PointerMove {
    const char* name;
    // Functions and not points, so that a button's centre is worked out when the step runs and not
    // while the test parameters are being built.
    Point (*from)();
    Point (*to)();
    CursorImage::Kind kind;
};

Point InThePicture() { return {400, 300}; }

void PrintTo(const PointerMove& m, std::ostream* os) { *os << m.name; }

class SpinePointer : public testing::TestWithParam<PointerMove> {};

TEST_P(SpinePointer, CursorIsTheEditCursorOverThePictureAndTheArrowOverEverythingElse) {
    const PointerMove& m = GetParam();
    Scenario s;
    s.CopyData();
    // No case expects Wait, so after fails its check if the last step never ran.
    CursorImage::Kind before = CursorImage::Kind::Wait, after = CursorImage::Kind::Wait;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] { s.Display().MoveTo(m.from()); });
    s.Step([&] {
        // Read one step after the move, once the program has had its turn to change the cursor.
        before = s.Display().CursorKind();
        s.Display().MoveTo(m.to());
    });
    s.Step([&] {
        after = s.Display().CursorKind();
        s.Display().Type('q');
    });
    EndAtClosingScreen(s);
    EXPECT_EQ(s.Run(), 0);
    // Without this a cursor that never changed could pass by already being the expected kind.
    EXPECT_NE(before, m.kind) << "the move changes the cursor";
    EXPECT_EQ(after, m.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SpinePointer,
    testing::Values(
        PointerMove{"PictureToQuit", InThePicture, [] { return Centre(aCommandButtons[0]); }, CursorImage::Kind::Arrow},
        PointerMove{"PictureToABank", InThePicture, [] { return Centre(aBankButtons[3]); }, CursorImage::Kind::Arrow},
        PointerMove{"PictureToAColour", InThePicture, [] { return Centre(aColorButtons[9]); },
                    CursorImage::Kind::Arrow},
        PointerMove{"PictureToTheFrame", InThePicture, [] { return Point{63, 300}; }, CursorImage::Kind::Arrow},
        PointerMove{"ColourToThePicture", [] { return Centre(aColorButtons[9]); }, InThePicture,
                    CursorImage::Kind::Custom}),
    [](const testing::TestParamInfo<PointerMove>& info) { return std::string(info.param.name); });

TEST(Spine, AWindowThatCannotBeMadeEndsTheStartWithItsStatus) {
    Scenario s;
    s.CopyData();
    InjectedFaults().failCreateWindow = true;
    testing::internal::CaptureStderr();
    // No steps are queued: the start has to end by itself, with the reason on stderr and no
    // message box to answer.
    EXPECT_EQ(s.Run(), EXIT_NO_WINDOW);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tintorel5: the program's window could not be made.\n");
    InjectedFaults().failCreateWindow = false;
    EXPECT_TRUE(s.BoxTexts().empty());
    EXPECT_FALSE(s.Display().Visible());
}

TEST(Spine, ADisplayThatRefusesTheModeStillRuns) {
    Scenario s;
    s.CopyData();
    InjectedFaults().failDisplayMode = true;
    int state = -1;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        // Reaching the colouring screen shows that the refused mode did not stop the start.
        state = nScreenState;
        s.Display().Type('q');
    });
    EndAtClosingScreen(s);
    EXPECT_EQ(s.Run(), 0);
    InjectedFaults().failDisplayMode = false;
    EXPECT_EQ(state, SCREEN_COLORING);
    EXPECT_FALSE(s.Display().Fullscreen());
}

}  // namespace
