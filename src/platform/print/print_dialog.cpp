// The print dialog: a modal window in the plain look of the message boxes,
// listing the print system's destinations with the default one chosen, and
// Print and Cancel. It starts from the system's defaults every time.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/print/print_system.h"
#include "platform/print/printing.h"
#include "platform/system/message_catalog.h"
#include "platform/window/backend.h"
#include "platform/window/modal_owners.h"
#include "platform/window/platform_look.h"
#include "platform/window/window.h"

namespace plat {
namespace {

// Everything in the window is stacked downward in pixels: caption, padding, prompt, rows, padding,
// buttons, padding. RowTop and the height worked out in Ask both rest on these, so a change here
// moves the drawing, the click areas and the child windows together.
constexpr int kPadding = 16;
constexpr int kWidth = 380;
constexpr int kPromptHeight = 22;
constexpr int kRowHeight = 26;
constexpr int kMarkSize = 18;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;
// More rows than this would not fit on the screen.
constexpr size_t kMaxRows = 14;
// Row i's radio button has the id 100 + i. This must stay above IDOK and IDCANCEL, since
// DialogProc takes every id from here up as a row.
constexpr int kFirstRowId = 100;

// Ask owns this, and the window holds only a bare pointer to it, so it has to outlive the window.
// iChosen indexes the shortened list that Rows returns, not the system's full list.
struct DialogState {
    std::vector<PrintDestination> destinations;
    size_t iChosen = 0;
};

// Usable only once Ask has stored the pointer, which happens after CreateWindowEx returns:
// handling of messages sent during creation must not call this.
DialogState& State(Window* w) { return *static_cast<DialogState*>(GetWindowData(w)); }

// Row 2, for example, starts at kCaptionHeight + 16 + 22 + 2 * 26, which is 90 below the caption.
// RowTop(0) also gives Ask the height of all that lies above the list.
int RowTop(size_t i) { return kCaptionHeight + kPadding + kPromptHeight + static_cast<int>(i) * kRowHeight; }

// Mouse, keys and button commands all change the choice through here, so iChosen and the marks
// stay in step. An index past the end is ignored, which is what stops Down at the last row.
void Choose(Window* dialog, size_t i) {
    DialogState& s = State(dialog);
    if (i >= s.destinations.size()) return;
    s.iChosen = i;
    for (size_t k = 0; k < s.destinations.size(); ++k)
        SendDlgItemMessage(dialog, kFirstRowId + static_cast<int>(k), BM_SETCHECK, k == i ? BST_CHECKED : BST_UNCHECKED,
                           0);
}

void Paint(Window* w, Dc* dc) {
    Rect all;
    GetClientRect(w, &all);
    DrawWindowFrame(dc, all, TranslateIn("window title", "Print"));
    Font* old = SelectObject(dc, GetSystemFont());
    Rect prompt = Rect::FromSize(kPadding, kCaptionHeight + kPadding, all.right - 2 * kPadding, kPromptHeight);
    DrawTextFitted(dc, Translate("Print the page on:"), &prompt, DT_LEFT | DT_SINGLELINE);
    SelectObject(dc, old);
}

LResult DialogProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_PAINT: {
            PaintStruct ps;
            Dc* dc = BeginPaint(w, &ps);
            Paint(w, dc);
            EndPaint(w, &ps);
            return 0;
        }
        case WM_COMMAND: {
            int id = LoWord(wParam);
            // The id given to EndModal is the result Ask compares with IDOK; the window itself is
            // destroyed there, not here.
            if (id == IDOK || id == IDCANCEL) EndModal(w, id);
            if (id >= kFirstRowId) Choose(w, static_cast<size_t>(id - kFirstRowId));
            return 0;
        }
        case WM_LBUTTONDOWN: {
            // A click on a destination's name chooses it, as a click on its mark does.
            int y = static_cast<int16_t>(HiWord(static_cast<uintptr_t>(lParam)));
            // The bands are half-open, so adjoining rows never both claim a click. Only y is
            // tested: the row counts across the whole width of the window.
            for (size_t i = 0; i < State(w).destinations.size(); ++i)
                if (y >= RowTop(i) && y < RowTop(i) + kRowHeight) Choose(w, i);
            return 0;
        }
        case WM_CLOSE:
            EndModal(w, IDCANCEL);
            return 0;
        default:
            return DefWindowProc(w, message, wParam, lParam);
    }
}

// Enter prints (or presses the focused button), Esc cancels, Up and Down move
// the choice, Tab and Left/Right move between the buttons.
bool DialogKeys(Window* dialog, Msg& m) {
    // The focus is usually on a button, so keys addressed to the dialog's direct children count as
    // well as its own.
    if (m.message != WM_KEYDOWN || (m.hwnd != dialog && GetParent(m.hwnd) != dialog)) return false;
    DialogState& s = State(dialog);
    Window* focus = GetFocus();
    switch (m.wParam) {
        case VK_RETURN:
            // Only a focused Cancel button turns Enter into a cancel; with the focus anywhere
            // else, or nowhere, it prints.
            EndModal(dialog, focus && GetDlgCtrlID(focus) == IDCANCEL ? IDCANCEL : IDOK);
            return true;
        case VK_ESCAPE:
            EndModal(dialog, IDCANCEL);
            return true;
        case VK_UP:
            // iChosen is unsigned, so 0 - 1 would wrap round to a huge index.
            if (s.iChosen > 0) Choose(dialog, s.iChosen - 1);
            return true;
        case VK_DOWN:
            Choose(dialog, s.iChosen + 1);
            return true;
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT: {
            Window* print = GetDlgItem(dialog, IDOK);
            Window* cancel = GetDlgItem(dialog, IDCANCEL);
            // With just two buttons, forward and backward are the same move. Focus that is on
            // neither goes to Print.
            SetFocus(focus == print ? cancel : print);
            return true;
        }
        default:
            return false;
    }
}

