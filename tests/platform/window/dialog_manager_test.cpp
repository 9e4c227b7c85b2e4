// The dialog manager: templates read from their bytes, controls laid out in
// base units, the modal loop with its owner disabled, the keys and the close
// request turned into commands, and the procedure's results honoured.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/window/dialog_manager.h"
#include "platform/window/window.h"
#include "scripted_display.h"

using namespace plat;

namespace {

// Writes template bytes the way a resource compiler lays them out.
class TemplateBytes {
public:
    // Bytes go out least significant first, whatever the host's own order, so 0x12345678 is stored
    // as 78 56 34 12. Returning the object lets calls be chained in the order of the template's
    // fields.
    TemplateBytes& Dword(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Callers cast signed coordinates to uint16_t first, so -1 would be stored as FF FF and read
    // back as a signed 16-bit value.
    TemplateBytes& Word(uint16_t v) {
        bytes_.push_back(static_cast<uint8_t>(v));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    // One word goes out for each UTF-16 unit, then a zero word. An empty string is therefore a
    // single zero word, which is how Header leaves out the menu, the class and the title.
    TemplateBytes& Str(const char16_t* s) {
        for (; *s; ++s) Word(static_cast<uint16_t>(*s));
        return Word(0);
    }
    // Padding is counted from the start of the template, not from the address of the bytes: a size
    // of 26 grows to 28, and a size of 28 stays as it is.
    TemplateBytes& Align() {
        while (bytes_.size() % 4) bytes_.push_back(0);
        return *this;
    }
    // Writes 18 fixed bytes and three empty strings, 24 bytes in all. The count is taken on trust
    // and not updated by Item, so it must match the number of items appended. No font follows the
    // title, so a style with DS_SETFONT needs a header written by hand.
    TemplateBytes& Header(uint32_t style, uint16_t count, int16_t x, int16_t y, int16_t cx, int16_t cy) {
        Dword(style).Dword(0).Word(count);
        Word(static_cast<uint16_t>(x)).Word(static_cast<uint16_t>(y));
        Word(static_cast<uint16_t>(cx)).Word(static_cast<uint16_t>(cy));
        return Str(u"").Str(u"").Str(u"");
    }
    // An item has to begin on a four-byte boundary, and the strings of the one before it can end
    // off it, so the padding comes first. The last zero word says that no creation data follows.
    TemplateBytes& Item(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, uint16_t id, const char16_t* cls,
                        const char16_t* text) {
        Align().Dword(style).Dword(0);
        Word(static_cast<uint16_t>(x)).Word(static_cast<uint16_t>(y));
        Word(static_cast<uint16_t>(cx)).Word(static_cast<uint16_t>(cy)).Word(id);
        return Str(cls).Str(text).Word(0);
    }
    // No length goes with the pointer: a reader depends on the item count and the string
    // terminators. The object must outlive the dialog call, and appending more may move the bytes
    // and leave an earlier pointer dangling.
    const uint8_t* data() const { return bytes_.data(); }

private:
    std::vector<uint8_t> bytes_;
};

constexpr uint32_t kOwnerDraw = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
// The layout test compares this whole value with the created control's style, so the bits must
// come through creation unchanged.
constexpr uint32_t kRadio = WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON;

// Three controls: an owner-drawn button "&Done" (IDOK), a radio button and a
// centred text, in a 100 x 80 unit dialog at (5, 6). A caller that adds
// controls says how many there will be.
TemplateBytes ThreeControls(uint16_t count = 3) {
    // The count reaches the header only. With 4, the caller must append one more Item to the
    // returned object, or the header promises a control that the bytes do not hold.
    TemplateBytes t;
    t.Header(WS_POPUP, count, 5, 6, 100, 80);
    t.Item(kOwnerDraw, 10, 50, 40, 20, IDOK, u"BUTTON", u"&Done");
    t.Item(kRadio, 10, 10, 60, 10, 112, u"BUTTON", u"");
    t.Item(WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 30, 100, 9, 300, u"STATIC", u"Hello");
    return t;
}

// One message as a procedure received it. Pointers carried in lParam are kept as plain numbers and
// must not be followed later; what they point to is read while the message is being handled.
struct Seen {
    uint32_t message;
    WParam wParam;
    LParam lParam;
};

// What the test's dialog procedure does; each test sets what it needs.
struct Script {
    // Messages in order of arrival. MainProc adds the owner's clicks and keys to the same list,
    // marked with an extra bit.
    std::vector<Seen> seen;
    bool endOnOk = true;
    bool endOnCancel = true;
    // Nonzero makes the procedure fill the background itself and report it as erased; zero leaves
    // the erasing to the dialog manager.
    LResult eraseResult = 0;
    // The answer to WM_CTLCOLORDLG. A null pointer means no choice, which gives the default face,
    // while the stock NULL_BRUSH is a real brush that paints nothing.
    Brush* dialogBrush = nullptr;
    bool endInInit = false;
    const uint8_t* inner = nullptr;  // a dialog opened by command 500
    int innerResult = 0;
    // Screen rectangles taken at WM_INITDIALOG, in the order IDOK, 112, 300.
    std::vector<Rect> controlRects;
    Rect dialogRect;
    std::vector<uint32_t> drawStates;
};
// Global because the dialog procedure is a plain function with no access to the fixture. SetUp
// resets it, and tests that loop over cases reset it again for each case.
Script gScript;

// Each comparison adds 0 or 1. To count what the owner received, pass the message with 0x10000
// set, as MainProc stores it.
int Count(uint32_t message) {
    int n = 0;
    for (const Seen& s : gScript.seen) n += s.message == message;
    return n;
}

// The message is recorded before it is acted on, so a nested dialog's messages come after the
// command that opened it. Both dialogs use this procedure and share one list.
LResult ScriptProc(Window* dlg, uint32_t message, WParam wParam, LParam lParam) {
    gScript.seen.push_back({message, wParam, lParam});
    switch (message) {
        case WM_INITDIALOG:
            GetWindowRect(dlg, &gScript.dialogRect);
            // By now the controls must exist and have their final places, since their rectangles
            // are read here and compared after the dialog has ended.
            for (int id : {int{IDOK}, 112, 300}) {
                Rect r;
                GetWindowRect(GetDlgItem(dlg, id), &r);
                gScript.controlRects.push_back(r);
            }
            if (gScript.endInInit) EndDialog(dlg, 77);
            // Nonzero asks the dialog manager to put the focus on the control named in wParam.
            // Many steps depend on that, because they find the dialog as the parent of the focused
            // window.
            return 1;
        case WM_ERASEBKGND:
            // The rectangle is the size of the whole screen, so it covers the dialog whatever its
            // template says.
            if (gScript.eraseResult) FillRect(reinterpret_cast<Dc*>(wParam), Rect{0, 0, 800, 600}, Rgb(1, 2, 3));
            return gScript.eraseResult;
        case WM_DRAWITEM:
            // Only the pressed bit is kept, so that other state, such as the focus, does not
            // disturb the comparison.
            gScript.drawStates.push_back(reinterpret_cast<const DrawItem*>(lParam)->itemState & ODS_SELECTED);
            return 0;
        case WM_CTLCOLORDLG:
            return reinterpret_cast<LResult>(gScript.dialogBrush);
        case WM_COMMAND:
            // The whole wParam is compared, not just its low word, so a command with a nonzero
            // notification code would not end the dialog. A button click still matches, as
            // BN_CLICKED is zero.
            if (wParam == IDOK && gScript.endOnOk) EndDialog(dlg, 11);
            if (wParam == IDCANCEL && gScript.endOnCancel) EndDialog(dlg, 22);
            if (wParam == 500 && gScript.inner) {
                // This call runs a second modal loop inside the handler and returns only when the
                // inner dialog has ended; the outer dialog's loop resumes after that.
                gScript.innerResult = DialogBoxIndirectParam(nullptr, gScript.inner, dlg, ScriptProc, 0);
                return 1;
            }
            return 1;
        default:
            return 0;
    }
}

LResult MainProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    if (message == WM_PAINT) {
        PaintStruct ps;
        // BeginPaint and EndPaint mark the window as painted. Without the pair WM_PAINT would keep
        // coming back.
        Dc* dc = BeginPaint(w, &ps);
        FillRect(dc, Rect{0, 0, 800, 600}, Rgb(10, 20, 30));
        EndPaint(w, &ps);
        return 0;
    }
    // The added bit keeps the owner's input apart from the dialog's in the shared list: message
    // 0x100 is stored as 0x10100.
    if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN) gScript.seen.push_back({message | 0x10000u, wParam, lParam});
    return DefWindowProc(w, message, wParam, lParam);
}

// Gives each test a fresh script, a settable clock, a scripted display and a visible owner. The
// owner lies at (0, 0), so its client coordinates are also screen coordinates.
class DialogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gScript = Script{};
        SetTimeSource(&clock_);
        auto display = std::make_unique<ScriptedDisplay>();
        // The raw pointer is taken before ownership moves to the window system. It is for use only
        // until TearDown removes the backend.
        display_ = display.get();
        InstallBackend(std::move(display));
        // SetUp runs for every test, but a local static is initialised once per process, so the
        // first test registers the class and later ones reuse it.
        static bool registered = RegisterClass(WindowClass{0, MainProc, nullptr, nullptr, "dlgowner"});
        (void)registered;
        main_ = CreateWindowEx(0, "dlgowner", "test", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, 0, nullptr,
                               nullptr);
        // A fatal failure here keeps the test body from running with a null owner.
        ASSERT_NE(main_, nullptr);
        ShowWindow(main_, SW_SHOW);
    }
    // The windows go before the display they are shown on, and the time source is reset while
    // clock_, a member of this fixture, still exists.
    void TearDown() override {
        ShutdownWindows();
        InstallBackend(nullptr);
        SetTimeSource(nullptr);
    }
    // Blocks until the dialog ends, so whatever ends it must be arranged beforehand with Then or
    // in gScript. The result is the value given to EndDialog, or -1 if the dialog could not be
    // created.
    int Run(const TemplateBytes& t, LParam init = 0) {
        return DialogBoxIndirectParam(nullptr, t.data(), main_, ScriptProc, init);
    }
    // Steps run later, in the order added, from inside the modal loop. They may capture a test's
    // locals by reference because Run returns before those go out of scope.
    void Then(std::function<void()> step) { display_->AddStep(std::move(step)); }
    // The letter must be a capital from A to Z: 'D' gives key 68 and character 100, which is 'd'.
    void AltKey(char letter) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = static_cast<uint32_t>(letter);
        e.ch = static_cast<uint32_t>(letter - 'A' + 'a');
        e.alt = true;
        display_->Queue(e);
        // The same event is reused, so Alt is still held when the letter is released.
        e.type = InputEvent::Type::KeyUp;
        display_->Queue(e);
    }

    TestClock clock_{1'000'000, 1};
    ScriptedDisplay* display_ = nullptr;
    Window* main_ = nullptr;
};

