// The process-wide node pool of the rectangle lists: one block of 512 slots whose free slots
// circulate first in, first out; the heap serves beyond it.

#include "KXFramework/ControlBase/Regions/RectList.h"
#include "KXFramework/System/Mutex.h"

#include <algorithm>
#include <memory>

namespace KX {

namespace {

struct NodePool {
    Mutex mutex;
    std::unique_ptr<RectList::Node[]> block;
    uint16_t ring[RectList::kPoolSlots] = {};
    uint32_t head = 0;
    uint32_t freeCount = 0;
    uint32_t liveNodes = 0;
    uint32_t highWaterMark = 0;

    void CreateBlock()
    {
        block = std::make_unique<RectList::Node[]>(RectList::kPoolSlots);
        for (uint32_t slot = 0; slot < RectList::kPoolSlots; ++slot)
            ring[slot] = static_cast<uint16_t>(slot);
        head = 0;
        freeCount = RectList::kPoolSlots;
        liveNodes = 0;
    }
    bool Holds(const RectList::Node* node) const
    {
        const RectList::Node* first = block.get();
        return first && node >= first && node < first + RectList::kPoolSlots;
    }
    RectList::Node* TakeSlot()
    {
        const uint16_t slot = ring[head];
        head = (head + 1) % RectList::kPoolSlots;
        --freeCount;
        return &block[slot];
    }
    void ReturnSlot(const RectList::Node* node)
    {
        ring[(head + freeCount) % RectList::kPoolSlots] = static_cast<uint16_t>(node - block.get());
        ++freeCount;
    }
};

// Created on first use and never destroyed: lists inside other static objects may still give
// their nodes back while the program exits, after any static pool would have gone.
NodePool& Pool()
{
    static NodePool* const pool = new NodePool();
    return *pool;
}

} // namespace

RectList::Node* RectList::AllocNode()
{
    NodePool& pool = Pool();
    MutexGuard guard(&pool.mutex);
    if (pool.highWaterMark == 0)
        pool.CreateBlock();
    ++pool.liveNodes;
    pool.highWaterMark = std::max(pool.highWaterMark, pool.liveNodes);
    Node* node = pool.freeCount != 0 ? pool.TakeSlot() : new Node();
    *node = Node();
    return node;
}

void RectList::FreeNode(Node* node)
{
    NodePool& pool = Pool();
    MutexGuard guard(&pool.mutex);
    if (!pool.Holds(node))
        delete node;
    else if (pool.freeCount < kPoolSlots)
        pool.ReturnSlot(node);
    --pool.liveNodes;
}

RectList::PoolStatistics RectList::GetPoolStatistics()
{
    NodePool& pool = Pool();
    MutexGuard guard(&pool.mutex);
    return {pool.liveNodes, pool.highWaterMark, pool.freeCount};
}

bool RectList::IsPoolNode(const Node* node)
{
    NodePool& pool = Pool();
    MutexGuard guard(&pool.mutex);
    return pool.Holds(node);
}

} // namespace KX
