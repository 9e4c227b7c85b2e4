#include "platform/window/dialog_manager.h"

#include <cctype>
#include <memory>

#include "platform/window/dialog_template_reader.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

constexpr const char* kDialogClass = "#dialog";
constexpr int kBaseUnitX = 8;
constexpr int kBaseUnitY = 16;
constexpr ColorRef kFace = Rgb(246, 241, 228);

// How a run ended. It lives on the stack of DialogBoxIndirectParam, so it is
// still there when the dialog window itself is already gone.
struct Outcome {
    bool ended = false;
    int result = 0;
};

struct DialogState final : ControlState {
    WindowProc dialogProc = nullptr;
    Outcome* outcome = nullptr;
};

DialogState* StateOf(Window* w) {
    if (!wm::IsAlive(w) || w->className != kDialogClass) return nullptr;
    return static_cast<DialogState*>(w->control.get());
}

int UnitsToX(int du) { return du * LoWord(static_cast<uintptr_t>(GetDialogBaseUnits())) / 4; }
int UnitsToY(int du) { return du * HiWord(static_cast<uintptr_t>(GetDialogBaseUnits())) / 8; }

void Command(Window* dialog, int id) {
    SendMessage(dialog, WM_COMMAND, static_cast<WParam>(static_cast<uint16_t>(id)),
                reinterpret_cast<LParam>(GetDlgItem(dialog, id)));
}

// What the dialog manager does with a message the procedure left alone.
LResult DefDialogProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            auto* dc = reinterpret_cast<Dc*>(wParam);
            auto* brush = reinterpret_cast<Brush*>(SendMessage(w, WM_CTLCOLORDLG, wParam, reinterpret_cast<LParam>(w)));
            // The null brush asks for no background at all.
            if (brush != GetStockBrush(NULL_BRUSH)) FillRect(dc, Rect{0, 0, w->rect.Width(), w->rect.Height()}, kFace);
            return 1;
        }
        case WM_CLOSE:
            Command(w, IDCANCEL);
            return 0;
        default:
            return DefWindowProc(w, message, wParam, lParam);
    }
}

LResult DialogWndProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    DialogState* s = StateOf(w);
    if (!s) return DefWindowProc(w, message, wParam, lParam);
    LResult r = CallWindowProc(s->dialogProc, w, message, wParam, lParam);
    if (r != 0 || !wm::IsAlive(w)) return r;
    return DefDialogProc(w, message, wParam, lParam);
}

bool RegisterDialogClass() {
    static bool done = RegisterClass(WindowClass{0, DialogWndProc, nullptr, nullptr, kDialogClass});
    return done;
}

// The letter that follows a single '&' in a control text, upper-cased; 0 if none.
int MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

bool ClickMnemonic(Window* dialog, WParam key) {
    for (Window* c : dialog->children) {
        if (!c->visible || !c->enabled || c->className != "button") continue;
        if (MnemonicOf(c->text) != static_cast<int>(key)) continue;
        if ((c->style & BS_TYPEMASK) == BS_RADIOBUTTON) SetFocus(c);
        SendMessage(c, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

// The dialog's keyboard, seen before the focused control gets the key.
bool DialogKeys(Window* dialog, Msg& m) {
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
    if (!wm::Contains(dialog, m.hwnd)) return false;
    if (m.message == WM_SYSKEYDOWN) return ClickMnemonic(dialog, m.wParam);
    switch (m.wParam) {
        case VK_RETURN:
            Command(dialog, IDOK);
            return true;
        case VK_ESCAPE:
            Command(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

Window* TopLevelOf(Window* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

}  // namespace

long GetDialogBaseUnits() { return kBaseUnitX | (kBaseUnitY << 16); }

int DialogBoxIndirectParam(Instance* instance, const uint8_t* lpTemplate, Window* owner, WindowProc dialogProc,
                           LParam initParam) {
    std::optional<DialogDesc> desc = ReadDialogTemplate(lpTemplate);
    if (!desc || !dialogProc || !RegisterDialogClass()) return -1;
    owner = wm::IsAlive(owner) ? TopLevelOf(owner) : nullptr;
    Point origin = owner ? wm::ScreenOrigin(owner) : Point{};

    // Shown only once its procedure has set it up.
    Window* dialog = CreateWindowEx(desc->exStyle, kDialogClass, desc->title.c_str(), desc->style & ~WS_VISIBLE,
                                    origin.x + UnitsToX(desc->x), origin.y + UnitsToY(desc->y), UnitsToX(desc->cx),
                                    UnitsToY(desc->cy), nullptr, 0, instance, nullptr);
    if (!dialog) return -1;
    Outcome outcome;
    auto state = std::make_unique<DialogState>();
    state->dialogProc = dialogProc;
    state->outcome = &outcome;
    dialog->control = std::move(state);

    // Controls are created in template order, which is also their z-order
    // and the order GetDlgItem searches.
    for (const DialogItemDesc& item : desc->items) {
        Window* control = CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                         UnitsToX(item.x), UnitsToY(item.y), UnitsToX(item.cx), UnitsToY(item.cy),
                                         dialog, item.id, instance, nullptr);
        if (!control) {
            DestroyWindow(dialog);
            return -1;
        }
    }
    ModalOwners owners;
    Window* first = dialog->children.empty() ? nullptr : dialog->children.front();
    if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WParam>(first), initParam) != 0 && wm::IsAlive(dialog))
        SetFocus(first ? first : dialog);

    if (!outcome.ended && wm::IsAlive(dialog)) {
        owners.Disable(owner);
        ShowWindow(dialog, SW_SHOW);
        if (!GetFocus() || !wm::Contains(dialog, GetFocus())) SetFocus(first ? first : dialog);
        RunModalLoop(dialog, DialogKeys);
        // The owner comes back before the dialog goes, so it is what the user
        // sees active again.
        owners.Enable();
    }
    if (wm::IsAlive(dialog)) DestroyWindow(dialog);
    return outcome.result;
}

bool EndDialog(Window* dialog, int result) {
    DialogState* s = StateOf(dialog);
    if (!s) return false;
    s->outcome->ended = true;
    s->outcome->result = result;
    EndModal(dialog, result);
    // Wakes the modal loop, should it be waiting for input.
    PostMessage(dialog, WM_NULL, 0, 0);
    return true;
}

bool CheckRadioButton(Window* dialog, int first, int last, int check) {
    if (!wm::IsAlive(dialog)) return false;
    for (int id = first; id <= last; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
}

}  // namespace plat
