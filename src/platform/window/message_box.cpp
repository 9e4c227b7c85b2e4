// Message boxes: a modal window drawn in the platform's own plain look, with a
// caption bar, an icon, the text and one or two buttons.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/system/message_catalog.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

constexpr int kPadding = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;
constexpr int kTextWidthMax = 440;
constexpr int kTextWidthMin = 220;

std::function<void(const MessageBoxRecord&)> gObserver;
void (*gAlert)() = nullptr;

// Lives in the box window's control slot, so it lasts as long as the window keeps it.
struct BoxState final : ControlState {
    std::string caption;
    std::string text;
    uint32_t type = 0;
    Rect textRect;
    std::vector<int> buttons;
};

// The cast is unchecked: w must be a box whose control MessageBox has already filled.
BoxState& State(Window* w) { return *static_cast<BoxState*>(w->control.get()); }

// The first entry is the default button and takes the first focus. Unknown types fall back to OK,
// so the list is never empty, which the front() calls below rely on.
std::vector<int> ButtonsFor(uint32_t type) {
    switch (type & 0xF) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        default: return {IDOK};
    }
}

const char* ButtonText(int id) {
    switch (id) {
        case IDCANCEL: return TranslateIn("button", "Cancel");
        case IDRETRY: return TranslateIn("button", "Retry");
        default: return TranslateIn("button", "OK");
    }
}

void DrawIcon(Dc* dc, uint32_t type, int x, int y) {
    Rect r = Rect::FromSize(x, y, kIconSize, kIconSize);
    Font* old = SelectObject(dc, CreateFont(-22, 700, "Liberation Sans"));
    SetBkMode(dc, TRANSPARENT);
    if ((type & 0xF0) == MB_ICONERROR) {
        Ellipse(dc, r, Rgb(204, 40, 32), Rgb(140, 20, 16), 2);
        SetTextColor(dc, Rgb(255, 255, 255));
        DrawText(dc, "\xC3\x97", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        Ellipse(dc, r, Rgb(250, 196, 40), Rgb(170, 120, 10), 2);
        SetTextColor(dc, Rgb(40, 30, 0));
        DrawText(dc, "!", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The inner call puts the old font back and returns the icon font, which is deleted only once
    // it is no longer selected.
    DeleteObject(SelectObject(dc, old));
}

void Paint(Window* w, Dc* dc) {
    BoxState& s = State(w);
    DrawWindowFrame(dc, Rect{0, 0, w->rect.Width(), w->rect.Height()}, s.caption);
    Font* old = SelectObject(dc, GetSystemFont());
    if (s.type & 0xF0) DrawIcon(dc, s.type, kPadding, kCaptionHeight + kPadding);
    SetTextColor(dc, Rgb(0, 0, 0));
    // A copy goes to the drawing call, so the stored layout stays the same for the next paint.
    Rect text = s.textRect;
    DrawTextFitted(dc, s.text.c_str(), &text, DT_LEFT | DT_WORDBREAK);
    SelectObject(dc, old);
}

LResult BoxProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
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
            auto& buttons = State(w).buttons;
            // Ids that are not among the box's buttons are ignored. EndModal only marks the loop
            // as finished; MessageBox destroys the window afterwards.
            if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) EndModal(w, id);
            return 0;
        }
        case WM_CLOSE: {
            auto& buttons = State(w).buttons;
            bool hasCancel = std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end();
            // Closing an OK/Cancel box gives IDCANCEL (2); a box with OK alone gives IDOK (1).
            EndModal(w, hasCancel ? IDCANCEL : buttons.front());
            return 0;
        }
        default:
            return DefWindowProc(w, message, wParam, lParam);
    }
}

// Keyboard handling of the box: Enter chooses the focused (or first) button,
// Esc cancels (a box with OK alone takes Esc as OK), Tab and the arrows move
// between the buttons.
bool BoxKeys(Window* box, Msg& m) {
    // RunModalLoop offers each message here before translating it. False lets it go on to normal
    // dispatch; true consumes it, so the focused button never sees that key.
    if (m.message != WM_KEYDOWN || !wm::Contains(box, m.hwnd)) return false;
    BoxState& s = State(box);
    Window* focus = GetFocus();
    switch (m.wParam) {
        case VK_RETURN: {
            int id = s.buttons.front();
            if (focus && focus->parent == box) id = focus->id;
            EndModal(box, id);
            return true;
        }
        case VK_ESCAPE: {
            bool hasCancel = std::find(s.buttons.begin(), s.buttons.end(), IDCANCEL) != s.buttons.end();
            EndModal(box, hasCancel ? IDCANCEL : s.buttons.front());
            return true;
        }
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT: {
            auto& kids = box->children;
            if (kids.empty()) return true;
            auto it = std::find(kids.begin(), kids.end(), focus);
            size_t i = it == kids.end() ? 0 : static_cast<size_t>(it - kids.begin());
            // Adding the size before subtracting keeps the unsigned index from going below zero:
            // with two buttons, Left from 0 gives (0 + 2 - 1) % 2 = 1. Focus outside the buttons
            // counts as index 0, so Tab then goes to the second one.
            size_t next = m.wParam == VK_LEFT ? (i + kids.size() - 1) % kids.size() : (i + 1) % kids.size();
            SetFocus(kids[next]);
            return true;
        }
        default:
            return false;
    }
}

