#include "page/page_outlines.h"

#include "page/canvas.h"

plat::TracedLines& PageOutlines() {
    static plat::TracedLines outlines;
    return outlines;
}

void TracePageOutlines() {
    if (!lpDib) return;
    // Index 0 is the line colour: the fill's walls.
    PageOutlines().Trace({lpDib, PAGE_WIDTH, PAGE_HEIGHT, PAGE_WIDTH, true}, 0);
}
