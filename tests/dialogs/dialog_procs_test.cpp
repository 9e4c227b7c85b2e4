// The four dialog procedures run by the dialog manager over a plain owner,
// with the print-mode store replaced by a recorder: which pictures each dialog
// shows where (its screen against the picture files the build drew), which
// fonts its texts get, when the print method is stored, and the input block.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "core/screen_state.h"
#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dialog_tables.h"
#include "dialogs/font_set.h"
#include "platform/system/clock.h"
#include "platform/window/dialog_manager.h"
#include "print/print_job.h"
#include "scripted_display.h"

using namespace plat;

namespace {

// Opens the real dialogs through RunDialog, which returns only when the dialog has ended, so
// whatever a test does meanwhile is queued beforehand as steps on the scripted display. A step
// looks at the open dialog, keeps what it saw in the test's locals and sends the key or click that
// leads on; most checks follow after RunDialog returns. Pictures are checked by comparing frame
// pixels with bitmap files, and a fault comes back as text, empty for a match. nPrintMode, gSaved
// and bBusy are process-wide, so SetUp resets them.
std::vector<int> gSaved;  // nPrintMode at every store

}  // namespace

// The recorder stands in for the printing's own store.
int nPrintMode = 0;
// Notes the value at the moment of the store, so a test sees how often the mode was stored and
// whether nPrintMode had been set before the call. It stands outside the unnamed namespace so that
// the dialog code can link to it.
void SavePrintMode() { gSaved.push_back(nPrintMode); }

namespace {

LResult OwnerProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    return DefWindowProc(w, message, wParam, lParam);
}

// Relies on the focus being on a direct child of the dialog, as it is on a button or radio button.
// Gives null when no window has the focus.
Window* ActiveDialog() { return GetFocus() ? GetParent(GetFocus()) : nullptr; }

