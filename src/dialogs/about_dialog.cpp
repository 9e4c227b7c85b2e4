// The About box: the program's icon and a few centred lines over a wooden panel.

#include "dialogs/dialog_procs.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/dialog_tables.h"
#include "dialogs/font_set.h"
#include "platform/window/dialog_manager.h"
#include "screen/bitmap_helpers.h"

using namespace plat;

namespace {

// Names a font by set and slot rather than by handle, so the constant table needs no font to exist
// yet; the handle is fetched when the dialog opens.
struct TEXT_FONT {
    int id;
    const FONT_SET* lpSet;
    int iSlot;
};

// The texts' fonts, in the order they are given.
const TEXT_FONT aAboutFonts[] = {
    {IDC_ABOUT_TITLE, &ArialBoldFonts, FONT_10PT}, {IDC_ABOUT_WEB, &ArialBoldFonts, FONT_12PT},
    {IDC_ABOUT_VERSION, &ArialFonts, FONT_8PT},    {IDC_ABOUT_NOTICE, &ArialFonts, FONT_8PT},
    {IDC_ABOUT_ART, &ArialFonts, FONT_10PT},       {IDC_ABOUT_MUSIC, &ArialFonts, FONT_10PT},
    {IDC_ABOUT_ADDRESS, &ArialFonts, FONT_8PT},
};

}  // namespace

LResult AboutDlgProc(Window* hDlg, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // Index -1 only centres the box: PlaceDialog then skips its own font loop, which would
            // give every control the same bold font, and the loop below sets each text's font
            // instead.
            PlaceDialog(hDlg, -1, 0);
            for (const TEXT_FONT& f : aAboutFonts)
                SendDlgItemMessage(hDlg, f.id, WM_SETFONT, reinterpret_cast<WParam>(f.lpSet->Handle(f.iSlot)), 0);
            return 1;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LResult>(SetDialogColors(reinterpret_cast<Dc*>(wParam)));
        case WM_ERASEBKGND: {
            auto* hdc = reinterpret_cast<Dc*>(wParam);
            // The background goes first because the text frame is drawn over it. The frame's
            // result answers the message.
            BlitNamedBitmap(hdc, "IntroBackGrd", 0, 0);
            return BlitNamedBitmap(hdc, "AboutTextFrame", 18, 20);
        }
        case WM_DRAWITEM:
            return DrawButtonImage(reinterpret_cast<const DrawItem*>(lParam), "OKButtonDown", "OKButtonUp");
        case WM_COMMAND:
            switch (wParam) {
                case IDOK:
                case IDCANCEL:
                    // Either id closes the box and is passed on as the dialog's result, so a
                    // cancel ends it just as OK does.
                    EndDialog(hDlg, static_cast<int>(wParam));
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}
