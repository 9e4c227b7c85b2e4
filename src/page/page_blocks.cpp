/*
 * Allocates the three blocks in turn, keeping all or none.
 */
#include "core/assert_box.h"
#include "core/gmem.h"
#include "page/canvas.h"

int AllocPageBlocks() {
    lpDib = static_cast<uint8_t*>(GmemAlloc(PAGE_BYTES));
    if (!lpDib) {
        AssertBox("lpDib", "Gmem", 20);
    } else {
        lpDibClear = static_cast<uint8_t*>(GmemAlloc(PAGE_BYTES));
        if (!lpDibClear) {
            AssertBox("lpDibClear", "Gmem", 26);
        } else {
            lpDibPrint = static_cast<uint8_t*>(GmemAlloc(PRINT_BLOCK_BYTES));
            if (lpDibPrint) return 1;
        }
    }
    // After a failure at least one pointer is still null here.
    GmemFree(lpDib);
    GmemFree(lpDibClear);
    GmemFree(lpDibPrint);
    // Other code tests lpDib for null to learn whether a canvas exists.
    lpDib = lpDibClear = lpDibPrint = nullptr;
    return 0;
}