// A picture the build drew (resources/gen/art, in English), as the file holds it.
class Picture {
public:
    explicit Picture(const std::string& name) {
        // The view points into the bytes: a picture is never copied.
        std::ifstream in(std::string(TINTOREL_BINARY_DIR) + "/resources/gen/art/" + name + ".bmp", std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The bytes must be complete by now: growing the vector later could move them away from
        // under the view.
        view_ = ReadBmp(bytes_.data(), bytes_.size());
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    // The pointer is good only as long as this Picture lives; null means that ReadBmp gave no
    // view.
    const BMP_VIEW* View() const { return view_ ? &*view_ : nullptr; }

private:
    std::vector<uint8_t> bytes_;
    std::optional<BMP_VIEW> view_;
};

// A picture and where its top-left corner stands in the dialog.
struct Placed {
    std::string name;
    int x, y;
};
// An owner-drawn button and the picture it shows.
struct ButtonLook {
    int id;
    std::string picture;
};

// Right and bottom are exclusive: a rect at 220 with width 360 holds x from 220 to 579.
bool Inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// How the screen differs from a picture at (left, top) over the pixels of area
// outside every rect of hidden, or "": the first pixel that differs.
std::string PictureFault(const Surface& screen, const std::string& name, int left, int top, const Rect& area,
                         const std::vector<Rect>& hidden) {
    const Picture picture(name);
    const BMP_VIEW* v = picture.View();
    if (!v) return name + ": no such picture file";
    // Counted so that a picture wholly hidden or outside the area is reported instead of passing
    // as a match with nothing compared.
    int nCompared = 0;
    // Walks just the overlap of area and picture. For a dialog from 220 to 580 and a layer at 238,
    // x starts at 238 and stops at the picture's right edge or at 580, whichever comes first.
    for (int y = std::max(area.top, top); y < std::min(area.bottom, top + v->nHeight); ++y)
        for (int x = std::max(area.left, left); x < std::min(area.right, left + v->nWidth); ++x) {
            if (std::any_of(hidden.begin(), hidden.end(), [&](const Rect& r) { return Inside(r, x, y); })) continue;
            ++nCompared;
            // The screen pixel's top byte is masked off before the comparison, and the screen
            // position is turned into one inside the picture by taking off its corner.
            if ((screen.At(x, y) & 0xFFFFFF) != v->Rgb(x - left, y - top))
                return name + " differs at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return nCompared > 0 ? "" : name + ": nothing of it is to be seen";
}

// What is wrong with the open dialog's pictures on the screen, or "": each
// layer, first to last, where no control and no later layer covers it, and
// each button's face.
std::string DialogPicturesFault(const Surface& screen, Window* dlg, const DlgItem* items,
                                const std::vector<Placed>& layers, const std::vector<ButtonLook>& buttons) {
    Rect dialog;
    GetWindowRect(dlg, &dialog);
    std::vector<Rect> controls;
    // The item table ends at the entry with a null className. A control that has no window is left
    // out, so the pixels at its place are compared with the layers.
    for (const DlgItem* item = items; item->className; ++item) {
        Rect r;
        if (Window* w = GetDlgItem(dlg, item->id); w && GetWindowRect(w, &r)) controls.push_back(r);
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        // Starts again from the controls for each layer, because a different set of layers lies
        // above it. With background, frame and options, the background is checked outside the
        // other two, the frame outside the options, and the options outside the controls alone.
        std::vector<Rect> hidden = controls;
        for (size_t j = i + 1; j < layers.size(); ++j) {
            const Picture above(layers[j].name);
            if (const BMP_VIEW* v = above.View())
                hidden.push_back(
                    Rect::FromSize(dialog.left + layers[j].x, dialog.top + layers[j].y, v->nWidth, v->nHeight));
        }
        std::string fault = PictureFault(screen, layers[i].name, dialog.left + layers[i].x, dialog.top + layers[i].y,
                                         dialog, hidden);
        if (!fault.empty()) return fault;
    }
    for (const ButtonLook& b : buttons) {
        Rect r;
        if (!GetWindowRect(GetDlgItem(dlg, b.id), &r)) return "no button " + std::to_string(b.id);
        // Nothing is hidden here, so the face is compared over the button's whole rect, or over
        // the picture's size where that is smaller.
        std::string fault = PictureFault(screen, b.picture, r.left, r.top, r, {});
        if (!fault.empty()) return "button " + std::to_string(b.id) + ": " + fault;
    }
    return "";
}

Point CentreOf(Window* w) {
    Rect r;
    GetWindowRect(w, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class DialogProcsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSaved.clear();
        nPrintMode = 0;
        bBusy = 0;
        InitDialogTables();
        SetTimeSource(&clock_);
        auto display = std::make_unique<ScriptedDisplay>();
        // The plain pointer is taken before ownership moves to the backend. It must not be used
        // once TearDown has replaced the backend.
        display_ = display.get();
        InstallBackend(std::move(display));
        static bool registered = RegisterClass(WindowClass{0, OwnerProc, nullptr, nullptr, "owner"});
        (void)registered;
        main_ = CreateWindowEx(0, "owner", "main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, 0, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override {
        ShutdownWindows();
        InstallBackend(nullptr);
        SetTimeSource(nullptr);
    }
    // Steps can hold references to the test's locals, so they have to run before the test body
    // ends. Queue them before the RunDialog call that is to play them.
    void Then(std::function<void()> step) { display_->AddStep(std::move(step)); }
    Rect WindowRect(Window* w) {
        Rect r;
        GetWindowRect(w, &r);
        return r;
    }

    TestClock clock_{1'000'000, 1};
    ScriptedDisplay* display_ = nullptr;
    Window* main_ = nullptr;
};

TEST_F(DialogProcsTest, InfoDrawsItsButtonsBlocksInputAndEndsOnDoneOrEsc) {
    for (uint32_t key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        // Neither 0 nor 1, so a step that never ran cannot pass for a flag that was read.
        int busyWhileOpen = -1;
        Rect placed;
        std::string pictures;
        Then([&] {
            busyWhileOpen = bBusy;
            placed = WindowRect(ActiveDialog());
            pictures = DialogPicturesFault(display_->Frame(), ActiveDialog(), InfoItems, {{"IntroBackGrd", 0, 0}},
                                           {{IDOK, "DoneBtnUp"}, {IDC_ABOUT, "AboutUp"}, {IDC_PRINTOPT, "PrintOptUp"}});
            display_->Press(key);
        });
        RunDialog(main_, DLG_INFO, InfoDlgProc, 0);
        EXPECT_EQ(busyWhileOpen, 1);
        EXPECT_EQ(bBusy, 0);
        // Centred on the 800 by 600 screen: (800 - 360) / 2 = 220 and (600 - 360) / 2 = 120.
        EXPECT_EQ(placed, Rect::FromSize(220, 120, 360, 360));
        EXPECT_EQ(pictures, "");
    }
}

// A button held down shows its pressed picture, and its released one again
// once the mouse leaves it.
TEST_F(DialogProcsTest, InfoButtonsShowTheirPressedPicturesWhileHeld) {
    const struct {
        int id;
        const char* down;
        const char* up;
    } buttons[] = {{IDOK, "DoneBtnDown", "DoneBtnUp"}, {IDC_ABOUT, "AboutDown", "AboutUp"},
                   {IDC_PRINTOPT, "PrintOptDown", "PrintOptUp"}};
    std::vector<std::string> held, left;
    for (const auto& b : buttons) {
        // These steps run after the loop is over. That works because b is a reference to an
        // element of buttons, which lives until the test ends; a copy made by the loop would be
        // gone by then. Press, look and release are separate steps so that the dialog can handle
        // one before the next.
        Then([&] { display_->MouseDown(CentreOf(GetDlgItem(ActiveDialog(), b.id))); });
        Then([&] {
            held.push_back(DialogPicturesFault(display_->Frame(), ActiveDialog(), InfoItems, {}, {{b.id, b.down}}));
            // Five pixels inside the dialog's corner and away from the buttons. Letting go there
            // must not count as a click, which would end the dialog or open another one.
            display_->MoveTo({225, 125});
        });
        Then([&] {
            display_->MouseUp({225, 125});
        });
        Then([&] { left.push_back(DialogPicturesFault(display_->Frame(), ActiveDialog(), InfoItems, {}, {{b.id, b.up}})); });
    }
    Then([&] { display_->Press(VK_ESCAPE); });
    RunDialog(main_, DLG_INFO, InfoDlgProc, 0);
    // Three empty strings are expected: no fault for any button, and a step that did not run would
    // make the lengths differ.
    EXPECT_EQ(held, std::vector<std::string>(std::size(buttons)));
    EXPECT_EQ(left, std::vector<std::string>(std::size(buttons)));
}

TEST_F(DialogProcsTest, AboutGivesItsTextsTheirFontsAndLeavesTheBlockAlone) {
    struct Expected {
        int id;
        Font* font;
    };
    // A null entry means that the control is to report no font of its own, as for the icon.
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
    std::string pictures;
    Then([&] {
        Window* dlg = ActiveDialog();
        placed = WindowRect(dlg);
        pictures = DialogPicturesFault(display_->Frame(), dlg, AboutItems,
                                       {{"IntroBackGrd", 0, 0}, {"AboutTextFrame", 18, 20}}, {{IDOK, "OKButtonUp"}});
        for (const Expected& e : fonts)
            seen.push_back(reinterpret_cast<Font*>(SendDlgItemMessage(dlg, e.id, WM_GETFONT, 0, 0)));
        version = GetWindowText(GetDlgItem(dlg, IDC_ABOUT_VERSION));
        display_->Press(VK_ESCAPE);
    });
    EXPECT_EQ(RunDialog(main_, DLG_ABOUT, AboutDlgProc, 0), IDCANCEL);
    EXPECT_EQ(placed, Rect::FromSize(220, 120, 360, 360));
    EXPECT_EQ(version, "Version 4.22");
    // Has to stop the test on a mismatch, since the loop below uses positions in seen as indexes
    // into fonts.
    ASSERT_EQ(seen.size(), std::size(fonts));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], fonts[i].font) << fonts[i].id;
    EXPECT_EQ(pictures, "");
    EXPECT_EQ(bBusy, 0);
}

TEST_F(DialogProcsTest, AboutEndsWithOneOnEnter) {
    Then([&] { display_->Press(VK_RETURN); });
    EXPECT_EQ(RunDialog(main_, DLG_ABOUT, AboutDlgProc, 0), IDOK);
}

TEST_F(DialogProcsTest, PrintingOptionsDrawsThreePicturesAndStoresOnlyOnOk) {
    // Radio button 113 sits at (78, 140) in the dialog, which stands at (220, 120).
    const Point alt1{220 + 78 + 8, 120 + 140 + 12};
    // The dialog runs twice with the same radio button clicked. Esc must leave nPrintMode at 0 and
    // store nothing; Enter in the second run must store the choice.
    std::string pictures;
    Then([&] {
        pictures = DialogPicturesFault(display_->Frame(), ActiveDialog(), PrintOptItems,
                                       {{"IntroBackGrd", 0, 0}, {"AboutTextFrame", 18, 20}, {"PrintOptions", 54, 82}},
                                       {{IDOK, "OKButtonUp"}});
        display_->Click(alt1);
    });
    Then([&] { display_->Press(VK_ESCAPE); });
    EXPECT_EQ(RunDialog(main_, DLG_PRINTOPT, PrintOptDlgProc, 0), IDCANCEL);
    EXPECT_EQ(nPrintMode, 0);
    EXPECT_TRUE(gSaved.empty());
    EXPECT_EQ(pictures, "");

    std::vector<LResult> afterClick;
    Then([&] { display_->Click(alt1); });
    Then([&] {
        // Counts through the ids, so the three radio buttons must be numbered in a row, in the
        // order of modes 0, 1 and 2.
        for (int id = IDC_PRINT_DEFAULT; id <= IDC_PRINT_ALT2; ++id)
            afterClick.push_back(SendDlgItemMessage(ActiveDialog(), id, BM_GETCHECK, 0, 0));
        display_->Press(VK_RETURN);
    });
    EXPECT_EQ(RunDialog(main_, DLG_PRINTOPT, PrintOptDlgProc, 0), IDOK);
    EXPECT_EQ(afterClick, (std::vector<LResult>{BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}));
    // Exactly one store, and nPrintMode was already 1 when it was made.
    EXPECT_EQ(gSaved, std::vector<int>{1});
    EXPECT_EQ(nPrintMode, 1);
    EXPECT_EQ(bBusy, 0);
}

TEST_F(DialogProcsTest, PrintingOptionsChecksTheStoredModeAndOkStoresItUnchanged) {
    // Modes 7 and -1 belong to none of the three buttons, so none is checked. OK must then store
    // the same number again rather than fall back to 0.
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
        // Cleared for each case, so that the list compared below holds the stores of this run
        // alone.
        gSaved.clear();
        std::vector<LResult> checks;
        Then([&] {
            for (int id = IDC_PRINT_DEFAULT; id <= IDC_PRINT_ALT2; ++id)
                checks.push_back(SendDlgItemMessage(ActiveDialog(), id, BM_GETCHECK, 0, 0));
            display_->Press(VK_RETURN);
        });
        RunDialog(main_, DLG_PRINTOPT, PrintOptDlgProc, 0);
        EXPECT_EQ(checks, c.checks);
        EXPECT_EQ(gSaved, std::vector<int>{c.mode});
        EXPECT_EQ(nPrintMode, c.mode);
    }
}

TEST_F(DialogProcsTest, TheClosingScreenFillsTheScreenAndEndsOnlyOnQuitOrEnter) {
    bool openAfterEscAndClose = false;
    int busyWhileOpen = -1;
    Rect placed;
    std::string pictures;
    Then([&] {
        busyWhileOpen = bBusy;
        placed = WindowRect(ActiveDialog());
        pictures = DialogPicturesFault(display_->Frame(), ActiveDialog(), ClosingItems, {{"EndingScrn", 0, 0}},
                                       {{IDOK, "QuitBtnUpEnd"}});
        display_->Press(VK_ESCAPE);
    });
    // Esc and WM_CLOSE get a step each, and the look at the dialog comes in a third. By then both
    // have been handled, so a dialog still visible has withstood both.
    Then([&] { PostMessage(ActiveDialog(), WM_CLOSE, 0, 0); });
    Then([&] {
        openAfterEscAndClose = ActiveDialog() != nullptr && IsWindowVisible(ActiveDialog());
        // The dialog starts at (0, 0), so its coordinates are also screen coordinates. The point
        // lies 48 right of and 23 below the Quit button's corner at (354, 544).
        display_->Click({354 + 48, 544 + 23});
    });
    EXPECT_EQ(RunDialog(main_, DLG_CLOSING, ClosingDlgProc, 0), IDOK);
    EXPECT_TRUE(openAfterEscAndClose);
    EXPECT_EQ(busyWhileOpen, 1);
    EXPECT_EQ(bBusy, 0);
    EXPECT_EQ(placed, Rect::FromSize(0, 0, 800, 600));
    EXPECT_EQ(pictures, "");
}

}  // namespace
