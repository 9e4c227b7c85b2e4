// The window manager: queue, painting, timers, input routing, focus, built-in
// buttons, message boxes and the composed frame, on the headless display.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/faults.h"
#include "platform/window/window.h"
#include "scripted_display.h"

using namespace plat;

namespace {

struct Seen {
    uint32_t message;
    WParam wParam;
    LParam lParam;
    // Filled for WM_DRAWITEM and zero for all other messages, so a test on a state bit also fails
    // if the record is of another kind.
    uint32_t drawState = 0;
};
// Shared by all windows of the class "recorder". Tests clear it just before the action they check,
// so that messages from the setup are not counted.
std::vector<Seen> gSeen;

// Records first and acts afterwards, so the list has the order in which messages arrived,
// including those sent while another is being handled.
LResult RecordingProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    Seen s{message, wParam, lParam};
    // The item state is copied now, because lParam points to the sender's structure and is not to
    // be followed once the message is over.
    if (message == WM_DRAWITEM) s.drawState = reinterpret_cast<const DrawItem*>(lParam)->itemState;
    gSeen.push_back(s);
    if (message == WM_PAINT) {
        PaintStruct ps;
        Dc* dc = BeginPaint(w, &ps);
        // This fill is the known colour that the frame checks look for wherever a recorder window
        // should be visible.
        FillRect(dc, Rect{0, 0, 800, 600}, Rgb(10, 20, 30));
        EndPaint(w, &ps);
        return 0;
    }
    if (message == WM_CLOSE) {
        // The window is destroyed from within its own procedure. The tests of close requests and
        // of destruction rely on this.
        DestroyWindow(w);
        return 0;
    }
    return DefWindowProc(w, message, wParam, lParam);
}

// Counts across all recorder windows, since a record does not say which window received it.
int Count(uint32_t message) {
    int n = 0;
    for (const Seen& s : gSeen) n += s.message == message;
    return n;
}

