// The four dialogs in the running program on the headless display: Info and
// what it opens, the print method they store, the closing screen, the input
// block they raise, and a dialog whose template cannot be made.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/app_globals.h"
#include "core/screen_state.h"
#include "dialogs/dialog_tables.h"
#include "dialogs/dialog_template.h"
#include "platform/window/dialog_manager.h"
#include "print/print_job.h"
#include "scenario.h"

using namespace plat;

namespace {

// Screen positions of the controls: the small dialogs stand centred at
// (220, 120), the closing screen at (0, 0); a control's table rectangle is
// doubled into pixels.
constexpr Point kAboutButton{220 + 78 + 104, 120 + 70 + 23};
// A button's centre: the table's (39, 68, 104, 23) doubles to (78, 136, 208, 46), and half the
// size, 104 and 23, is added. With the dialog's corner that gives (402, 279).
constexpr Point kPrintOptButton{220 + 78 + 104, 120 + 136 + 23};
constexpr Point kDoneButton{220 + 78 + 104, 120 + 248 + 23};
constexpr Point kOkButton{220 + 128 + 48, 120 + 300 + 23};
// Aims 8 pixels in from the left edge, not at the middle as for the push buttons.
constexpr Point kRadioAlt1{220 + 78 + 8, 120 + 140 + 12};

// A file that is missing gives an empty vector, which differs from the four bytes expected, so a
// store that did not happen fails the comparison.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteMode(const std::string& path, int32_t mode) {
    std::ofstream out(path, std::ios::binary);
    // Writes the low byte first whatever the machine's own order: 7 becomes 07 00 00 00 and -1
    // becomes FF FF FF FF. The unsigned cast keeps the shift free of sign effects.
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>(static_cast<uint32_t>(mode) >> (8 * i)));
}

// Must keep the same byte order as WriteMode, as its result is compared with whole files.
std::vector<uint8_t> ModeBytes(int32_t mode) {
    std::vector<uint8_t> b;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(mode) >> (8 * i)));
    return b;
}

// The dialog that has the keyboard: its controls take the focus.
Window* ActiveDialog() {
    Window* focus = GetFocus();
    // Null when nothing has the focus; the three tests below accept that and answer false.
    return focus ? GetParent(focus) : nullptr;
}

// A dialog is recognised by a control that belongs to it, looked up by id, so the window needs no
// title or stored handle.
bool IsAbout(Window* dlg) { return dlg && GetDlgItem(dlg, IDC_ABOUT_TITLE); }
bool IsPrintOptions(Window* dlg) { return dlg && GetDlgItem(dlg, IDC_PRINT_ALT1); }
bool IsInfo(Window* dlg) { return dlg && GetDlgItem(dlg, IDC_PRINTOPT); }

// Intro OK, then the Info command.
void OpenInfo(Scenario& s) {
    // Enter and the letter go in separate steps, so that the intro can close before 'i' is typed.
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] { s.Display().Type('i'); });
}

// Quit from the colouring screen, and Enter on the closing screen.
void Quit(Scenario& s) {
    // Like OpenInfo, this just queues steps. Nothing happens until Run, so it must be called after
    // the steps that belong before it.
    s.Step([&] { s.Display().Type('q'); });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
}

