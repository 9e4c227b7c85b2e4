// Running and placing dialogs: the message when no template can be made, and
// where PlaceDialog puts a dialog and which font its controls get.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dialogs/dialog_runner.h"
#include "dialogs/dialog_template.h"
#include "dialogs/font_set.h"
#include "platform/system/clock.h"
#include "platform/window/dialog_manager.h"
#include "scripted_display.h"

using namespace plat;

namespace {

// Tries RunDialog and PlaceDialog apart from the real dialog procedures. PlaceDialog works on bare
// windows that have just the size and the control ids of a dialog; their shared window procedure
// notes the fonts sent to them in gFonts. RunDialog gets small procedures written for the test,
// and its steps are queued on the scripted display beforehand, because the call waits until the
// dialog or message box is gone. Hooks and records are process-wide: SetUp clears the records and
// TearDown takes the hooks out.
struct FontSent {
    int id;
    WParam font;
    LParam redraw;
};
std::vector<FontSent> gFonts;
int gDialogProcCalls = 0;

LResult PlainProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    if (message == WM_SETFONT) gFonts.push_back({GetDlgCtrlID(w), wParam, lParam});
    return DefWindowProc(w, message, wParam, lParam);
}

// The count must stay 0 when no template can be made, which shows that no dialog got as far as its
// first message.
LResult CountingDialogProc(Window*, uint32_t, WParam, LParam) {
    ++gDialogProcCalls;
    return 0;
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gFonts.clear();
        gDialogProcCalls = 0;
        InitDialogTables();
        SetTimeSource(&clock_);
        auto display = std::make_unique<ScriptedDisplay>();
        display_ = display.get();
        InstallBackend(std::move(display));
        static bool registered = RegisterClass(WindowClass{0, PlainProc, nullptr, nullptr, "plain"});
        (void)registered;
        main_ = CreateWindowEx(0, "plain", "main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, 0, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override {
        SetMessageBoxObserver(nullptr);
        SetTemplateFaultHook(nullptr);
        ShutdownWindows();
        InstallBackend(nullptr);
        SetTimeSource(nullptr);
    }
    // A stand-in for a dialog: a top-level window with children of the ids
    // of the dialog's table.
    Window* FakeDialog(int width, int height, int index) {
        Window* dlg = CreateWindowEx(0, "plain", "", WS_POPUP, 0, 0, width, height, nullptr, 0, nullptr, nullptr);
        // A negative index is no row of DlgItemTables, so such a window stays without children.
        if (index >= 0)
            for (const DlgItem* item = DlgItemTables[index]; item->className; ++item)
                CreateWindowEx(0, "plain", "", WS_CHILD, 0, 0, 1, 1, dlg, item->id, nullptr, nullptr);
        return dlg;
    }

    TestClock clock_{1'000'000, 1};
    ScriptedDisplay* display_ = nullptr;
    Window* main_ = nullptr;
};

TEST_F(RunnerTest, NoTemplateShowsInsufficientMemoryAndOpensNothing) {
    std::vector<MessageBoxRecord> boxes;
    SetMessageBoxObserver([&](const MessageBoxRecord& r) { boxes.push_back(r); });
    // Nonzero makes the template's allocation fail, so RunDialog has to take its message box path.
    SetTemplateFaultHook([](size_t) { return 1; });
    bool ownerDisabled = false;
    display_->AddStep([&] {
        ownerDisabled = !IsWindowEnabled(main_);
        display_->Press(VK_RETURN, 13);
    });
    EXPECT_EQ(RunDialog(main_, DLG_INFO, CountingDialogProc, 0), 0);
    // The one box is recorded twice; the first record is enough to check its text and type.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Insufficient memory.");
    EXPECT_EQ(boxes[0].type, static_cast<uint32_t>(MB_OK));
    EXPECT_TRUE(ownerDisabled);  // the box belongs to the owner
    EXPECT_EQ(gDialogProcCalls, 0);
}

TEST_F(RunnerTest, RunDialogReturnsWhatEndDialogGave) {
    display_->AddStep([&] { display_->Press(VK_ESCAPE, 27); });
    // The procedure leaves Esc alone, so the dialog stays open until the
    // procedure ends it on the message the test sends.
    display_->AddStep([&] { PostMessage(GetParent(GetFocus()), WM_USER, 0, 0); });
    auto proc = [](Window* dlg, uint32_t message, WParam, LParam) -> LResult {
        // Returning 1 lets the dialog manager give a control the focus, and the second step needs
        // that to find the dialog through GetParent(GetFocus()).
        if (message == WM_INITDIALOG) return 1;
        if (message == WM_USER) EndDialog(dlg, 42);
        return 0;
    };
    // 42 is neither IDOK nor IDCANCEL, so it can only have come through EndDialog.
    EXPECT_EQ(RunDialog(main_, DLG_CLOSING, proc, 0), 42);
}

TEST_F(RunnerTest, PlaceDialogCentresOnTheScreenTruncatingTowardZero) {
    // The third case shows the order of the sums: (600 - 301) / 2 = 149.5 becomes 149 and then 7
    // is added, giving 156. Adding the offset before halving would give 153.
    const struct {
        int w, h, yOffset;
        Rect expected;
    } cases[] = {
        {360, 360, 0, Rect::FromSize(220, 120, 360, 360)},
        {800, 600, 0, Rect::FromSize(0, 0, 800, 600)},
        {361, 301, 7, Rect::FromSize(219, 149 + 7, 361, 301)},
        {803, 605, 0, Rect::FromSize(-1, -2, 803, 605)},  // -1.5 and -2.5 become -1 and -2
    };
    for (const auto& c : cases) {
        Window* dlg = FakeDialog(c.w, c.h, -1);
        PlaceDialog(dlg, -1, c.yOffset);
        Rect r;
        GetWindowRect(dlg, &r);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h;
        DestroyWindow(dlg);
    }
    EXPECT_TRUE(gFonts.empty());  // index -1 gives no fonts
}

TEST_F(RunnerTest, PlaceDialogGivesEveryTableControlTheTenPointBoldFont) {
    Window* dlg = FakeDialog(360, 360, DLG_PRINTOPT);
    PlaceDialog(dlg, DLG_PRINTOPT, 0);
    auto bold10 = reinterpret_cast<WParam>(ArialBoldFonts.Handle(FONT_10PT));
    // A font that was never made would be 0 and would match controls that were sent no real font.
    ASSERT_NE(bold10, 0u);
    std::vector<int> ids;
    for (const FontSent& f : gFonts) {
        ids.push_back(f.id);
        EXPECT_EQ(f.font, bold10);
        EXPECT_EQ(f.redraw, 0);
    }
    // Comparing the whole list also proves the table's order, one WM_SETFONT per control, and none
    // for the dialog window itself.
    EXPECT_EQ(ids, (std::vector<int>{112, 113, 114, 1}));
}

}  // namespace