bool RegisterBoxClass() {
    // The static initialiser registers the class on the first call only; later calls return that
    // same result.
    static bool done = RegisterClass(WindowClass{0, BoxProc, nullptr, nullptr, "#messagebox"});
    return done;
}

}  // namespace

// The observer is called twice for each box created: with result 0 once it is shown, and with the
// final result after its loop ends.
void SetMessageBoxObserver(std::function<void(const MessageBoxRecord&)> observer) { gObserver = std::move(observer); }

void SetAlertSound(void (*play)()) { gAlert = play; }

bool MessageBeep(uint32_t) {
    if (gAlert) gAlert();
    return true;
}

// Blocks in a nested message loop until a button is chosen. Returns that button's id, or IDCANCEL
// if the window could not be created.
int MessageBox(Window* owner, const char* text, const char* caption, uint32_t type) {
    RegisterBoxClass();
    auto state = std::make_unique<BoxState>();
    state->caption = caption ? caption : "";
    state->text = text ? text : "";
    state->type = type;
    state->buttons = ButtonsFor(type);

    // Measure the text to size the box around it.
    Dc* measure = GetDC(nullptr);
    // The same font as in Paint, so that the measured line breaks match the drawn ones.
    SelectObject(measure, GetSystemFont());
    Point one = MeasureText(measure, state->text.c_str());
    // A text 100 wide gives 104, raised to 220; one 600 wide is held to 440 and wraps.
    int textWidth = std::clamp(one.x + 4, kTextWidthMin, kTextWidthMax);
    Rect textRect{0, 0, textWidth, 0};
    // DT_CALCRECT draws nothing; it sets the rectangle's height to that of the wrapped text.
    DrawText(measure, state->text.c_str(), &textRect, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
    ReleaseDC(nullptr, measure);
    int textHeight = std::max(textRect.Height(), (type & 0xF0) ? kIconSize : 0);

    int iconSpace = (type & 0xF0) ? kIconSize + kPadding : 0;
    // The last button has no gap after it: two buttons take 2 * 106 - 10 = 202.
    int buttonsWidth = static_cast<int>(state->buttons.size()) * (kButtonWidth + 10) - 10;
    int width = std::max(kPadding * 2 + iconSpace + textWidth, kPadding * 2 + buttonsWidth);
    int height = kCaptionHeight + kPadding + textHeight + kPadding + kButtonHeight + kPadding;
    width = std::min(width, kScreenWidth);
    height = std::min(height, kScreenHeight);
    // Text shorter than the icon is centred beside it: 16 high against 32 starts 8 lower.
    int textTop = kCaptionHeight + kPadding + (textHeight - textRect.Height()) / 2;
    state->textRect = Rect::FromSize(kPadding + iconSpace, textTop, textWidth, textRect.Height());

    // Disable the owner, or every top-level window for a task-modal box.
    ModalOwners owners;
    // This runs before the box is created, so the box is not disabled with the rest. The loop
    // walks a copy, in case disabling a window changes the list.
    if (type & MB_TASKMODAL)
        for (Window* w : std::vector<Window*>(wm::TopLevels())) owners.Disable(w);
    else
        owners.Disable(owner);

    Window* box = CreateWindowEx(0, "#messagebox", state->caption.c_str(), WS_POPUP, (kScreenWidth - width) / 2,
                                 (kScreenHeight - height) / 2, width, height, nullptr, 0, nullptr, nullptr);
    int result = IDCANCEL;
    if (box) {
        // The window takes ownership of the state on the next line, so it is reached through this
        // pointer from here on.
        BoxState* s = state.get();
        box->control = std::move(state);
        int x = (width - buttonsWidth) / 2;
        int y = height - kPadding - kButtonHeight;
        for (size_t i = 0; i < s->buttons.size(); ++i) {
            uint32_t style = WS_CHILD | WS_VISIBLE | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            CreateWindowEx(0, "button", ButtonText(s->buttons[i]), style, x, y, kButtonWidth, kButtonHeight, box,
                           s->buttons[i], nullptr, nullptr);
            x += kButtonWidth + 10;
        }
        ShowWindow(box, SW_SHOW);
        if (!box->children.empty()) SetFocus(box->children.front());
        if (gObserver) gObserver({s->text, s->caption, type, 0, box});
        // If the program quits meanwhile, the loop ends without EndModal and the result is 0,
        // which is no button's id.
        result = RunModalLoop(box, BoxKeys);
        if (gObserver) gObserver({s->text, s->caption, type, result, box});
    }
    // The owners are enabled before the box is destroyed, so that an enabled window is there to
    // take over. The destructor of owners gives the focus back later, on return.
    owners.Enable();
    if (box) DestroyWindow(box);
    return result;
}

}  // namespace plat
