/*
 * Checks a pool that serves requests of its element type's size from reusable blocks and passes
 * other sizes on to the heap. Freed blocks are given back latest first, and with the constructor
 * flag set they are filled with 0x7D. The last test puts one static pool behind operator new and
 * delete and uses it from four threads at once.
 */
#include "KXFramework/Utilities/Storage/ReuseAllocator.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Record {
    int64_t m_values[3];
};

} // namespace

TEST(ReuseAllocator, HandsBackLastFreedFirst)
{
    KX::ReuseAllocator<Record, 4> pool(false);
    void* a = pool.Alloc(sizeof(Record));
    void* b = pool.Alloc(sizeof(Record));
    void* c = pool.Alloc(sizeof(Record));
    // b is freed before a, so a must come back first. Both requests reuse storage, so the block
    // count stays at 3.
    pool.Free(b);
    pool.Free(a);
    EXPECT_EQ(pool.Alloc(sizeof(Record)), a);
    EXPECT_EQ(pool.Alloc(sizeof(Record)), b);
    EXPECT_EQ(pool.GetBlockCount(), 3u);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    pool.Free(c);
}

TEST(ReuseAllocator, FreedStorageIsFilledWith7D)
{
    KX::ReuseAllocator<Record, 4> pool(true);
    auto* storage = static_cast<unsigned char*>(pool.Alloc(sizeof(Record)));
    std::memset(storage, 0, sizeof(Record));
    pool.Free(storage);
    for (size_t index = 0; index < sizeof(Record); ++index)
        EXPECT_EQ(storage[index], 0x7D) << index; // the pool keeps the block, so it stays readable
}

TEST(ReuseAllocator, OtherSizesGoToTheHeap)
{
    KX::ReuseAllocator<Record, 4> pool(false);
    // Free gets only the pointer, so the pool itself has to tell this heap block from its own.
    void* larger = pool.Alloc(sizeof(Record) + 8);
    EXPECT_EQ(pool.GetBlockCount(), 0u);
    pool.Free(larger);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
}

namespace {
class Pooled {
public:
    static void* operator new(std::size_t size) { return s_pool.Alloc(size); }
    static void operator delete(void* block) { s_pool.Free(block); }
    virtual ~Pooled() = default;
    int m_value = 0;
    static KX::ReuseAllocator<Pooled, 16> s_pool;
};
KX::ReuseAllocator<Pooled, 16> Pooled::s_pool(true);

// Inherits the pooled operators but is larger than Pooled, so its requests reach the pool with a
// size it does not serve.
class LargerPooled : public Pooled {
public:
    int64_t m_more[4] = {};
};
} // namespace

TEST(ReuseAllocator, ServesClassLevelAllocationFromManyThreads)
{
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([] {
            for (int round = 0; round < 2000; ++round) {
                auto pooled = std::make_unique<Pooled>();
                auto larger = std::make_unique<LargerPooled>();
                pooled->m_value = round;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Each thread holds one Pooled at a time, so four blocks are enough at the peak; the
    // LargerPooled objects are not counted.
    EXPECT_LE(Pooled::s_pool.GetBlockCount(), 4u);
    EXPECT_EQ(Pooled::s_pool.GetFreeCount(), Pooled::s_pool.GetBlockCount());
}
