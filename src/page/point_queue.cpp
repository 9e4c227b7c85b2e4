/*
 * Supplies the queue's nodes block by block; emptying the queue only returns nodes to the free
 * list, and blocks go with the queue.
 */
#include "page/point_queue.h"

#include <new>

namespace {

POINT_QUEUE_FAULT_HOOK pfnFaultHook = nullptr;

}  // namespace

void SetPointQueueFaultHook(POINT_QUEUE_FAULT_HOOK pfnHook) { pfnFaultHook = pfnHook; }

POINT_QUEUE::~POINT_QUEUE() { RemoveAll(); }

void POINT_QUEUE::RemoveAll() {
    while (pHead) Pop();
}

int POINT_QUEUE::AddBlock() {
    if (pfnFaultHook && pfnFaultHook(aBlocks.size())) return 0;
    std::unique_ptr<POINT_NODE[]> block(new (std::nothrow) POINT_NODE[POINT_BLOCK_NODES]);
    if (!block) return 0;
    try {
        // If this throws, block still owns the nodes and frees them on return.
        aBlocks.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    POINT_NODE* aNodes = aBlocks.back().get();
    for (size_t i = 0; i < POINT_BLOCK_NODES; ++i) {
        aNodes[i].pNext = pFree;
        pFree = &aNodes[i];
    }
    return 1;
}