// The horizontal unit sits in the low word and the vertical one in the high word: 8 + 16 * 65536 =
// 1048584.
TEST_F(DialogManagerTest, BaseUnitsAreTheSystemFonts) { EXPECT_EQ(GetDialogBaseUnits(), 8 | (16 << 16)); }

TEST_F(DialogManagerTest, LaysOutTheTemplateInBaseUnitsAndPassesTheInitParameter) {
    Window* first = nullptr;
    Then([&] {
        // The focus is on a control, so its parent is the dialog; the test has no other handle to
        // it while Run is blocked.
        Window* dlg = GetParent(GetFocus());
        ASSERT_NE(dlg, nullptr);
        first = GetDlgItem(dlg, IDOK);
        EXPECT_EQ(GetFocus(), first);  // WM_INITDIALOG returned 1
        EXPECT_EQ(GetWindowText(first), "&Done");
        EXPECT_EQ(GetWindowText(GetDlgItem(dlg, 300)), "Hello");
        EXPECT_EQ(GetWindowStyle(GetDlgItem(dlg, 112)), kRadio);
        EXPECT_TRUE(IsWindowVisible(dlg));
        EndDialog(dlg, 5);
    });
    EXPECT_EQ(Run(ThreeControls(), 1234), 5);

    ASSERT_GE(gScript.seen.size(), 1u);
    // The procedure must see WM_INITDIALOG before anything else, with the caller's parameter in
    // lParam and the control due to get the focus in wParam.
    EXPECT_EQ(gScript.seen.front().message, static_cast<uint32_t>(WM_INITDIALOG));
    EXPECT_EQ(gScript.seen.front().lParam, 1234);
    EXPECT_EQ(reinterpret_cast<Window*>(gScript.seen.front().wParam), first);
    // x units are bx / 4 = 2 pixels, y units by / 8 = 2 pixels; the position is
    // taken from the owner's client area.
    EXPECT_EQ(gScript.dialogRect, Rect::FromSize(10, 12, 200, 160));
    ASSERT_EQ(gScript.controlRects.size(), 3u);
    // The template's (10, 50, 40, 20) doubles to (20, 100, 80, 40), and the dialog's origin (10,
    // 12) moves it to (30, 112).
    EXPECT_EQ(gScript.controlRects[0], Rect::FromSize(30, 112, 80, 40));
    EXPECT_EQ(gScript.controlRects[1], Rect::FromSize(30, 32, 120, 20));
    EXPECT_EQ(gScript.controlRects[2], Rect::FromSize(10, 72, 200, 18));
}

