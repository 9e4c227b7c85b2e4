#pragma once
// Guarded memory: large zero-filled blocks, with a prompt to try again when
// memory runs out.

#include <cstddef>
#include <cstdint>

#include "platform/system/owner.h"

using GMEM_RETRY_HANDLER = int (*)(size_t nBytes);

extern GMEM_RETRY_HANDLER pfnGmemRetry;
extern int nGmemRetryDepth;

void* GmemAlloc(size_t nBytes);
void GmemFree(void* lpBlock);
struct GMEM_DELETER {
    void operator()(uint8_t* lpBlock) const { GmemFree(lpBlock); }
};
// A block of guarded memory, freed by its owner.
using GMEM_BLOCK = plat::Owner<uint8_t, GMEM_DELETER>;
GMEM_RETRY_HANDLER SetGmemRetryHandler(GMEM_RETRY_HANDLER pfnHandler);
int OutOfMemoryRetry(size_t nBytes);

// Lets tests refuse allocations: the hook sees each request and returns
// non-zero to make it fail.
using GMEM_FAULT_HOOK = int (*)(size_t nBytes);
void SetGmemFaultHook(GMEM_FAULT_HOOK pfnHook);
