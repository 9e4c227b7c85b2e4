/*
 * Hands out zero-filled memory and, when an attempt fails, lets the installed handler decide
 * whether to try again. OutOfMemoryRetry is such a handler: it asks the user, and each Retry sends
 * GmemAlloc round its loop once more. AllocPageBlocks takes three blocks this way, all or none.
 */
#include "shell/gmem.h"

#include <cstdlib>

#include "page/canvas.h"
#include "platform/window.h"
#include "shell/app_globals.h"
#include "shell/assert_box.h"

GMEM_RETRY_HANDLER pfnGmemRetry = nullptr;
int nGmemRetryDepth = 0;

namespace {
GMEM_FAULT_HOOK pfnFault = nullptr;
}

void SetGmemFaultHook(GMEM_FAULT_HOOK pfnHook) { pfnFault = pfnHook; }

void* GmemAlloc(size_t nBytes) {
    for (;;) {
        // A hook that returns non-zero makes this attempt fail without asking the heap. A request
        // for 0 bytes takes 1, so null means failure and nothing else.
        void* lpBlock = (pfnFault && pfnFault(nBytes)) ? nullptr : std::calloc(1, nBytes ? nBytes : 1);
        if (lpBlock) return lpBlock;
        int bRetry = 0;
        // A handler that itself runs out of memory gets no second prompt.
        if (pfnGmemRetry && nGmemRetryDepth == 0) {
            nGmemRetryDepth = 1;
            bRetry = pfnGmemRetry(nBytes);
            nGmemRetryDepth = 0;
        }
        if (!bRetry) return nullptr;
    }
}

void GmemFree(void* lpBlock) { std::free(lpBlock); }

GMEM_RETRY_HANDLER SetGmemRetryHandler(GMEM_RETRY_HANDLER pfnHandler) {
    GMEM_RETRY_HANDLER pfnOld = pfnGmemRetry;
    pfnGmemRetry = pfnHandler;
    return pfnOld;
}

int OutOfMemoryRetry(size_t) {
    return plat::MessageBox(hWndMain, "There is not enough memory to play this game.", "Error", plat::MB_RETRYCANCEL) ==
           plat::IDRETRY;
}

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
    // Reached when a block could not be had. Freeing null does nothing, and LoadFirstPage later
    // reads a null lpDib as the canvas being gone.
    GmemFree(lpDib);
    GmemFree(lpDibClear);
    GmemFree(lpDibPrint);
    lpDib = lpDibClear = lpDibPrint = nullptr;
    return 0;
}