TEST_F(DialogManagerTest, ReadsAFontHeaderAndClassOrdinals) {
    TemplateBytes t;
    t.Dword(WS_POPUP | DS_SETFONT).Dword(0).Word(2).Word(0).Word(0).Word(50).Word(40);
    // With DS_SETFONT a point size and a face name follow the title. A reader that did not step
    // over them would take them for the first item.
    t.Str(u"").Str(u"").Str(u"Title").Word(9).Str(u"Some Face");
    // A class given as an ordinal: 0x0080 is the button class, 0x0082 static.
    t.Align().Dword(kOwnerDraw).Dword(0).Word(1).Word(2).Word(3).Word(4).Word(IDOK).Word(0xFFFF).Word(0x80).Str(u"&Go").Word(0);
    t.Align().Dword(WS_CHILD | WS_VISIBLE).Dword(0).Word(0).Word(10).Word(50).Word(9).Word(300).Word(0xFFFF).Word(0x82);
    // U+00E9 is one UTF-16 unit in the template, but window text is UTF-8, so it comes back as the
    // two bytes C3 A9.
    t.Str(u"caf\u00e9").Word(0);
    std::string title, text;
    Then([&] {
        Window* dlg = GetParent(GetFocus());
        title = GetWindowText(dlg);
        text = GetWindowText(GetDlgItem(dlg, 300));
        Rect r;
        GetWindowRect(GetDlgItem(dlg, IDOK), &r);
        // 3 * 8 / 4 = 6 and 4 * 16 / 8 = 8: the font named in the header does not change the base
        // units.
        EXPECT_EQ(r.Width(), 6);
        EXPECT_EQ(r.Height(), 8);
        EndDialog(dlg, 3);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.data(), main_, ScriptProc, 0), 3);
    EXPECT_EQ(title, "Title");
    EXPECT_EQ(text, "caf\xC3\xA9");
}

