// The plain look of the platform's own windows (message boxes, the print
// dialog): a light face in a dark edge under a wooden caption bar, and push
// buttons with a light face and a dark edge, pushed in while held.

#include "platform/window/platform_look.h"

namespace plat {

void DrawWindowFrame(Dc* dc, const Rect& all, const std::string& caption) {
    FillRect(dc, all, Rgb(246, 241, 228));
    FillRect(dc, Rect{0, 0, all.right, kCaptionHeight}, Rgb(88, 62, 38));
    FrameRect(dc, all, Rgb(60, 42, 26), 2);
    SetBkMode(dc, TRANSPARENT);
    Font* bold = CreateFont(-14, 700, "Liberation Sans");
    Font* old = SelectObject(dc, bold ? bold : GetSystemFont());
    SetTextColor(dc, Rgb(255, 255, 255));
    Rect cap{8, 0, all.right - 8, kCaptionHeight};
    DrawTextFitted(dc, caption.c_str(), &cap, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    if (bold) DeleteObject(bold);
    SetTextColor(dc, Rgb(0, 0, 0));
}

void DrawPushButtonFace(Dc* dc, const Rect& r, const std::string& text, bool pushed, bool focused, bool isDefault) {
    ColorRef face = pushed ? Rgb(214, 200, 170) : Rgb(236, 226, 200);
    FillRect(dc, r, face);
    FrameRect(dc, r, Rgb(88, 62, 38), isDefault || focused ? 2 : 1);
    if (!pushed) FillRect(dc, Rect{r.left + 2, r.bottom - 4, r.right - 2, r.bottom - 2}, Rgb(200, 184, 150));
    if (focused) FrameRect(dc, Rect{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4}, Rgb(150, 120, 80), 1);
    Rect label = pushed ? r.Offset(1, 1) : r;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Rgb(40, 28, 16));
    Font* old = SelectObject(dc, GetSystemFont());
    DrawTextFitted(dc, text.c_str(), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}

}  // namespace plat
