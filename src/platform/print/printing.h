#pragma once
// Printing in the shape of the Windows calls: the print dialog that returns a
// printer's device context, and the document and page calls on it.
//
// A printer context is an ordinary device context on a white page raster of
// the destination's printable area (HORZRES x VERTRES pixels), so every drawing
// call of drawing.h works on it. The job calls return more than 0 on success
// and SP_ERROR when the destination refuses or the steps come out of order.
// DeletePrinterDC ends the context and gives up a document left open on it.

#include <cstdint>

#include "platform/drawing/drawing.h"
#include "platform/window/window.h"

namespace plat {

inline constexpr int SP_ERROR = -1;

enum PrintDlgFlags : uint32_t {
    PD_NOSELECTION = 0x00000004,
    PD_NOPAGENUMS = 0x00000008,
    PD_RETURNDC = 0x00000100,
    PD_HIDEPRINTTOFILE = 0x00100000,
};

// What the print dialog is asked and what it answers. Only hDC is filled in:
// there is no choice of copies or pages to return.
struct PrintDlgInfo {
    uint32_t lStructSize = 66;
    Window* hwndOwner = nullptr;
    Dc* hDC = nullptr;
    uint32_t Flags = 0;
    uint16_t nFromPage = 0;
    uint16_t nToPage = 0;
    uint16_t nMinPage = 0;
    uint16_t nMaxPage = 0;
    uint16_t nCopies = 1;
};

// The platform's modal print dialog: the destinations, the default one chosen,
// Print and Cancel. True when Print was chosen (and, with PD_RETURNDC, the
// context was made). With no destination it says so and counts as cancelled.
bool PrintDlg(PrintDlgInfo* info);

struct DocInfo {
    int cbSize = 20;
    const char* lpszDocName = nullptr;
    const char* lpszOutput = nullptr;
    const char* lpszDatatype = nullptr;
    uint32_t fwType = 0;
};

// Called while the job is being sent; returning false gives the job up.
using AbortProc = int (*)(Dc* dc, int error);

int SetAbortProc(Dc* dc, AbortProc proc);
int StartDoc(Dc* dc, const DocInfo* info);
int StartPage(Dc* dc);
int EndPage(Dc* dc);
int EndDoc(Dc* dc);
bool DeletePrinterDC(Dc* dc);

}  // namespace plat
