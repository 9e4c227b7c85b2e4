// The four dialog procedures run by the dialog manager over a plain owner,
// with the drawing helpers and the print-mode store replaced by recorders:
// which pictures each dialog draws where, which fonts its texts get, when the
// print method is stored, and the input block.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/screen_state.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dialog_tables.h"
#include "dialogs/font_set.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/system/clock.h"
#include "platform/window/dialog_manager.h"
#include "print/print_job.h"
#include "screen/bitmap_helpers.h"

using namespace plat;

namespace {

// Runs the dialog procedures in real modal dialogs and checks what they draw, store and return.
// The functions they call for pictures, buttons, colours and saving are defined here and append to
// global lists, which SetUp clears. A test queues its input as steps on the headless display and
// then calls RunDialog, which returns when a step has ended the dialog. Anything that exists just
// while the dialog is open is therefore read inside a step and compared afterwards.
struct Blit {
    std::string name;
    int x, y;
    friend bool operator==(const Blit&, const Blit&) = default;
};
struct ButtonDraw {
    uint32_t id;
    std::string pressed, released;
    friend bool operator==(const ButtonDraw&, const ButtonDraw&) = default;
};
std::vector<Blit> gBlits;
std::vector<ButtonDraw> gButtons;
std::vector<int> gSaved;  // nPrintMode at every store
int gColorCalls = 0;

}  // namespace

// The recorders stand in for the screen's and the printing's own.
int nPrintMode = 0;
// Stands outside the anonymous namespace so that the dialog procedures' calls link to it; linking
// the real function as well would be a duplicate definition. The same holds for the three
// functions below.
void SavePrintMode() { gSaved.push_back(nPrintMode); }

int BlitNamedBitmap(Dc* hdc, ResName name, int x, int y) {
    gBlits.push_back({name.ToString(), x, y});
    FillRect(hdc, Rect::FromSize(x, y, 10, 10), Rgb(90, 60, 30));
    return 1;
}

int DrawButtonImage(const DrawItem* lpdis, ResName pressed, ResName released) {
    gButtons.push_back({lpdis->CtlID, pressed.ToString(), released.ToString()});
    return 0;
}

Brush* SetDialogColors(Dc* hdc) {
    ++gColorCalls;
    SetBkMode(hdc, TRANSPARENT);
    // A hollow brush with transparent text leaves the background picture visible behind the texts.
    return GetStockBrush(NULL_BRUSH);
}

namespace {

LResult OwnerProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    return DefWindowProc(w, message, wParam, lParam);
}

// Relies on the focus being on a control of the dialog, whose parent is then the dialog itself.
// Gives null when nothing has the focus.
Window* ActiveDialog() { return GetFocus() ? GetParent(GetFocus()) : nullptr; }

class DialogProcsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gBlits.clear();
        gButtons.clear();
        gSaved.clear();
        gColorCalls = 0;
        nPrintMode = 0;
        bBusy = 0;
        // The templates are built from these tables, so they must be filled before a dialog is
        // run.
        InitDialogTables();
        SetTimeSource(&clock_);
        auto display = std::make_unique<HeadlessBackend>();
        // The raw pointer is taken before the move, which leaves display empty.
        display_ = display.get();
        InstallBackend(std::move(display));
        static bool registered = RegisterClass(WindowClass{0, OwnerProc, nullptr, nullptr, "owner"});
        (void)registered;
        main_ = CreateWindowEx(0, "owner", "main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, 0, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override {
        // Windows go first, while the backend and the clock they run on are still installed.
        ShutdownWindows();
        InstallBackend(nullptr);
        SetTimeSource(nullptr);
    }
    // Steps have to be queued before RunDialog, which blocks until the dialog ends. They may
    // capture the test's locals by reference because they run inside that call.
    void Then(std::function<void()> step) { display_->AddStep(std::move(step)); }
    Rect WindowRect(Window* w) {
        Rect r;
        GetWindowRect(w, &r);
        return r;
    }

    TestClock clock_{1'000'000, 1};
    HeadlessBackend* display_ = nullptr;
    Window* main_ = nullptr;
};

