/*
 * Hands out zeroed blocks through a loop that asks pfnGmemRetry after each failed try and ends
 * with a block or null. The handler is a shared pointer, null until set, and without one a failure
 * returns at once.
 */
#include "core/gmem.h"

#include <cstdlib>

#include "core/app_globals.h"
#include "core/assert_box.h"
#include "platform/system/message_catalog.h"
#include "platform/window/window.h"

GMEM_RETRY_HANDLER pfnGmemRetry = nullptr;
int nGmemRetryDepth = 0;

namespace {
GMEM_FAULT_HOOK pfnFault = nullptr;
}

void SetGmemFaultHook(GMEM_FAULT_HOOK pfnHook) { pfnFault = pfnHook; }

void* GmemAlloc(size_t nBytes) {
    for (;;) {
        // A request for 0 bytes becomes 1, because calloc may answer 0 with null, which would pass
        // for a lack of memory.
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

// Returns the handler it replaces, so that a caller can put it back later.
GMEM_RETRY_HANDLER SetGmemRetryHandler(GMEM_RETRY_HANDLER pfnHandler) {
    GMEM_RETRY_HANDLER pfnOld = pfnGmemRetry;
    pfnGmemRetry = pfnHandler;
    return pfnOld;
}

int OutOfMemoryRetry(size_t) {
    return plat::MessageBox(hWndMain, plat::Translate("There is not enough memory to play this game."),
                            plat::TranslateIn("window title", "Error"), plat::MB_RETRYCANCEL) == plat::IDRETRY;
}
