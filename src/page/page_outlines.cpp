#include "page/page_outlines.h"

#include "page/canvas.h"

plat::TracedLines& PageOutlines() {
    static plat::TracedLines outlines;
    return outlines;
}

void TracePageOutlines() {
    const plat::DibHeader& h = bmiPage.bmiHeader;
    if (!lpDib) return;
    // Index 0 is the line colour: the fill's walls.
    PageOutlines().Trace({lpDib, h.biWidth, h.biHeight, h.biWidth, true}, 0);
}
