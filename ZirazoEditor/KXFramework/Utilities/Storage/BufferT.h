/*
 * Manages one heap block with a used size and a capacity, both in bytes. Allocate sets a size
 * without promising to keep the contents, while SetSize keeps them up to the smaller size; both
 * return the size now in force, which callers compare with their request. The constructors and
 * assignment size the block through SetSize, and Empty returns it to the allocator that F
 * supplies. Neither sizing call clears added bytes, so callers that need zeros fill them.
 */
#pragma once
// Growable raw storage. A block is always the size asked for rounded up to E bytes: buffers never
// grow geometrically. A block shrinks only when more than S = max(G, E - 1) bytes would be spare.

#include "KXFramework/Utilities/Storage/Allocator.h"
#include "KXFramework/Utilities/Storage/ByteFill.h"
#include "KXFramework/Utilities/Storage/IBuffer.h"

#include <cstring>

namespace KX {

template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F = &GetSystemAllocator>
class BufferT : public virtual IBuffer {
    static_assert(E > 0, "the rounding unit must be at least one byte");

public:
    static constexpr uint32_t kRounding = E;
    // Rounding alone can leave E - 1 spare bytes, so a lower threshold would reallocate to the
    // same capacity again and again. With E = 16 and G = 0 the threshold is 15; with G = 64 it is
    // 64.
    static constexpr uint32_t kKeepThreshold = G > E - 1 ? G : E - 1;

    explicit BufferT(uint32_t size = 0, uint32_t reserve = 0, bool zeroFill = false);
    BufferT(const BufferT& other);
    BufferT& operator=(const BufferT& other);
    virtual ~BufferT();

    uint32_t GetSize() const override { return m_size; }
    uint32_t Allocate(uint32_t size) override;
    uint32_t SetSize(uint32_t size) override;
    HRESULT FillBytes(uint8_t value, uint32_t offset, int32_t count) override;
    HRESULT FillWords(uint16_t value, uint32_t offset, int32_t count) override;
    uint32_t GetCapacity() const override { return m_capacity; }
    char* GetData() const override { return static_cast<char*>(m_block); }
    TPtr GetTypedData() const { return m_data; }

    // A power of two can be rounded with a mask, other units need the division: 13 becomes 16 for
    // E = 8 and 24 for E = 12.
    static constexpr uint32_t RoundUp(uint32_t size)
    {
        if constexpr ((E & (E - 1)) == 0)
            return (size + (E - 1)) & ~(E - 1);
        else
            return (size + (E - 1)) / E * E;
    }

private:
    void Empty();
    void CopyFrom(const BufferT& other);

    // The same address as m_block, kept in the caller's pointer type; the two have to be changed
    // together.
    TPtr m_data = nullptr;
    uint32_t m_size = 0;
    void* m_block = nullptr;
    uint32_t m_capacity = 0;
};

template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F>
BufferT<E, G, A, TPtr, F>::BufferT(uint32_t size, uint32_t reserve, bool zeroFill)
{
    if (size < reserve) {
        m_block = F()->Alloc(reserve);
        if (m_block)
            m_capacity = reserve;
        m_data = static_cast<TPtr>(m_block);
    }
    SetSize(size);
    // m_size is still 0 when the heap refused the block, so this test also keeps memset away from
    // a null pointer.
    if (zeroFill && m_size != 0)
        std::memset(m_block, 0, m_size);
}

template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F>
BufferT<E, G, A, TPtr, F>::BufferT(const BufferT& other) : IBuffer()
{
    CopyFrom(other);
}

template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F>
BufferT<E, G, A, TPtr, F>& BufferT<E, G, A, TPtr, F>::operator=(const BufferT& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F>
void BufferT<E, G, A, TPtr, F>::CopyFrom(const BufferT& other)
{
    // The copy runs only if the whole size was obtained, so it cannot write past a block that
    // failed to grow. An empty source has no bytes to copy and may have no block.
    if (SetSize(other.m_size) == other.m_size && m_size != 0)
        std::memcpy(m_block, other.m_block, m_size);
}

template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F>
BufferT<E, G, A, TPtr, F>::~BufferT()
{
    Empty();
}

template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F>
void BufferT<E, G, A, TPtr, F>::Empty()
{
    // F is called afresh for each heap operation, so it must keep returning an allocator that can
    // free the blocks handed out earlier.
    if (m_block)
        F()->Free(m_block);
    m_data = nullptr;
    m_size = 0;
    m_block = nullptr;
    m_capacity = 0;
}

// A heap that cannot supply the block leaves the buffer empty and returns 0, so callers that
// compare the result with the size they asked for see the failure.
template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F>
uint32_t BufferT<E, G, A, TPtr, F>::Allocate(uint32_t size)
{
    if (size == 0) {
        Empty();
        return 0;
    }
    const uint32_t capacity = RoundUp(size);
    // Sizes that round to the same capacity reuse the block: with E = 16, going from 20 to 30
    // stays at 32 bytes. Otherwise the old block is freed before the new one is requested, so the
    // two never exist together and the old bytes are lost.
    if (m_capacity != capacity) {
        Empty();
        m_block = F()->Alloc(capacity);
        if (!m_block)
            return 0;
        m_capacity = capacity;
        m_data = static_cast<TPtr>(m_block);
    }
    m_size = size;
    return size;
}

// A failed reallocation keeps the old block and size, which the result then reports.
template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F>
uint32_t BufferT<E, G, A, TPtr, F>::SetSize(uint32_t size)
{
    if (m_capacity == 0)
        return Allocate(size);
    // The first test guards the second, whose unsigned subtraction would wrap if size were larger
    // than the capacity. With a threshold of 15 and a capacity of 32, size 17 leaves 15 spare and
    // keeps the block, while size 16 leaves 16 and reallocates.
    if (m_capacity < size || m_capacity - size > kKeepThreshold) {
        const uint32_t capacity = RoundUp(size);
        // Size 0 frees the block here, so Realloc is not called with a size of zero, for which the
        // C heap's result varies between libraries.
        if (capacity == 0) {
            Empty();
            return 0;
        }
        void* block = F()->Realloc(m_block, capacity);
        if (!block)
            return m_size;
        m_capacity = capacity;
        m_block = block;
        m_data = static_cast<TPtr>(block);
    }
    m_size = size;
    return size;
}

template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F>
HRESULT BufferT<E, G, A, TPtr, F>::FillBytes(uint8_t value, uint32_t offset, int32_t count)
{
    return ByteFill::Bytes(static_cast<char*>(m_block), m_size, value, offset, count);
}

template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F>
HRESULT BufferT<E, G, A, TPtr, F>::FillWords(uint16_t value, uint32_t offset, int32_t count)
{
    return ByteFill::Words(static_cast<char*>(m_block), m_size, value, offset, count);
}

} // namespace KX
