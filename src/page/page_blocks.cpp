/*
 * Obtains the pixel blocks one after another, each only once the one before succeeded, and
 * releases them together.
 */
#include "core/assert_box.h"
#include "core/gmem.h"
#include "page/canvas.h"

int AllocPageBlocks() {
    lpDib.Reset(static_cast<uint8_t*>(GmemAlloc(PAGE_BYTES)));
    if (!lpDib) {
        AssertBox("lpDib", "Gmem", 20);
    } else {
        lpDibClear.Reset(static_cast<uint8_t*>(GmemAlloc(PAGE_BYTES)));
        if (!lpDibClear) {
            AssertBox("lpDibClear", "Gmem", 26);
        } else {
            lpDibPrint.Reset(static_cast<uint8_t*>(GmemAlloc(PRINT_BLOCK_BYTES)));
            if (lpDibPrint) return 1;
        }
    }
    FreePageBlocks();
    return 0;
}

// Also ends a fill or wipe in progress: after handling a message, each compares lpDib with the
// pointer it started with.
void FreePageBlocks() {
    lpDib.Reset();
    lpDibClear.Reset();
    lpDibPrint.Reset();
}