// One way to answer a dialog: the input to feed in, the exact wParam expected with WM_COMMAND, and
// the value Run should return.
struct KeyCase {
    const char* name;
    std::function<void(ScriptedDisplay&)> input;
    WParam command;
    int result;
};

TEST_F(DialogManagerTest, EnterEscAndCloseBecomeCommandsWithNoNotificationCode) {
    const std::vector<KeyCase> cases = {
        {"Enter", [](ScriptedDisplay& d) { d.Press(VK_RETURN, 13); }, IDOK, 11},
        {"Esc", [](ScriptedDisplay& d) { d.Press(VK_ESCAPE, 27); }, IDCANCEL, 22},
        {"close request", [](ScriptedDisplay& d) { d.RequestClose(); }, IDCANCEL, 22},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so without this reset the counts of one case would
        // carry into the next.
        gScript = Script{};
        Then([&] { c.input(*display_); });
        EXPECT_EQ(Run(ThreeControls()), c.result);
        ASSERT_EQ(Count(WM_COMMAND), 1);
        for (const Seen& s : gScript.seen) {
            if (s.message == WM_COMMAND) {
                // Comparing the full wParam also proves that the high word, where a notification
                // code would be, is zero.
                EXPECT_EQ(s.wParam, c.command);
            }
        }
        EXPECT_EQ(Count(WM_CHAR), 0);
        EXPECT_EQ(Count(WM_KEYDOWN | 0x10000u), 0);  // the owner saw nothing
    }
}