class WindowManagerTest : public ::testing::Test {
protected:
    // The main window is created without WS_VISIBLE and stays hidden until a test shows it, which
    // lets a test count the activation that showing brings.
    void SetUp() override {
        gSeen.clear();
        SetTimeSource(&clock_);
        auto display = std::make_unique<ScriptedDisplay>();
        // The plain pointer is kept for scripting input and reading frames; ownership passes to
        // the window system on the next line.
        display_ = display.get();
        InstallBackend(std::move(display));
        // Initialised once per process although SetUp runs for each test, so the class is
        // registered a single time.
        static bool registered = RegisterClass(WindowClass{0, RecordingProc, nullptr, nullptr, "recorder"});
        (void)registered;
        main_ = CreateWindowEx(0, "recorder", "test", WS_POPUP, 0, 0, 800, 600, nullptr, 0, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
    }
    // The windows are torn down while the display and the clock are still installed. The time
    // source must be reset before clock_ is destroyed with the fixture.
    void TearDown() override {
        ShutdownWindows();
        InstallBackend(nullptr);
        SetTimeSource(nullptr);
        // Faults are global, so a failure switched on by one test would otherwise reach the next.
        InjectedFaults() = Faults{};
    }
    // Dispatches everything that is waiting, without blocking.
    void Drain() {
        Msg m;
        // Zero for both ends of the range means no filter. The loop ends because dispatching
        // WM_PAINT marks the window as painted; a paint message that was merely removed would come
        // again.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            // Translating a key press posts its character message, which a later turn of this same
            // loop picks up.
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // The rectangle is in the main window's client area, which starts at (0, 0), so tests can use
    // the same numbers for clicks on the screen.
    Window* Button(int id, uint32_t kind, Rect r) {
        return CreateWindowEx(0, "button", "", WS_CHILD | WS_VISIBLE | kind, r.left, r.top, r.Width(), r.Height(), main_,
                              id, nullptr, nullptr);
    }

    TestClock clock_{1'000'000, 1};
    ScriptedDisplay* display_ = nullptr;
    Window* main_ = nullptr;
};

TEST_F(WindowManagerTest, PeekFiltersByWindowAndRangeAndKeepsOrder) {
    PostMessage(main_, WM_USER + 1, 1, 0);
    PostMessage(main_, WM_KEYDOWN, 'A', 0);
    PostMessage(main_, WM_LBUTTONDOWN, 0, 0);
    PostMessage(main_, WM_USER + 2, 2, 0);
    Msg m;
    // The filter reaches past the two messages posted earlier and takes the click from the middle
    // of the queue.
    ASSERT_TRUE(PeekMessage(&m, main_, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_FALSE(PeekMessage(&m, main_, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    // PM_NOREMOVE only looks: the same message must come out first again in the loop below.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
    std::vector<uint32_t> order;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        // Painting must be dispatched or it would be offered again without end. It is left out of
        // the list, which is about posted messages only.
        if (m.message == WM_PAINT)
            DispatchMessage(&m);
        else
            order.push_back(m.message);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_USER + 1, WM_KEYDOWN, WM_USER + 2}));
}

TEST_F(WindowManagerTest, PaintComesOnlyWhenTheQueueIsEmptyAndOnce) {
    ShowWindow(main_, SW_SHOW);
    PostMessage(main_, WM_USER, 0, 0);
    Msg m;
    // Showing the window made it need painting before this message was posted, yet the posted one
    // comes first, because painting waits for an empty queue.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    // Painting clears the need for it, which is why the next peek finds nothing.
    DispatchMessage(&m);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(display_->Frame().At(400, 300), MakePixel(10, 20, 30));
}

// Only what drawing changed is composed and presented again, so every drawing
// call must tell what it changed: after each, the presented frame is the
// window's surface, pixel for pixel.
TEST_F(WindowManagerTest, WhatEveryDrawingCallChangesIsPresented) {
    ShowWindow(main_, SW_SHOW);
    Drain();
    DibInfo info{};
    // A header of 40 bytes for an image 8 pixels wide with 8 bits per pixel; the negative height
    // means that the top row is stored first.
    info.bmiHeader = {40, 8, -8, 1, 8, 0, 0, 0, 0, 0, 0};
    // Palette entries hold blue, green, red and a reserved byte, so index 0 is pure red and index
    // 255 pure blue.
    for (int i = 0; i < 256; ++i) info.bmiColors[i] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 0};
    // 8 rows of 8 bytes. A row is already a multiple of four, so it needs no padding.
    std::vector<uint8_t> bits(64);
    // The values run from 0 to 63 * 4 = 252 and so fit in a byte, giving each pixel its own
    // palette entry.
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 4);
    Dc* memory = CreateCompatibleDC(nullptr);
    Bitmap* bitmap = CreateCompatibleBitmap(memory, 30, 20);
    // The bitmap selected before is kept, because it must be put back before this one can be
    // deleted.
    Bitmap* old = SelectObject(memory, bitmap);
    FillRect(memory, Rect{0, 0, 30, 20}, Rgb(200, 100, 0));
    const Point triangle[] = {{500, 400}, {560, 470}, {440, 480}};
    const struct {
        const char* szName;
        std::function<void(Dc*)> draw;
    } aCalls[] = {
        {"FillRect", [](Dc* dc) { FillRect(dc, Rect{10, 10, 50, 30}, Rgb(255, 0, 0)); }},
        {"FrameRect", [](Dc* dc) { FrameRect(dc, Rect{100, 40, 180, 90}, Rgb(0, 255, 0), 3); }},
        {"Ellipse", [](Dc* dc) { Ellipse(dc, Rect{200, 200, 260, 250}, Rgb(0, 0, 255), Rgb(0, 0, 0), 2); }},
        {"Polygon", [&](Dc* dc) { Polygon(dc, triangle, 3); }},
        {"TextOut", [](Dc* dc) { TextOut(dc, 600, 100, "Tintorel"); }},
        {"PatBlt", [](Dc* dc) { PatBlt(dc, 300, 500, 40, 40, WHITENESS); }},
        {"BitBlt", [&](Dc* dc) { BitBlt(dc, 700, 20, 30, 20, memory, 0, 0, SRCCOPY); }},
        {"StretchBlt", [&](Dc* dc) { StretchBlt(dc, 650, 300, 90, 60, memory, 0, 0, 30, 20, SRCCOPY); }},
        {"StretchDIBits",
         [&](Dc* dc) { StretchDIBits(dc, 20, 400, 64, 64, 0, 0, 8, 8, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY); }},
        {"SetDIBitsToDevice",
         [&](Dc* dc) { SetDIBitsToDevice(dc, 120, 300, 8, 8, 0, 0, 0, 8, bits.data(), &info, DIB_RGB_COLORS); }},
        {"DrawDibParts",
         [&](Dc* dc) { DrawDibParts(dc, 400, 100, bits.data(), &info, {Rect{0, 0, 3, 2}, Rect{4, 5, 8, 8}}); }},
        // More than are kept one by one.
        {"300 small fills",
         [](Dc* dc) {
             // The steps 37 and 53 scatter the fills, with the second at (42, 58). The remainders
             // keep x below 785 and y below 585, so each 3 x 2 fill lies fully inside the window.
             for (int i = 0; i < 300; ++i)
                 FillRect(dc, Rect::FromSize(5 + (i * 37) % 780, 5 + (i * 53) % 580, 3, 2), Rgb(i % 256, 90, 9));
         }},
    };
    for (const auto& call : aCalls) {
        Dc* dc = GetDC(main_);
        call.draw(dc);
        // Taken before the context is released and before anything is presented, so the frame is
        // compared with what the drawing call left behind.
        const Surface drawn = *TargetSurface(dc);
        ReleaseDC(main_, dc);
        // Emptying the queue also brings the display up to date. A change that a call failed to
        // report would still show its old pixels in the frame.
        Drain();
        // All 480000 pixels are compared. The drawings pile up on one window, so each round also
        // checks that earlier ones are still presented correctly.
        EXPECT_TRUE(std::equal(drawn.Data(), drawn.Data() + 800 * 600, display_->Frame().Data())) << call.szName;
    }
    // Order matters: a bitmap still selected into a context must not be deleted, so the old one
    // goes back first, then the bitmap and the context are freed.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(WindowManagerTest, TimersFireByTheClockAndCanFail) {
    ASSERT_EQ(SetTimer(main_, 1, 50), 1u);
    Msg m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    // One millisecond past the period of 50. Time moves by the test's clock, so no real waiting is
    // needed.
    clock_.AdvanceMs(51);
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
    // One elapsed period yields one message, not a stream of them.
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_TRUE(KillTimer(main_, 1));
    // Four more periods go by, which would have produced a message if the timer were still alive.
    clock_.AdvanceMs(200);
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    InjectedFaults().failSetTimer = true;
    // Zero is the failure value; the successful call above returned the timer's id.
    EXPECT_EQ(SetTimer(main_, 1, 50), 0u);
}

TEST_F(WindowManagerTest, QuitEndsGetMessageWithItsCode) {
    PostQuitMessage(7);
    Msg m;
    // GetMessage returns false for WM_QUIT but still fills in the message, so the exit code can be
    // read from wParam.
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
}

TEST_F(WindowManagerTest, AButtonClickSendsItsCommandUnlessTheParentIsDisabled) {
    ShowWindow(main_, SW_SHOW);
    Window* b = Button(2000, BS_OWNERDRAW, Rect::FromSize(100, 100, 45, 45));
    ASSERT_NE(b, nullptr);
    Drain();
    gSeen.clear();
    // The button covers 100 to 145 both ways, so the press and the release both land on it.
    display_->Click({120, 120});
    Drain();
    ASSERT_EQ(Count(WM_COMMAND), 1);
    for (const Seen& s : gSeen)
        if (s.message == WM_COMMAND) {
            // The control's id is in the low word and the notification code in the high word.
            EXPECT_EQ(LoWord(s.wParam), 2000);
            EXPECT_EQ(HiWord(s.wParam), BN_CLICKED);
        }
    EXPECT_GE(Count(WM_SETCURSOR), 1) << "the parent hears about the cursor first";
    EXPECT_EQ(GetFocus(), b);

    // Only the parent is disabled. The button itself is not, but a click on it must still have no
    // effect.
    EnableWindow(main_, false);
    gSeen.clear();
    display_->Click({120, 120});
    Drain();
    EXPECT_EQ(Count(WM_COMMAND), 0);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window cannot keep the focus";
}

TEST_F(WindowManagerTest, ReleasingTheMouseOutsideTheButtonIsNoClick) {
    ShowWindow(main_, SW_SHOW);
    Button(7, BS_OWNERDRAW, Rect::FromSize(10, 10, 40, 40));
    Drain();
    gSeen.clear();
    // The press is inside the button, which covers 10 to 50, and the release far outside. A press
    // alone must not send the command.
    display_->MouseDown({20, 20});
    display_->MoveTo({300, 300});
    display_->MouseUp({300, 300});
    Drain();
    EXPECT_EQ(Count(WM_COMMAND), 0);
}

TEST_F(WindowManagerTest, OwnerDrawnButtonsRedrawAtOnceWithTheirState) {
    ShowWindow(main_, SW_SHOW);
    Window* b = Button(1001, BS_OWNERDRAW, Rect::FromSize(12, 12, 96, 45));
    Drain();
    gSeen.clear();
    // The messages are sent and the queue is not drained before the check, so the drawing must
    // happen inside these calls and not wait for a later WM_PAINT.
    SendMessage(b, BM_SETSTATE, 1, 0);
    SendMessage(b, BM_SETSTATE, 0, 0);
    std::vector<uint32_t> states;
    for (const Seen& s : gSeen)
        if (s.message == WM_DRAWITEM) states.push_back(s.drawState & ODS_SELECTED);
    EXPECT_EQ(states, (std::vector<uint32_t>{ODS_SELECTED, 0}));
    gSeen.clear();
    SetFocus(b);
    // A change of focus redraws the button exactly once, and that drawing must be the last message
    // recorded, since the next check reads the end of the list.
    ASSERT_EQ(Count(WM_DRAWITEM), 1);
    EXPECT_TRUE(gSeen.back().drawState & ODS_FOCUS);
}

TEST_F(WindowManagerTest, KeysGoToTheFocusAndTranslateToCharacters) {
    ShowWindow(main_, SW_SHOW);
    SetFocus(main_);
    Drain();
    gSeen.clear();
    // One typed character becomes a key press with the code of the capital 'Q' and, after
    // translation, a character message with the 'q' itself.
    display_->Type('q');
    Drain();
    ASSERT_EQ(Count(WM_KEYDOWN), 1);
    ASSERT_EQ(Count(WM_CHAR), 1);
    for (const Seen& s : gSeen) {
        if (s.message == WM_KEYDOWN) {
            EXPECT_EQ(s.wParam, static_cast<WParam>('Q'));
        }
        if (s.message == WM_CHAR) {
            EXPECT_EQ(s.wParam, static_cast<WParam>('q'));
        }
    }
}

TEST_F(WindowManagerTest, ShowingTheWindowActivatesTheProgramAndFocusLossDeactivates) {
    ShowWindow(main_, SW_SHOW);
    // Checked without draining the queue: the activation is delivered during ShowWindow.
    ASSERT_EQ(Count(WM_ACTIVATEAPP), 1);
    display_->SetFocus(false);
    Drain();
    ASSERT_EQ(Count(WM_ACTIVATEAPP), 2);
    std::vector<WParam> flags;
    for (const Seen& s : gSeen)
        if (s.message == WM_ACTIVATEAPP) flags.push_back(s.wParam);
    // wParam is 1 when the program becomes active and 0 when it loses the focus.
    EXPECT_EQ(flags, (std::vector<WParam>{1, 0}));
}

TEST_F(WindowManagerTest, DestroyingAWindowFromItsOwnProcedureIsSafe) {
    ShowWindow(main_, SW_SHOW);
    // Posted, not sent, so the window disappears in the middle of DispatchMessage, which must not
    // touch it after the procedure returns.
    PostMessage(main_, WM_CLOSE, 0, 0);
    Drain();
    EXPECT_FALSE(IsWindow(main_));
    EXPECT_EQ(Count(WM_DESTROY), 1);
    Msg m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // What is posted to it afterwards (a cursor refresh at the end of a fill
    // that ended with the window) is never handed out: the window is freed.
    PostMessage(main_, WM_MOUSEMOVE, 0, 0);
    PostMessage(main_, WM_USER, 0, 0);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) << "message " << m.message;
}

