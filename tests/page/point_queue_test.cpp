// The point queue: first in, first out, the head and tail links, and a queue
// that runs out of node memory.

#include <gtest/gtest.h>

#include <vector>

#include "page/point_queue.h"

namespace {

TEST(PointQueue, PointsLeaveInTheOrderTheyCame) {
    POINT_QUEUE queue;
    EXPECT_TRUE(queue.IsEmpty());
    queue.Pop();
    EXPECT_EQ(queue.pHead, nullptr);
    EXPECT_EQ(queue.pTail, nullptr);

    ASSERT_EQ(queue.Push(1, 2), 1);
    EXPECT_EQ(queue.pHead, queue.pTail);
    ASSERT_EQ(queue.Push(3, -4), 1);
    ASSERT_EQ(queue.Push(5, 6), 1);
    EXPECT_EQ(queue.pTail->x, 5);
    EXPECT_EQ(queue.pTail->pNext, nullptr);
    std::vector<std::pair<int, int>> out;
    while (!queue.IsEmpty()) {
        out.emplace_back(queue.pHead->x, queue.pHead->y);
        queue.Pop();
    }
    EXPECT_EQ(out, (std::vector<std::pair<int, int>>{{1, 2}, {3, -4}, {5, 6}}));
    EXPECT_EQ(queue.pTail, nullptr) << "an emptied queue has no tail";

    // Pushing after emptying starts afresh; RemoveAll empties at once.
    ASSERT_EQ(queue.Push(7, 8), 1);
    EXPECT_EQ(queue.pHead->x, 7);
    queue.Push(9, 10);
    queue.RemoveAll();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.pTail, nullptr);
}

size_t nBlocksAsked = 0;
int CountBlocks(size_t nBlocks) {
    nBlocksAsked = nBlocks + 1;
    return 0;
}
int RefuseSecondBlock(size_t nBlocks) { return nBlocks >= 1; }

TEST(PointQueue, PoppedNodesServeLaterPushes) {
    SetPointQueueFaultHook(CountBlocks);
    POINT_QUEUE queue;
    // A million points through a queue never longer than 100 need only the
    // first block.
    for (int i = 0; i < 100; ++i) queue.Push(i, 0);
    for (int i = 0; i < 1'000'000; ++i) {
        ASSERT_EQ(queue.pHead->x, i);
        queue.Pop();
        queue.Push(i + 100, 0);
    }
    EXPECT_EQ(nBlocksAsked, 1u);
    SetPointQueueFaultHook(nullptr);
}

TEST(PointQueue, PushWithoutMemoryFailsAndLeavesTheQueueAsItWas) {
    SetPointQueueFaultHook(RefuseSecondBlock);
    POINT_QUEUE queue;
    for (size_t i = 0; i < POINT_BLOCK_NODES; ++i) ASSERT_EQ(queue.Push(static_cast<int>(i), 1), 1);
    POINT_NODE* pTail = queue.pTail;
    EXPECT_EQ(queue.Push(-1, -1), 0);
    EXPECT_EQ(queue.pTail, pTail);
    EXPECT_EQ(queue.pTail->pNext, nullptr);
    // Room comes back as points leave.
    queue.Pop();
    EXPECT_EQ(queue.Push(-1, -1), 1);
    EXPECT_EQ(queue.pTail->x, -1);
    SetPointQueueFaultHook(nullptr);
}

}  // namespace