TEST_F(DialogManagerTest, ADialogThatIgnoresCancelStaysOpenThroughEscAndClose) {
    gScript.endOnCancel = false;
    bool open = false;
    // Each input has its own step, so the dialog has dealt with one before the next arrives.
    Then([&] { display_->Press(VK_ESCAPE, 27); });
    Then([&] { display_->RequestClose(); });
    Then([&] {
        Window* dlg = GetParent(GetFocus());
        open = IsWindow(dlg) && IsWindowVisible(dlg);
        display_->Press(VK_RETURN, 13);
    });
    EXPECT_EQ(Run(ThreeControls()), 11);
    EXPECT_TRUE(open);
    // Two IDCANCEL commands, from Esc and from the close request, and the IDOK that finally ends
    // the dialog.
    EXPECT_EQ(Count(WM_COMMAND), 3);
}

TEST_F(DialogManagerTest, AltWithAMnemonicClicksItsButtonAndOthersDoNothing) {
    // No control has X as its mnemonic. The dialog must stay open for the next step, and the list
    // below must hold no command from it.
    Then([&] { AltKey('X'); });
    Then([&] { AltKey('D'); });
    EXPECT_EQ(Run(ThreeControls()), 11);
    std::vector<WParam> commands;
    for (const Seen& s : gScript.seen)
        if (s.message == WM_COMMAND) commands.push_back(s.wParam);
    EXPECT_EQ(commands, std::vector<WParam>{IDOK});
}

TEST_F(DialogManagerTest, TheOwnerIsDisabledWhileItRunsAndItsClicksAreLost) {
    // Starts as true so that the test fails if the step never runs.
    bool enabledDuring = true;
    Then([&] {
        enabledDuring = IsWindowEnabled(main_);
        // The dialog covers (10, 12) to (210, 172), so this point hits the owner alone.
        display_->Click({700, 500});  // on the owner, outside the dialog
    });
    Then([&] { display_->Press(VK_RETURN, 13); });
    EXPECT_EQ(Run(ThreeControls()), 11);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_EQ(Count(WM_LBUTTONDOWN | 0x10000u), 0);
}

TEST_F(DialogManagerTest, ClickingAnOwnerDrawnButtonDrawsItPressedAndSendsItsCommand) {
    // The dialog is at (10, 12), the button at (30, 112) inside it.
    Then([&] { display_->Click({10 + 30 + 5, 12 + 112 + 5}); });
    EXPECT_EQ(Run(ThreeControls()), 11);
    // Drawn released, pressed, released again.
    ASSERT_GE(gScript.drawStates.size(), 3u);
    EXPECT_EQ(gScript.drawStates.front(), 0u);
    // Counted from the end because the first painting may draw the button more than once; the last
    // two drawings are the press and the release.
    EXPECT_EQ(gScript.drawStates[gScript.drawStates.size() - 2], static_cast<uint32_t>(ODS_SELECTED));
    EXPECT_EQ(gScript.drawStates.back(), 0u);
    ASSERT_EQ(Count(WM_COMMAND), 1);
}

TEST_F(DialogManagerTest, TheBackgroundIsTheProceduresOrTheDefaultFaceUnlessTheBrushIsNull) {
    const Pixel kProcedure = MakePixel(1, 2, 3);
    const Pixel kFace = MakePixel(246, 241, 228);
    struct Case {
        const char* name;
        LResult erase;
        bool nullBrush;
    };
    const Case cases[] = {
        {"procedure paints", 1, false},
        {"default face", 0, false},
        {"null brush", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gScript = Script{};
        gScript.eraseResult = c.erase;
        // Two kinds of nothing are told apart here: a null pointer lets the default face be used,
        // and the stock null brush suppresses the filling.
        gScript.dialogBrush = c.nullBrush ? GetStockBrush(NULL_BRUSH) : nullptr;
        Pixel inside = 0;
        Then([&] {
            // This point is inside the dialog, which starts at (10, 12), but left of and above the
            // controls, so it shows bare background.
            inside = display_->Frame().At(15, 15);
            display_->Press(VK_RETURN, 13);
        });
        Run(ThreeControls());
        EXPECT_GT(Count(WM_ERASEBKGND), 0);
        // The colours are asked for only when the procedure leaves the erasing.
        EXPECT_EQ(Count(WM_CTLCOLORDLG) > 0, c.erase == 0);
        if (c.erase) {
            EXPECT_EQ(inside, kProcedure);
        } else if (!c.nullBrush) {
            EXPECT_EQ(inside, kFace);
        } else {
            // What shows through is left open; it must only be neither of the two backgrounds.
            EXPECT_NE(inside, kFace);
            EXPECT_NE(inside, kProcedure);
        }
    }
}

TEST_F(DialogManagerTest, CheckRadioButtonChecksOneAndClearsTheRange) {
    TemplateBytes t;
    t.Header(WS_POPUP, 3, 0, 0, 100, 80);
    // The buttons stand 10 units apart, 112 at 0, 113 at 10 and 114 at 20. The class name is in
    // lower case here and in capitals elsewhere, and both must be found.
    for (uint16_t id : {112, 113, 114}) t.Item(kRadio, 0, static_cast<int16_t>(10 * (id - 112)), 50, 10, id, u"button", u"");
    std::vector<LResult> checks;
    Then([&] {
        Window* dlg = GetParent(GetFocus());
        CheckRadioButton(dlg, 112, 114, 112);
        // The second call must also clear 112, which the first one checked.
        CheckRadioButton(dlg, 112, 114, 114);
        for (int id : {112, 113, 114}) checks.push_back(SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0));
        // 999 is not in the range, so no button gets checked, yet the range is still cleared. That
        // gives the last three zeros expected below.
        CheckRadioButton(dlg, 112, 114, 999);
        for (int id : {112, 113, 114}) checks.push_back(SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0));
        EndDialog(dlg, 1);
    });
    DialogBoxIndirectParam(nullptr, t.data(), main_, ScriptProc, 0);
    EXPECT_EQ(checks, (std::vector<LResult>{BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED, 0, 0, 0}));
}