TEST_F(DialogProcsTest, InfoDrawsItsButtonsBlocksInputAndEndsOnDoneOrEsc) {
    for (uint32_t key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        gBlits.clear();
        gButtons.clear();
        // -1 is neither state of the flag, so a step that never ran shows up as a failure.
        int busyWhileOpen = -1;
        Rect placed;
        Then([&] {
            busyWhileOpen = bBusy;
            placed = WindowRect(ActiveDialog());
            display_->Press(key);
        });
        RunDialog(main_, DLG_INFO, InfoDlgProc, 0);
        EXPECT_EQ(busyWhileOpen, 1);
        EXPECT_EQ(bBusy, 0);
        // Centred on 800 x 600: (800 - 360) / 2 = 220 and (600 - 360) / 2 = 120.
        EXPECT_EQ(placed, Rect::FromSize(220, 120, 360, 360));
        ASSERT_FALSE(gBlits.empty());
        EXPECT_EQ(gBlits.front(), (Blit{"IntroBackGrd", 0, 0}));
        // Looks at the first three draws, since a repaint may add more. The min keeps the range
        // valid when fewer were recorded, and the comparison then fails without reading past the
        // end.
        std::vector<ButtonDraw> first(gButtons.begin(), gButtons.begin() + std::min<size_t>(3, gButtons.size()));
        EXPECT_EQ(first, (std::vector<ButtonDraw>{{1, "DoneBtnDown", "DoneBtnUp"},
                                                   {110, "AboutDown", "AboutUp"},
                                                   {111, "PrintOptDown", "PrintOptUp"}}));
    }
}

TEST_F(DialogProcsTest, AboutGivesItsTextsTheirFontsAndLeavesTheBlockAlone) {
    struct Expected {
        int id;
        Font* font;
    };
    // Fonts are compared by handle, so the font sets must give the same handle here as they gave
    // the dialog. The icon is expected to have none.
    const Expected fonts[] = {
        {IDC_ABOUT_ICON, nullptr},
        {IDC_ABOUT_TITLE, ArialBoldFonts.Handle(FONT_10PT)},
        {IDC_ABOUT_VERSION, ArialFonts.Handle(FONT_8PT)},
        {IDC_ABOUT_NOTICE, ArialFonts.Handle(FONT_8PT)},
        {IDC_ABOUT_ART, ArialFonts.Handle(FONT_10PT)},
        {IDC_ABOUT_MUSIC, ArialFonts.Handle(FONT_10PT)},
        {IDC_ABOUT_ADDRESS, ArialFonts.Handle(FONT_8PT)},
        {IDC_ABOUT_WEB, ArialBoldFonts.Handle(FONT_12PT)},
    };
    std::vector<Font*> seen;
    Rect placed;
    std::string version;
    Then([&] {
        Window* dlg = ActiveDialog();
        placed = WindowRect(dlg);
        // The controls are gone once RunDialog returns, so their fonts and text are fetched while
        // the dialog is open.
        for (const Expected& e : fonts)
            seen.push_back(reinterpret_cast<Font*>(SendDlgItemMessage(dlg, e.id, WM_GETFONT, 0, 0)));
        version = GetWindowText(GetDlgItem(dlg, IDC_ABOUT_VERSION));
        display_->Press(VK_ESCAPE);
    });
    EXPECT_EQ(RunDialog(main_, DLG_ABOUT, AboutDlgProc, 0), IDCANCEL);
    EXPECT_EQ(placed, Rect::FromSize(220, 120, 360, 360));
    EXPECT_EQ(version, "Version 4.22");
    // Must stop the test on a mismatch, because the loop below indexes both lists together.
    ASSERT_EQ(seen.size(), std::size(fonts));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], fonts[i].font) << fonts[i].id;
    ASSERT_GE(gBlits.size(), 2u);
    EXPECT_EQ(gBlits[0], (Blit{"IntroBackGrd", 0, 0}));
    EXPECT_EQ(gBlits[1], (Blit{"AboutTextFrame", 18, 20}));
    ASSERT_FALSE(gButtons.empty());
    EXPECT_EQ(gButtons.front(), (ButtonDraw{1, "OKButtonDown", "OKButtonUp"}));
    EXPECT_GT(gColorCalls, 0) << "the texts ask the procedure for their colours";
    EXPECT_EQ(bBusy, 0);
}

TEST_F(DialogProcsTest, AboutEndsWithOneOnEnter) {
    Then([&] { display_->Press(VK_RETURN); });
    EXPECT_EQ(RunDialog(main_, DLG_ABOUT, AboutDlgProc, 0), IDOK);
}

