// The built-in "static" class: a line of text in the control's font, left or
// centred, and an icon. Both are drawn transparently over the parent, and
// clicks pass through them to the parent.

#include <memory>

#include "platform/window/window_internal.h"

namespace plat {
namespace {

struct StaticState final : ControlState {
    Font* font = nullptr;  // not owned: whoever set it keeps it alive
    Icon* icon = nullptr;
};

StaticState& State(Window* w) { return *static_cast<StaticState*>(w->control.get()); }

void Paint(Window* w, Dc* dc) {
    StaticState& s = State(w);
    SetTextColor(dc, Rgb(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    // The parent chooses the colours, as dialogs do for their texts.
    if (w->parent) wm::CallProc(w->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WParam>(dc), reinterpret_cast<LParam>(w));
    Rect r{0, 0, w->rect.Width(), w->rect.Height()};
    if ((w->style & SS_TYPEMASK) == SS_ICON) {
        const Surface* icon = IconSurface(s.icon);
        if (const Surface* shown = IconSurfaceAt(s.icon, ScaleOf(dc)))
            DrawOverScaled(dc, 0, 0, icon->Width(), icon->Height(), *shown);
        return;
    }
    Font* old = SelectObject(dc, s.font ? s.font : GetSystemFont());
    uint32_t align = (w->style & SS_TYPEMASK) == SS_CENTER ? DT_CENTER : DT_LEFT;
    DrawTextFitted(dc, w->text.c_str(), &r, align | DT_WORDBREAK);
    SelectObject(dc, old);
}

}  // namespace

namespace wm {

LResult StaticProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_CREATE: {
            auto state = std::make_unique<StaticState>();
            if ((w->style & SS_TYPEMASK) == SS_ICON) {
                state->icon = LoadIcon(w->instance, w->text.c_str());
                // An icon control takes the icon's own size.
                if (const Surface* icon = IconSurface(state->icon)) {
                    w->rect.right = w->rect.left + icon->Width();
                    w->rect.bottom = w->rect.top + icon->Height();
                    const Rect device = DeviceRect(w);
                    w->surface = Surface(device.Width(), device.Height());
                }
            }
            w->control = std::move(state);
            w->transparent = true;
            w->hitTransparent = true;
            return 0;
        }
        case WM_PAINT: {
            PaintStruct ps;
            Dc* dc = BeginPaint(w, &ps);
            Paint(w, dc);
            EndPaint(w, &ps);
            return 0;
        }
        case WM_SETFONT:
            State(w).font = reinterpret_cast<Font*>(wParam);
            if (lParam) InvalidateRect(w, nullptr, true);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LResult>(State(w).font);
        default:
            return DefWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace wm
}  // namespace plat