TEST_F(DialogManagerTest, ADialogOverADialogDisablesItsOwnerDialogAndGivesTheFocusBack) {
    TemplateBytes inner;
    inner.Header(WS_POPUP, 1, 0, 0, 50, 40);
    inner.Item(kOwnerDraw, 0, 0, 20, 10, IDOK, u"BUTTON", u"&OK");
    // Only the pointer is stored, so inner must stay alive and unchanged until Run returns.
    gScript.inner = inner.data();
    Window* outer = nullptr;
    bool outerEnabledDuring = true;
    TemplateBytes outerT = ThreeControls(4);
    outerT.Item(kOwnerDraw, 60, 50, 20, 10, 500, u"BUTTON", u"&More");
    Then([&] {
        outer = GetParent(GetFocus());
        // Alt+M clicks the added button, whose command 500 makes ScriptProc open the inner dialog.
        // The next step therefore runs in the inner loop.
        AltKey('M');
    });
    Then([&] {
        outerEnabledDuring = IsWindowEnabled(outer);
        EXPECT_NE(GetParent(GetFocus()), outer);
        display_->Press(VK_ESCAPE, 27);  // ends the inner one only
    });
    Then([&] {
        // The inner call has returned: its owner dialog is enabled and focused again, while the
        // main window stays disabled because the outer dialog is still running.
        EXPECT_EQ(GetParent(GetFocus()), outer);
        EXPECT_TRUE(IsWindowEnabled(outer));
        EXPECT_FALSE(IsWindowEnabled(main_));
        display_->Press(VK_RETURN, 13);
    });
    EXPECT_EQ(Run(outerT), 11);
    EXPECT_FALSE(outerEnabledDuring);
    EXPECT_EQ(gScript.innerResult, 22);
    EXPECT_TRUE(IsWindowEnabled(main_));
}

// No step is queued, so a loop that started anyway would have nothing to end it. No WM_ERASEBKGND
// also shows that the dialog was not painted.
TEST_F(DialogManagerTest, EndDialogDuringInitEndsItWithoutALoop) {
    gScript.endInInit = true;
    EXPECT_EQ(Run(ThreeControls()), 77);
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_EQ(Count(WM_ERASEBKGND), 0);
}

TEST_F(DialogManagerTest, ATemplateThatCannotBeCreatedGivesMinusOne) {
    TemplateBytes unknown;
    unknown.Header(WS_POPUP, 1, 0, 0, 50, 40);
    unknown.Item(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, 7, u"NOSUCHCLASS", u"");
    // One control of an unknown class fails the whole dialog. The procedure must not be told of a
    // dialog that will not run, and the owner must not be left disabled.
    EXPECT_EQ(Run(unknown), -1);
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, nullptr, main_, ScriptProc, 0), -1);
    EXPECT_EQ(Count(WM_INITDIALOG), 0);
    EXPECT_TRUE(IsWindowEnabled(main_));
}

}  // namespace
