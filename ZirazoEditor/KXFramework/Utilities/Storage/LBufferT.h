/*
 * Joins BufferT's storage with the counted LIBuffer interface, so that blocks can be shared
 * through counted pointers. SubBuffer and CreateCopy return new, independent blocks.
 */
#pragma once
// The counted form of BufferT.

#include "KXFramework/Utilities/Storage/BufferT.h"
#include "KXFramework/Utilities/Storage/LIBuffer.h"

#include <algorithm>

namespace KX {

template <uint32_t E, uint32_t G, uint32_t A, class TPtr, AllocatorFunction F = &GetSystemAllocator>
class LBufferT : public BufferT<E, G, A, TPtr, F>, public LIBuffer {
public:
    explicit LBufferT(uint32_t size = 0, uint32_t reserve = 0, bool zeroFill = false)
        : BufferT<E, G, A, TPtr, F>(size, reserve, zeroFill)
    {
    }

    ConstRCPtr<LIBuffer> SubBuffer(uint32_t count, uint32_t offset) const override
    {
        ConstRCPtr<LIBuffer> result(new LBufferT(count, 0, true));
        const uint32_t size = this->GetSize();
        // The result has count bytes even where the source ends sooner: from 10 bytes, offset 8
        // and count 4 copy 2 bytes and leave 2 zeros. The size test skips the copy when allocation
        // fell short.
        if (offset < size && result->GetSize() == count)
            std::memcpy(result->GetData(), this->GetData() + offset, std::min(count, size - offset));
        return result;
    }

    // The copy's capacity is the size rounded up, whatever this buffer holds in reserve.
    ConstRCPtr<LRefCountedObject> CreateCopy() const override
    {
        const uint32_t size = this->GetSize();
        LBufferT* copy = new LBufferT(size, 0, true);
        ConstRCPtr<LRefCountedObject> result(copy);
        if (size != 0 && copy->GetSize() == size)
            std::memcpy(copy->GetData(), this->GetData(), size);
        return result;
    }

protected:
    // Being protected, it keeps outside code from deleting a buffer that others still reference.
    ~LBufferT() override = default;
};

using LStringBuffer = LBufferT<1, 128, 8, char*>;
using LByteBuffer = LBufferT<1, 0, 8, char*>;
using LFileContentsBuffer = LBufferT<512, 512, 8, char*>;

} // namespace KX
