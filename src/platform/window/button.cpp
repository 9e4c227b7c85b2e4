// The built-in "button" class: push buttons drawn by the platform, owner-drawn
// push buttons that ask their parent to draw them, and radio buttons drawn as
// round marks only, transparently over their parent.

#include <algorithm>
#include <memory>

#include "platform/window/window_internal.h"

namespace plat {
namespace {

// WM_CREATE stores one of these in w->control, so it lives as long as the window holds it. pushed
// drives both the look and the decision to click on mouse release.
struct ButtonState final : ControlState {
    bool pushed = false;
    bool checked = false;
    // Set while a space press that began on this button is still held.
    bool spaceDown = false;
};

uint32_t Kind(Window* w) { return w->style & BS_TYPEMASK; }

// The cast is unchecked, so this may be called only after WM_CREATE has stored the ButtonState.
ButtonState& State(Window* w) { return *static_cast<ButtonState*>(w->control.get()); }

void Draw(Window* w, Dc* dc, uint32_t action) {
    ButtonState& s = State(w);
    Rect r{0, 0, w->rect.Width(), w->rect.Height()};
    bool focused = GetFocus() == w;
    switch (Kind(w)) {
        case BS_OWNERDRAW: {
            DrawItem item;
            item.CtlType = ODT_BUTTON;
            item.CtlID = static_cast<uint32_t>(w->id);
            item.itemAction = action;
            item.itemState = (s.pushed ? uint32_t{ODS_SELECTED} : 0u) | (focused ? uint32_t{ODS_FOCUS} : 0u) |
                             (w->enabled ? 0u : uint32_t{ODS_DISABLED});
            item.hwndItem = w;
            item.hDC = dc;
            item.rcItem = r;
            // item is a local, so the parent may use the pointer only while it handles the
            // message. A pushed button with the focus arrives as ODS_SELECTED | ODS_FOCUS.
            if (w->parent) wm::CallProc(w->parent, WM_DRAWITEM, static_cast<WParam>(w->id), reinterpret_cast<LParam>(&item));
            return;
        }
        case BS_RADIOBUTTON: {
            // The returned brush is dropped; only what the parent does to dc itself has an effect.
            if (w->parent) wm::CallProc(w->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WParam>(dc), reinterpret_cast<LParam>(w));
            // The mark is at most 16 pixels across and centred vertically: height 20 gives d = 16
            // and top 2, and the dot, inset by 4, spans 4 to 12 across and 6 to 14 down.
            int d = std::min(r.Height(), 16);
            Rect mark = Rect::FromSize(0, (r.Height() - d) / 2, d, d);
            Ellipse(dc, mark, Rgb(255, 255, 255), Rgb(0, 0, 0), 2);
            if (s.checked) {
                int inset = d / 4;
                Rect dot{mark.left + inset, mark.top + inset, mark.right - inset, mark.bottom - inset};
                Ellipse(dc, dot, Rgb(0, 0, 0), Rgb(0, 0, 0), 1);
            }
            return;
        }
        default:
            DrawPushButtonFace(dc, r, w->text, s.pushed, focused, Kind(w) == BS_DEFPUSHBUTTON);
            return;
    }
}

// Buttons redraw at once when their look changes, so that a press shown while
// the program itself waits is seen.
void RedrawNow(Window* w, uint32_t action) {
    // The flags have changed by now, so a hidden button loses nothing: a later WM_PAINT draws from
    // them.
    if (!wm::IsVisibleTree(w)) return;
    Dc* dc = GetDC(w);
    // A transparent button starts again from an empty surface. The fill bypasses dc, hence the
    // explicit dirty mark.
    if (w->transparent) {
        w->surface.Fill(w->surface.Bounds(), 0);
        wm::MarkWindowDirty(w);
    }
    Draw(w, dc, action);
    ReleaseDC(w, dc);
}

// The cast to uint16_t keeps a negative id out of the notification code: -1 becomes 0xFFFF in the
// low word. The parent may destroy the button while handling this, so callers do it last and leave
// w alone afterwards.
void Click(Window* w) {
    // Plain radio buttons only report the click; the dialog checks them itself.
    if (w->parent)
        SendMessage(w->parent, WM_COMMAND, (static_cast<WParam>(BN_CLICKED) << 16) | static_cast<uint16_t>(w->id),
                    reinterpret_cast<LParam>(w));
}

void SetPushed(Window* w, bool pushed) {
    ButtonState& s = State(w);
    // Mouse moves during a press come through here constantly; only a real change redraws.
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    RedrawNow(w, ODA_SELECT);
}

}  // namespace

namespace wm {

LResult ButtonProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_CREATE:
            w->control = std::make_unique<ButtonState>();
            w->transparent = Kind(w) == BS_RADIOBUTTON;
            return 0;
        case WM_PAINT: {
            PaintStruct ps;
            Dc* dc = BeginPaint(w, &ps);
            Draw(w, dc, ODA_DRAWENTIRE);
            EndPaint(w, &ps);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            RedrawNow(w, ODA_FOCUS);
            return 0;
        case WM_ENABLE:
            RedrawNow(w, ODA_DRAWENTIRE);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(w);
            // With the capture, moves and the release still arrive when the pointer has left the
            // button.
            SetCapture(w);
            SetPushed(w, true);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == w) {
                // Captured coordinates can be negative, so each word is sign-extended: x = 0xFFFB
                // means -5, not 65531, and Contains then fails.
                Point p{static_cast<int16_t>(LoWord(static_cast<uintptr_t>(lParam))),
                        static_cast<int16_t>(HiWord(static_cast<uintptr_t>(lParam)))};
                SetPushed(w, Rect{0, 0, w->rect.Width(), w->rect.Height()}.Contains(p));
            }
            return 0;
        case WM_LBUTTONUP: {
            // Without the capture the press began elsewhere, so this release is no click.
            if (GetCapture() != w) return 0;
            ReleaseCapture();
            // Read before SetPushed clears it. Dragging off the button has already reset it, which
            // is how a user cancels a click.
            bool wasPushed = State(w).pushed;
            SetPushed(w, false);
            if (wasPushed) Click(w);
            return 0;
        }
        case WM_KEYDOWN:
            // Bit 30 is set when the key was already down, so auto-repeats do not start a new
            // press.
            if (wParam == VK_SPACE && !(lParam & (LParam{1} << 30))) {
                State(w).spaceDown = true;
                SetPushed(w, true);
                return 0;
            }
            break;
        case WM_KEYUP:
            // A space pressed in another control and released here must not click.
            if (wParam == VK_SPACE && State(w).spaceDown) {
                State(w).spaceDown = false;
                SetPushed(w, false);
                Click(w);
                return 0;
            }
            break;
        case BM_SETSTATE:
            SetPushed(w, wParam != 0);
            return 0;
        case BM_GETSTATE: {
            ButtonState& s = State(w);
            return (s.checked ? LResult{BST_CHECKED} : 0) | (s.pushed ? LResult{BST_PUSHED} : 0) |
                   (GetFocus() == w ? LResult{BST_FOCUS} : 0);
        }
        case BM_SETCHECK:
            // CheckRadioButton sends this to a whole range of ids; the comparison limits redrawing
            // to the buttons that change.
            if (State(w).checked != (wParam == BST_CHECKED)) {
                State(w).checked = wParam == BST_CHECKED;
                RedrawNow(w, ODA_SELECT);
            }
            return 0;
        case BM_GETCHECK:
            return State(w).checked ? BST_CHECKED : BST_UNCHECKED;
        // Reports a click without showing a press or looking at enabled; ClickMnemonic skips
        // disabled buttons before sending it.
        case BM_CLICK:
            Click(w);
            return 0;
        default:
            break;
    }
    return DefWindowProc(w, message, wParam, lParam);
}

}  // namespace wm
}  // namespace plat
