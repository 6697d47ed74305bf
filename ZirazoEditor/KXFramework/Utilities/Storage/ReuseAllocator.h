#pragma once
// A per-class pool for small objects created and released at a high rate. A class opts in with
//     static void* operator new(std::size_t size) { return s_pool.Alloc(size); }
//     static void operator delete(void* block) { s_pool.Free(block); }
// Freed storage is reused last freed first and never goes back to the heap while the pool lives.
// N is only the growth step of the pool's two tables.

#include "KXFramework/System/FastMutex.h"
#include "KXFramework/Utilities/Storage/ArrayBuffer.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace KX {

template <class T, uint32_t N>
class ReuseAllocator {
    static_assert(alignof(T) <= 8, "pooled storage is 8-byte aligned");

public:
    static constexpr uint8_t kFreedFill = 0x7D;

    explicit ReuseAllocator(bool withLock);
    ReuseAllocator(const ReuseAllocator&) = delete;
    ReuseAllocator& operator=(const ReuseAllocator&) = delete;
    virtual ~ReuseAllocator();

    // Storage for one T; a request of another size (a derived class) comes from the heap.
    void* Alloc(std::size_t size);
    // Takes back storage that Alloc handed out.
    void Free(void* pointer);

    uint32_t GetBlockCount() const { return m_blocks.GetCount(); }
    uint32_t GetFreeCount() const { return m_freeList.GetCount(); }

private:
    // The index word lies directly before the storage, so Free finds a block from its pointer.
    struct Buf {
        int32_t freeIndex;
        int32_t index;
        alignas(8) unsigned char storage[sizeof(T)];
    };
    static_assert(offsetof(Buf, storage) == 2 * sizeof(int32_t), "the index word must precede the storage");
    static constexpr std::size_t kHeaderSize = offsetof(Buf, storage);

    static void* AllocFromHeap(std::size_t size);
    Buf* TakeBlock();
    bool IsPoolBlock(void* pointer, int32_t index) const;
    void PushFree(Buf* block);

    ArrayBuffer<Buf*, N, 1600, 1, 8> m_blocks;
    ArrayBuffer<uint32_t, N, 1600, 1, 8> m_freeList;
    std::unique_ptr<FastMutex> m_lock;
};

template <class T, uint32_t N>
ReuseAllocator<T, N>::ReuseAllocator(bool withLock)
{
    // One growth step each, given back at once when the slack rule says so.
    m_blocks.SetCount(1);
    m_blocks.SetCount(0);
    m_freeList.SetCount(1);
    m_freeList.SetCount(0);
    if (withLock)
        m_lock = std::make_unique<FastMutex>();
}

template <class T, uint32_t N>
ReuseAllocator<T, N>::~ReuseAllocator()
{
    for (uint32_t index = m_blocks.GetCount(); index > 0; --index)
        std::free(*m_blocks.At(index - 1));
    m_blocks.SetCount(0);
    m_freeList.SetCount(0);
}

// Heap blocks carry the same header, marked as no pool index, so Free never reads outside them.
template <class T, uint32_t N>
void* ReuseAllocator<T, N>::AllocFromHeap(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(kHeaderSize + size));
    if (!block)
        throw std::bad_alloc();
    const int32_t noIndex = -1;
    std::memcpy(block, &noIndex, sizeof noIndex);
    std::memcpy(block + sizeof noIndex, &noIndex, sizeof noIndex);
    return block + kHeaderSize;
}

template <class T, uint32_t N>
void* ReuseAllocator<T, N>::Alloc(std::size_t size)
{
    if (size != sizeof(T))
        return AllocFromHeap(size);
    FastMutexGuard guard(m_lock.get());
    Buf* block = TakeBlock();
    block->freeIndex = -1;
    return block->storage;
}

template <class T, uint32_t N>
typename ReuseAllocator<T, N>::Buf* ReuseAllocator<T, N>::TakeBlock()
{
    const uint32_t freeCount = m_freeList.GetCount();
    if (freeCount != 0) {
        const uint32_t index = *m_freeList.At(freeCount - 1);
        m_freeList.SetCountRaw(freeCount - 1);
        return *m_blocks.At(index);
    }
    auto* block = static_cast<Buf*>(std::malloc(sizeof(Buf)));
    if (!block)
        throw std::bad_alloc();
    const uint32_t index = m_blocks.GetCount();
    if (m_blocks.Add(block) < 0) {
        std::free(block);
        throw std::bad_alloc();
    }
    block->index = static_cast<int32_t>(index);
    return block;
}

template <class T, uint32_t N>
bool ReuseAllocator<T, N>::IsPoolBlock(void* pointer, int32_t index) const
{
    return static_cast<uint32_t>(index) < m_blocks.GetCount() && (*m_blocks.At(static_cast<uint32_t>(index)))->storage == pointer;
}

// The free list only grows by its own steps here, so this costs no heap call once warmed up.
template <class T, uint32_t N>
void ReuseAllocator<T, N>::PushFree(Buf* block)
{
    const uint32_t position = m_freeList.GetCount();
    if (m_freeList.SetCountRaw(position + 1) != static_cast<HRESULT>(position + 1))
        return; // no room to remember it: the block stays out of circulation
    *m_freeList.At(position) = static_cast<uint32_t>(block->index);
    block->freeIndex = static_cast<int32_t>(position);
}

template <class T, uint32_t N>
void ReuseAllocator<T, N>::Free(void* pointer)
{
    if (!pointer)
        return;
    int32_t index = 0;
    std::memcpy(&index, static_cast<unsigned char*>(pointer) - sizeof index, sizeof index);
    {
        FastMutexGuard guard(m_lock.get());
        if (IsPoolBlock(pointer, index)) {
            Buf* block = *m_blocks.At(static_cast<uint32_t>(index));
            PushFree(block);
            std::memset(block->storage, kFreedFill, sizeof(T));
            return;
        }
    }
    std::free(static_cast<unsigned char*>(pointer) - kHeaderSize);
}

} // namespace KX
