#pragma once
// A first-in-first-out queue of page positions, used by the flood fill and the
// clear wipe to visit pixels in rings of growing distance from where they start.
//
// Each queued point is one node, taken on Push and given back on Pop. Nodes are
// carved from blocks the queue keeps, and popped nodes are kept for the next
// Push, so a fill of a whole page costs one small allocation per block rather
// than one per pixel, and the queue never holds more memory than its longest
// moment needed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct POINT_NODE {
    POINT_NODE* pNext;
    int32_t x;
    int32_t y;
};

class POINT_QUEUE {
public:
    POINT_QUEUE() = default;
    ~POINT_QUEUE();
    POINT_QUEUE(const POINT_QUEUE&) = delete;
    POINT_QUEUE& operator=(const POINT_QUEUE&) = delete;

    // Appends (x, y) at the tail. 0 when no node could be had; the queue is
    // then as it was.
    int Push(int x, int y) {
        if (!pFree && !AddBlock()) return 0;
        POINT_NODE* pNode = pFree;
        pFree = pNode->pNext;
        pNode->pNext = nullptr;
        pNode->x = x;
        pNode->y = y;
        if (!pHead && !pTail) {
            pHead = pTail = pNode;
        } else {
            pTail->pNext = pNode;
            pTail = pNode;
        }
        return 1;
    }
    // Removes the head; nothing on an empty queue.
    void Pop() {
        POINT_NODE* pNode = pHead;
        if (!pNode) return;
        pHead = pNode->pNext;
        if (!pHead) pTail = nullptr;
        pNode->pNext = pFree;
        pFree = pNode;
    }
    void RemoveAll();
    bool IsEmpty() const { return pHead == nullptr; }

    POINT_NODE* pHead = nullptr;
    POINT_NODE* pTail = nullptr;

private:
    int AddBlock();

    POINT_NODE* pFree = nullptr;
    std::vector<std::unique_ptr<POINT_NODE[]>> aBlocks;
};

// Nodes are made in blocks of this many.
inline constexpr size_t POINT_BLOCK_NODES = 256;

// Lets tests refuse node memory: the hook sees each request for a new block
// (the number of blocks the queue already has) and returns non-zero to make it
// fail.
using POINT_QUEUE_FAULT_HOOK = int (*)(size_t nBlocks);
void SetPointQueueFaultHook(POINT_QUEUE_FAULT_HOOK pfnHook);