TEST_F(DialogProcsTest, PrintingOptionsDrawsThreePicturesAndStoresOnlyOnOk) {
    // Radio button 113 sits at (78, 140) in the dialog, which stands at (220, 120).
    const Point alt1{220 + 78 + 8, 120 + 140 + 12};
    // First run: choose an option, then leave with Esc. The choice must reach neither nPrintMode
    // nor the store.
    Then([&] { display_->Click(alt1); });
    Then([&] { display_->Press(VK_ESCAPE); });
    EXPECT_EQ(RunDialog(main_, DLG_PRINTOPT, PrintOptDlgProc, 0), IDCANCEL);
    EXPECT_EQ(nPrintMode, 0);
    EXPECT_TRUE(gSaved.empty());
    ASSERT_GE(gBlits.size(), 3u);
    EXPECT_EQ(std::vector<Blit>(gBlits.begin(), gBlits.begin() + 3),
              (std::vector<Blit>{{"IntroBackGrd", 0, 0}, {"AboutTextFrame", 18, 20}, {"PrintOptions", 54, 82}}));

    // Second run: the same click confirmed with Enter, with the checks read in between, before the
    // dialog closes.
    std::vector<LResult> afterClick;
    Then([&] { display_->Click(alt1); });
    Then([&] {
        for (int id = IDC_PRINT_DEFAULT; id <= IDC_PRINT_ALT2; ++id)
            afterClick.push_back(SendDlgItemMessage(ActiveDialog(), id, BM_GETCHECK, 0, 0));
        display_->Press(VK_RETURN);
    });
    EXPECT_EQ(RunDialog(main_, DLG_PRINTOPT, PrintOptDlgProc, 0), IDOK);
    EXPECT_EQ(afterClick, (std::vector<LResult>{BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}));
    // One entry of value 1 shows that nPrintMode was set before the store was called, and that it
    // was called once.
    EXPECT_EQ(gSaved, std::vector<int>{1});
    EXPECT_EQ(nPrintMode, 1);
    EXPECT_EQ(bBusy, 0);
}

TEST_F(DialogProcsTest, PrintingOptionsChecksTheStoredModeAndOkStoresItUnchanged) {
    // Modes 0 to 2 select a button by its distance from IDC_PRINT_DEFAULT. 7 and -1 match no
    // button, so the dialog opens with nothing checked.
    const struct {
        int mode;
        std::vector<LResult> checks;
    } cases[] = {
        {0, {BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {2, {BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED}},
        {7, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {-1, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        nPrintMode = c.mode;
        gSaved.clear();
        std::vector<LResult> checks;
        Then([&] {
            for (int id = IDC_PRINT_DEFAULT; id <= IDC_PRINT_ALT2; ++id)
                checks.push_back(SendDlgItemMessage(ActiveDialog(), id, BM_GETCHECK, 0, 0));
            display_->Press(VK_RETURN);
        });
        RunDialog(main_, DLG_PRINTOPT, PrintOptDlgProc, 0);
        EXPECT_EQ(checks, c.checks);
        // With nothing checked, OK must not fall back to a default: 7 has to be stored as 7,
        // exactly once.
        EXPECT_EQ(gSaved, std::vector<int>{c.mode});
        EXPECT_EQ(nPrintMode, c.mode);
    }
}

TEST_F(DialogProcsTest, TheClosingScreenFillsTheScreenAndEndsOnlyOnQuitOrEnter) {
    bool openAfterEscAndClose = false;
    int busyWhileOpen = -1;
    Rect placed;
    // Three steps try three ways out in turn: Esc, a close message, and the Quit button. The first
    // two must leave the dialog running, or the later steps would find no dialog to act on.
    Then([&] {
        busyWhileOpen = bBusy;
        placed = WindowRect(ActiveDialog());
        display_->Press(VK_ESCAPE);
    });
    Then([&] { PostMessage(ActiveDialog(), WM_CLOSE, 0, 0); });
    Then([&] {
        // Read one step after the close was posted, so both Esc and the close have had their
        // chance to end the dialog.
        openAfterEscAndClose = ActiveDialog() != nullptr && IsWindowVisible(ActiveDialog());
        // The middle of the Quit button: its corner (354, 544) plus half of its 96 x 46 pixels,
        // which is (402, 567).
        display_->Click({354 + 48, 544 + 23});
    });
    EXPECT_EQ(RunDialog(main_, DLG_CLOSING, ClosingDlgProc, 0), IDOK);
    EXPECT_TRUE(openAfterEscAndClose);
    EXPECT_EQ(busyWhileOpen, 1);
    EXPECT_EQ(bBusy, 0);
    EXPECT_EQ(placed, Rect::FromSize(0, 0, 800, 600));
    ASSERT_FALSE(gBlits.empty());
    EXPECT_EQ(gBlits.front(), (Blit{"EndingScrn", 0, 0}));
    ASSERT_FALSE(gButtons.empty());
    EXPECT_EQ(gButtons.front(), (ButtonDraw{1, "QuitBtnDnEnd", "QuitBtnUpEnd"}));
}

}  // namespace
