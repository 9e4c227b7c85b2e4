#pragma once
// Window messages and the records that travel with them. The numbers are the
// ones the program's tables are written in (WM_USER + 1000 is 2024, the
// keyboard range is 0x100-0x108, the mouse range 0x200-0x209).

#include <cstdint>

#include "platform/drawing/geometry.h"

namespace plat {

struct Window;
struct Dc;

using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

enum Message : uint32_t {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_ACTIVATEAPP = 0x001C,
    WM_SETCURSOR = 0x0020,
    WM_DRAWITEM = 0x002B,
    WM_SETFONT = 0x0030,
    WM_GETFONT = 0x0031,
    WM_KEYFIRST = 0x0100,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_KEYLAST = 0x0108,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_CTLCOLORBTN = 0x0135,
    WM_CTLCOLORDLG = 0x0136,
    WM_CTLCOLORSTATIC = 0x0138,
    WM_MOUSEFIRST = 0x0200,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_MOUSELAST = 0x0209,
    WM_USER = 0x0400,
};

// Button messages, notifications and styles.
enum ButtonMessage : uint32_t {
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    BM_GETSTATE = 0x00F2,
    BM_SETSTATE = 0x00F3,
    BM_SETSTYLE = 0x00F4,
    BM_CLICK = 0x00F5,
};
enum ButtonNotification : uint32_t { BN_CLICKED = 0 };
enum ButtonCheck : uint32_t { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_PUSHED = 4, BST_FOCUS = 8 };

// Window and control styles.
enum Style : uint32_t {
    WS_POPUP = 0x80000000u,
    WS_CHILD = 0x40000000u,
    WS_VISIBLE = 0x10000000u,
    WS_DISABLED = 0x08000000u,
    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_RADIOBUTTON = 0x4,
    BS_OWNERDRAW = 0xB,
    BS_TYPEMASK = 0xF,
    SS_LEFT = 0x0,
    SS_CENTER = 0x1,
    SS_ICON = 0x3,
    SS_TYPEMASK = 0x1F,
    DS_SETFONT = 0x40,
    CS_BYTEALIGNCLIENT = 0x1000,
};

// Extended window styles. A top-level window with WS_EX_TRANSPARENT is an
// overlay: shown over every other window, blended by its alpha, and never
// hit by the mouse, given the keyboard or counted among the windows the user
// works in (GetTopWindow, close requests).
enum ExStyle : uint32_t { WS_EX_TRANSPARENT = 0x20 };

// Show commands.
enum ShowCommand : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9 };

// PeekMessage options.
enum PeekOption : uint32_t { PM_NOREMOVE = 0, PM_REMOVE = 1 };

// Dialog and message box results.
enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Virtual key codes, with the values the program's key tables use.
enum VirtualKey : uint32_t {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_MENU = 18,  // Alt
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,  // Page Up
    VK_NEXT = 34,   // Page Down
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    // Letters and digits are their upper-case ASCII codes, 'A' = 65.
};

// In the lParam of a key's messages (WM_KEYDOWN, WM_CHAR, ...): a Ctrl key
// was held. Bit 29 says the same of Alt.
inline constexpr LParam KEY_CONTROL_HELD = LParam{1} << 25;

struct Msg {
    Window* hwnd = nullptr;
    uint32_t message = WM_NULL;
    WParam wParam = 0;
    LParam lParam = 0;
    uint32_t time = 0;
    Point pt;
    uint32_t ch = 0;  // key down: the character the key types, for TranslateMessage
};

// What an owner-drawn control asks its parent to draw (WM_DRAWITEM lParam).
enum OwnerDrawAction : uint32_t { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum OwnerDrawState : uint32_t { ODS_SELECTED = 0x1, ODS_DISABLED = 0x4, ODS_FOCUS = 0x10 };
enum OwnerDrawType : uint32_t { ODT_BUTTON = 4 };

struct DrawItem {
    uint32_t CtlType = ODT_BUTTON;
    uint32_t CtlID = 0;
    uint32_t itemID = 0;
    uint32_t itemAction = ODA_DRAWENTIRE;
    uint32_t itemState = 0;
    Window* hwndItem = nullptr;
    Dc* hDC = nullptr;
    Rect rcItem;
    uintptr_t itemData = 0;
};

constexpr uint16_t LoWord(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
constexpr uint16_t HiWord(uintptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }
constexpr LParam MakeLParam(unsigned lo, unsigned hi) {
    return static_cast<LParam>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}

}  // namespace plat