bool RegisterDialogClass() {
    // The static's initializer runs once, so later dialogs reuse the class and get the first
    // call's result.
    static bool done = RegisterClass(WindowClass{0, DialogProc, nullptr, nullptr, "#printdialog"});
    return done;
}

// The destinations to show: all of them when they fit, else the first ones with
// the default among them.
std::vector<PrintDestination> Rows(std::vector<PrintDestination> all) {
    if (all.size() > kMaxRows) {
        auto def = std::find_if(all.begin(), all.end(), [](const PrintDestination& d) { return d.bDefault; });
        // A default beyond the cut trades places with the last row kept. With 20 destinations and
        // the default at index 17, it moves to index 13 and the one that stood there is dropped by
        // the resize.
        if (def != all.end() && def - all.begin() >= static_cast<long>(kMaxRows)) std::iter_swap(def, all.begin() + kMaxRows - 1);
        all.resize(kMaxRows);
    }
    return all;
}

// Runs the dialog; the chosen destination's name, or empty when cancelled.
std::string Ask(Window* owner, std::vector<PrintDestination> destinations) {
    RegisterDialogClass();
    auto state = std::make_unique<DialogState>();
    state->destinations = Rows(std::move(destinations));
    // When none is marked as default, the first row stays chosen.
    for (size_t i = 0; i < state->destinations.size(); ++i)
        if (state->destinations[i].bDefault) state->iChosen = i;

    int nRows = static_cast<int>(state->destinations.size());
    int height = RowTop(0) + nRows * kRowHeight + kPadding + kButtonHeight + kPadding;
    height = std::min(height, kScreenHeight);

    ModalOwners owners;
    owners.Disable(owner);

    // Created without WS_VISIBLE, so nothing shows until the children and the choice are in place.
    Window* dialog = CreateWindowEx(0, "#printdialog", TranslateIn("window title", "Print"), WS_POPUP, (kScreenWidth - kWidth) / 2,
                                    (kScreenHeight - height) / 2, kWidth, height, nullptr, 0, nullptr, nullptr);
    std::string chosen;
    if (dialog) {
        DialogState* s = state.get();
        SetWindowData(dialog, s);
        for (int i = 0; i < nRows; ++i) {
            int top = RowTop(static_cast<size_t>(i)) + (kRowHeight - kMarkSize) / 2;
            CreateWindowEx(0, "button", "", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, kPadding, top, kMarkSize, kMarkSize,
                           dialog, kFirstRowId + i, nullptr, nullptr);
            CreateWindowEx(0, "static", s->destinations[static_cast<size_t>(i)].name.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT,
                           kPadding + kMarkSize + 8, RowTop(static_cast<size_t>(i)) + 4, kWidth - 3 * kPadding - kMarkSize,
                           kRowHeight - 4, dialog, 0, nullptr, nullptr);
        }
        // This has to follow the loop, because it sends the check marks to the radio buttons made
        // there.
        Choose(dialog, s->iChosen);
        // The pair is 2 * 96 + 10 = 202 wide, so Print starts at (380 - 202) / 2 = 89 and Cancel
        // at 195.
        int buttonsWidth = 2 * kButtonWidth + 10;
        int x = (kWidth - buttonsWidth) / 2;
        // Measured up from the bottom edge, so the buttons stay inside the window even when its
        // height was cut to the screen's.
        int y = height - kPadding - kButtonHeight;
        CreateWindowEx(0, "button", TranslateIn("button", "Print"), WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, x, y, kButtonWidth, kButtonHeight,
                       dialog, IDOK, nullptr, nullptr);
        CreateWindowEx(0, "button", TranslateIn("button", "Cancel"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x + kButtonWidth + 10, y,
                       kButtonWidth, kButtonHeight, dialog, IDCANCEL, nullptr, nullptr);
        ShowWindow(dialog, SW_SHOW);
        SetFocus(GetDlgItem(dialog, IDOK));
        if (RunModalLoop(dialog, DialogKeys) == IDOK && IsWindow(dialog)) chosen = s->destinations[s->iChosen].name;
    }
    // The owners are enabled before the dialog goes, so they can take input again as it
    // disappears. The state is freed only on return, after the window that points to it.
    owners.Enable();
    if (dialog) DestroyWindow(dialog);
    return chosen;
}

}  // namespace

// False covers both a cancel, which is silent, and a failure, which has already been shown to the
// user. True comes with a null hDC when PD_RETURNDC was not asked for.
bool PrintDlg(PrintDlgInfo* info) {
    if (!info) return false;
    info->hDC = nullptr;
    PrintSystem& system = CurrentPrintSystem();
    std::vector<PrintDestination> destinations = system.Destinations();
    // Returning here also guarantees Ask at least one row, which it needs to read the chosen name.
    if (destinations.empty()) {
        MessageBox(info->hwndOwner, Translate("No printer is set up on this computer, so the page cannot be printed."),
                   TranslateIn("window title", "Print"), MB_OK | MB_ICONWARNING);
        return false;
    }
    std::string name = Ask(info->hwndOwner, std::move(destinations));
    if (name.empty()) return false;
    if (!(info->Flags & PD_RETURNDC)) return true;
    // The printer is opened only after the choice, so it may have become unreachable since it was
    // listed.
    info->hDC = CreatePrinterDC(system.Open(name));
    if (!info->hDC) {
        const std::string text =
            FillIn(Translate("The printer \"%s\" cannot be reached, so the page cannot be printed."), {name});
        MessageBox(info->hwndOwner, text.c_str(), TranslateIn("window title", "Print"), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

}  // namespace plat