// A message box style, the key pressed while the box is open, and the button id that MessageBox
// should return.
struct BoxCase {
    uint32_t type;
    uint32_t key;
    int expected;
};

// Combines the window fixture with a parameter, so SetUp and TearDown run anew for each row of
// answers.
class MessageBoxTest : public WindowManagerTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, KeysAnswerAndTheOwnerIsDisabledMeanwhile) {
    ShowWindow(main_, SW_SHOW);
    Drain();
    bool ownerDisabled = false;
    std::string shownText;
    SetMessageBoxObserver([&](const MessageBoxRecord& r) {
        // Only a record whose result is still 0, meaning that no answer has been given yet,
        // supplies the text.
        if (r.result == 0) shownText = r.text;
    });
    // MessageBox blocks until it is answered, so the key must be arranged beforehand; the step
    // runs from within the box's own loop.
    display_->AddStep([&] {
        ownerDisabled = !IsWindowEnabled(main_);
        display_->Press(GetParam().key);
    });
    int result = MessageBox(main_, "Some text to show", "Caption", GetParam().type);
    // The observer refers to a local of this test, so it must be removed before the test returns.
    SetMessageBoxObserver(nullptr);
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_EQ(shownText, "Some text to show");
}

// Enter takes the default button, which is Retry for MB_RETRYCANCEL. Esc gives Cancel where there
// is one and OK where OK is the only button. The icon and modality flags do not change the answer.
INSTANTIATE_TEST_SUITE_P(Answers, MessageBoxTest,
                         ::testing::Values(BoxCase{MB_OK, VK_RETURN, IDOK}, BoxCase{MB_OK, VK_ESCAPE, IDOK},
                                           BoxCase{MB_RETRYCANCEL, VK_RETURN, IDRETRY},
                                           BoxCase{MB_RETRYCANCEL, VK_ESCAPE, IDCANCEL},
                                           BoxCase{MB_OKCANCEL | MB_ICONERROR | MB_TASKMODAL, VK_ESCAPE, IDCANCEL},
                                           BoxCase{MB_OKCANCEL | MB_ICONERROR, VK_RETURN, IDOK}));