TEST(DialogScenario, InfoAboutAndPrintingOptionsStoreTheClickedMethod) {
    Scenario s;
    s.CopyData();
    // The starting values are all wrong answers, so a step that is never reached makes its
    // expectation fail.
    bool infoOpen = false, aboutOpen = false, optionsOpen = false, busyInInfo = false, busyAfterAbout = false;
    bool infoDisabledUnderAbout = false, infoEnabledAfterAbout = false;
    Window* info = nullptr;
    LResult alt1Checked = -1;
    int modeAfterOk = -1, busyAfterDone = -1;
    std::vector<uint8_t> fileAfterOk;
    OpenInfo(s);
    s.Step([&] {
        // Kept for the later steps, which check that this same window is disabled under About and
        // gets the keyboard back.
        info = ActiveDialog();
        infoOpen = IsInfo(info);
        busyInInfo = bBusy == 1;
        s.Display().Click(kAboutButton);
    });
    s.Step([&] {
        aboutOpen = IsAbout(ActiveDialog());
        infoDisabledUnderAbout = !IsWindowEnabled(info);
        s.Display().Click(kOkButton);
    });
    s.Step([&] {
        // The flag alone would not show that About has closed, so the focus must be back in Info
        // as well.
        busyAfterAbout = bBusy == 1 && ActiveDialog() == info;
        infoEnabledAfterAbout = IsWindowEnabled(info);
        s.Display().Click(kPrintOptButton);
    });
    s.Step([&] {
        optionsOpen = IsPrintOptions(ActiveDialog());
        s.Display().Click(kRadioAlt1);
    });
    s.Step([&] {
        // Read before OK is clicked, because the click closes the dialog and its controls.
        alt1Checked = SendDlgItemMessage(ActiveDialog(), IDC_PRINT_ALT1, BM_GETCHECK, 0, 0);
        s.Display().Click(kOkButton);
    });
    s.Step([&] {
        // Read while Info is still open, which shows that OK in Printing Options stores at once
        // and does not wait for Done.
        modeAfterOk = nPrintMode;
        fileAfterOk = FileBytes(s.PathOf("printer.dta"));
        s.Display().Click(kDoneButton);
    });
    s.Step([&] {
        // The first step after Done, when the block must already be gone; otherwise the 'q' sent
        // next might not be accepted.
        busyAfterDone = bBusy;
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(infoOpen);
    EXPECT_TRUE(busyInInfo);
    EXPECT_TRUE(aboutOpen);
    EXPECT_TRUE(infoDisabledUnderAbout);
    EXPECT_TRUE(infoEnabledAfterAbout);
    EXPECT_TRUE(busyAfterAbout) << "About leaves the block to the Info dialog";
    EXPECT_TRUE(optionsOpen);
    EXPECT_EQ(alt1Checked, BST_CHECKED);
    EXPECT_EQ(modeAfterOk, 1);
    EXPECT_EQ(fileAfterOk, ModeBytes(1));
    EXPECT_EQ(busyAfterDone, 0);
}

TEST(DialogScenario, EscOnPrintingOptionsKeepsModeAndFileAndEscOnInfoClearsTheBlock) {
    Scenario s;
    s.CopyData();
    std::vector<uint8_t> fileBefore, fileAfter;
    int modeAfter = -1, busyAfterEsc = -1;
    bool infoStillOpen = false;
    OpenInfo(s);
    s.Step([&] {
        // Taken before the options open, as the baseline for the file after Esc.
        fileBefore = FileBytes(s.PathOf("printer.dta"));
        s.Display().Click(kPrintOptButton);
    });
    // Changes the checked button without confirming it, so that Esc has something to discard.
    s.Step([&] { s.Display().Click(kRadioAlt1); });
    s.Step([&] { s.Display().Press(VK_ESCAPE, 27); });
    s.Step([&] {
        modeAfter = nPrintMode;
        fileAfter = FileBytes(s.PathOf("printer.dta"));
        // Esc must close one level: Info is active again and still holds the block, until the
        // second Esc below.
        infoStillOpen = IsInfo(ActiveDialog()) && bBusy == 1;
        s.Display().Press(VK_ESCAPE, 27);
    });
    s.Step([&] {
        busyAfterEsc = bBusy;
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(fileBefore, ModeBytes(0));
    EXPECT_EQ(fileAfter, fileBefore);
    EXPECT_EQ(modeAfter, 0);
    EXPECT_TRUE(infoStillOpen);
    EXPECT_EQ(busyAfterEsc, 0);
}

// The stored method decides which button is checked; OK without a click writes
// the method back as it was, also one no button stands for.
struct ModeCase {
    int32_t mode;
    int checkedId;  // 0: none
};

class PrintOptionsMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PrintOptionsMode, OpensCheckedFromTheFileAndOkRewritesIt) {
    const ModeCase c = GetParam();
    Scenario s;
    s.CopyData();
    // Comes after CopyData and before Run, so that this is the file the program finds.
    WriteMode(s.PathOf("printer.dta"), c.mode);
    std::vector<LResult> checks;
    std::vector<uint8_t> fileAfter;
    // Not -1, because that is one of the modes under test.
    int modeAfter = -99;
    OpenInfo(s);
    s.Step([&] {
        // Remove the file so that OK is seen writing it anew.
        std::remove(s.PathOf("printer.dta").c_str());
        // The file is gone when the options open, so the right button can be checked only from the
        // mode the program already holds in memory.
        s.Display().Click(kPrintOptButton);
    });
    s.Step([&] {
        for (int id = IDC_PRINT_DEFAULT; id <= IDC_PRINT_ALT2; ++id)
            checks.push_back(SendDlgItemMessage(ActiveDialog(), id, BM_GETCHECK, 0, 0));
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] {
        modeAfter = nPrintMode;
        fileAfter = FileBytes(s.PathOf("printer.dta"));
        s.Display().Press(VK_RETURN, 13);  // Done
    });
    Quit(s);
    EXPECT_EQ(s.Run(), 0);
    std::vector<LResult> expected(3, BST_UNCHECKED);
    // The ids are consecutive, so the distance from the first one is the index: 114 - 112 = 2 for
    // the last button. A checkedId of 0 leaves all three unchecked.
    if (c.checkedId) expected[static_cast<size_t>(c.checkedId - IDC_PRINT_DEFAULT)] = BST_CHECKED;
    EXPECT_EQ(checks, expected);
    EXPECT_EQ(modeAfter, c.mode);
    EXPECT_EQ(fileAfter, ModeBytes(c.mode));
}

// Besides the three modes with a button there is one beyond them and one below zero, which must
// also survive the round trip unchanged.
INSTANTIATE_TEST_SUITE_P(Modes, PrintOptionsMode,
                         ::testing::Values(ModeCase{0, IDC_PRINT_DEFAULT}, ModeCase{1, IDC_PRINT_ALT1},
                                           ModeCase{2, IDC_PRINT_ALT2}, ModeCase{7, 0}, ModeCase{-1, 0}));

TEST(DialogScenario, TheClosingScreenIgnoresEscAndCloseAndEndsOnEnter) {
    Scenario s;
    s.CopyData();
    bool openAfterEsc = false, openAfterClose = false;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] { s.Display().Type('q'); });
    s.Step([&] { s.Display().Press(VK_ESCAPE, 27); });
    s.Step([&] {
        // The main window has to be alive too: an Esc that ended the program beneath the closing
        // screen must not pass.
        openAfterEsc = ActiveDialog() && bBusy == 1 && IsWindow(hWndMain);
        // The close request enters through the display here, not as a message posted to the
        // dialog.
        s.Display().RequestClose();
    });
    s.Step([&] {
        openAfterClose = ActiveDialog() && bBusy == 1 && IsWindow(hWndMain);
        s.Display().Press(VK_RETURN, 13);
    });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(bBusy, 0);
}

TEST(DialogScenario, TheClosingScreensQuitButtonEndsIt) {
    Scenario s;
    s.CopyData();
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] { s.Display().Type('q'); });
    s.Step([&] { s.Display().Click({354 + 48, 544 + 23}); });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(bBusy, 0);
}

TEST(DialogScenario, WithoutATemplateTheCloseRequestShowsTheMemoryMessageAndEndsAtOnce) {
    Scenario s;
    s.CopyData();
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        // Set inside a step, so the start of the program and the intro run without it and the
        // first refusal meets the closing screen.
        SetTemplateFaultHook([](size_t) { return 1; });
        s.Display().RequestClose();
    });
    // Only the message box waits for an answer: were the closing screen to
    // open after it, the run would be left waiting.
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    // The hook is global and would make every later test in the process fail to build templates.
    SetTemplateFaultHook(nullptr);
    // Stops the test on an empty list, as front() below would then be undefined.
    ASSERT_FALSE(s.Boxes().empty());
    // Compares the whole list, so a second message box would fail as well.
    EXPECT_EQ(s.BoxTexts(), std::vector<std::string>{"Insufficient memory."});
    EXPECT_EQ(s.Boxes().front().caption, "Tintorel");
    EXPECT_EQ(s.Boxes().front().type, static_cast<uint32_t>(MB_OK));
    EXPECT_EQ(bBusy, 0);
}

}  // namespace
