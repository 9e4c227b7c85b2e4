// The print job: the print dialog, the document and its one page around one
// of the renderings, with the program's input held off until it is over.

#include "print/print_job.h"

#include <cstdint>

#include "core/app_globals.h"
#include "core/assert_box.h"
#include "core/input.h"
#include "core/screen_state.h"
#include "platform/print/printing.h"
#include "print/print_render.h"

using namespace plat;

int PrintAbortProc(Dc*, int) {
    Msg msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The end of the program is left for the main loop to see.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 1;
}

Dc* GetPrinterDC(Window* hWndOwner) {
    // Filled anew each time: the dialog opens on the default printer with its
    // default settings, and nothing of an earlier choice is kept.
    PrintDlgInfo pd;
    pd.lStructSize = 66;
    pd.hwndOwner = hWndOwner;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    pd.nCopies = 1;
    return PrintDlg(&pd) ? pd.hDC : nullptr;
}

int PrintPage(Instance*, Window* hWnd) {
    bBusy = 1;
    Dc* hDC = GetPrinterDC(hWnd);
    if (!hDC) {
        bBusy = 0;
        return 1;
    }
    int16_t xPage = static_cast<int16_t>(GetDeviceCaps(hDC, HORZRES));
    int16_t yPage = static_cast<int16_t>(GetDeviceCaps(hDC, VERTRES));
    if (!(xPage || yPage)) AssertBox("xPage || yPage", "Print", 49);

    hcurCurrent = hcurWait;
    SetCursor(hcurCurrent);
    EnableWindow(hWnd, false);
    SetAbortProc(hDC, PrintAbortProc);

    DocInfo di;
    di.cbSize = 20;
    di.lpszDocName = "Tintorel: Printing";
    int bFailed = 1;
    if (StartDoc(hDC, &di) > 0 && StartPage(hDC) > 0) {
        if (nPrintMode != PRINT_DEFAULT)
            RenderAlternate(hDC, xPage, yPage);
        else
            RenderDefault(hDC, xPage, yPage);
        bFailed = 0;
    }
    // A page that could not be finished, or a document that could not be
    // sent, is a job that did not get through.
    if (EndPage(hDC) > 0) {
        if (EndDoc(hDC) <= 0) bFailed = 1;
    } else {
        bFailed = 1;
    }

    EnableWindow(hWnd, true);
    FlushInput();
    RefreshCursor();
    DeletePrinterDC(hDC);
    bBusy = 0;
    return bFailed;
}