TEST_F(WindowManagerTest, AMessageBoxIsDrawnOverTheWindowAndGoesAwayCleanly) {
    ShowWindow(main_, SW_SHOW);
    Drain();
    // Taken after the first painting, so whatever that created is included and the comparison at
    // the end concerns the box alone.
    ObjectCounts before = LiveObjects();
    Pixel centreWhileOpen = 0;
    display_->AddStep([&] {
        centreWhileOpen = display_->Frame().At(400, 300);
        display_->Press(VK_RETURN);
    });
    MessageBox(main_, "Hello", "Tintorel", MB_OK | MB_ICONWARNING);
    // The area under the box is restored by painting, so the queue must be emptied before the
    // frame is read again.
    Drain();
    EXPECT_NE(centreWhileOpen, MakePixel(10, 20, 30));
    EXPECT_EQ(display_->Frame().At(400, 300), MakePixel(10, 20, 30));
    EXPECT_EQ(LiveObjects(), before);
}

// An overlay: what it draws lies over every window, also one opened after it,
// and it is no window the user works in: the mouse and the keyboard go past
// it, it is never the window in front, and a close request is not for it.
int gOverlayInput = 0;
LResult OverlayProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    // Counts mouse messages alone; that the keyboard passes the overlay by is checked through the
    // focus.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ++gOverlayInput;
    if (message == WM_PAINT) {
        PaintStruct ps;
        Dc* dc = BeginPaint(w, &ps);
        // Only this 10 x 10 square is drawn. The rest of the overlay is left untouched and has to
        // show the windows below it.
        FillRect(dc, Rect::FromSize(100, 100, 10, 10), Rgb(255, 0, 0));
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProc(w, message, wParam, lParam);
}

TEST_F(WindowManagerTest, AnOverlayLiesOverEveryWindowAndTakesNoInput) {
    ShowWindow(main_, SW_SHOW);
    static bool registered = RegisterClass(WindowClass{0, OverlayProc, nullptr, nullptr, "overlayer"});
    (void)registered;
    Window* overlay = CreateWindowEx(WS_EX_TRANSPARENT, "overlayer", "", WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0, 800,
                                     600, nullptr, 0, nullptr, nullptr);
    ASSERT_NE(overlay, nullptr);
    // Opened after the overlay and covering 50 to 250 both ways, so the red square lies within its
    // area.
    Window* dialog = CreateWindowEx(0, "recorder", "dialog", WS_POPUP, 50, 50, 200, 200, nullptr, 0, nullptr, nullptr);
    ShowWindow(dialog, SW_SHOW);
    // With the main window disabled, the dialog is the one window left that can take the click and
    // the focus.
    EnableWindow(main_, false);
    Drain();
    EXPECT_EQ(display_->Frame().At(105, 105), MakePixel(255, 0, 0)) << "over the window opened after it";
    EXPECT_EQ(display_->Frame().At(150, 150), MakePixel(10, 20, 30)) << "and see-through elsewhere";
    EXPECT_EQ(GetTopWindow(), dialog);
    EXPECT_EQ(GetFocus(), dialog);

    gSeen.clear();
    display_->Click({105, 105});
    Drain();
    EXPECT_EQ(Count(WM_LBUTTONDOWN), 1) << "the click goes to the window below";
    EXPECT_EQ(gOverlayInput, 0);

    display_->RequestClose();
    // RecordingProc answers WM_CLOSE by destroying its window, so the window that vanishes shows
    // which one received the request.
    Drain();
    EXPECT_FALSE(IsWindow(dialog)) << "the close request went to the window in front";
    EXPECT_TRUE(IsWindow(overlay));

    // When the display's scale changes, the overlay is made anew at it, as
    // every other window is, and drawn at the device's resolution.
    display_->SetOutputSize(1800, 1350);
    Drain();
    // 1800 / 800 and 1350 / 600 both give 2.25 device pixels for each logical one.
    const DeviceScale scale(2.25);
    // 100 * 2.25 = 225 is exact, but 110 * 2.25 = 247.5 is not, so the rounding is left to Edge.
    // The end is exclusive: end - 1 is the last red pixel, and the pixels at end and first - 1
    // must not be red.
    const int first = static_cast<int>(scale.Edge(100)), end = static_cast<int>(scale.Edge(110));
    EXPECT_EQ(display_->Frame().At(first, first), MakePixel(255, 0, 0));
    EXPECT_EQ(display_->Frame().At(end - 1, end - 1), MakePixel(255, 0, 0));
    EXPECT_NE(display_->Frame().At(end, end), MakePixel(255, 0, 0));
    EXPECT_NE(display_->Frame().At(first - 1, first - 1), MakePixel(255, 0, 0));
}

}  // namespace
