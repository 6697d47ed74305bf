#pragma once
// Values of a plain type in a BufferT that grows in exact steps of N elements and keeps up to G
// spare elements. The buffer face (sizes in bytes, fills) stays reachable for callers that
// treat the array as raw storage.

#include "KXFramework/Utilities/Storage/BufferT.h"
#include "KXFramework/Utilities/Storage/IArray.h"

#include <cstring>
#include <type_traits>

namespace KX {

template <class T, uint32_t N = 1, uint32_t G = 0, uint32_t U = 1, uint32_t A = 8,
          AllocatorFunction F = &GetSystemAllocator>
class ArrayBuffer : public IArray<T> {
    static_assert(std::is_trivially_copyable_v<T>, "ArrayBuffer moves its elements as bytes");

public:
    static constexpr uint32_t kElementSize = sizeof(T);
    using Buffer = BufferT<N * kElementSize, G * kElementSize, A, T*, F>;

    ArrayBuffer() = default;
    ArrayBuffer(const ArrayBuffer&) = default;
    ArrayBuffer& operator=(const ArrayBuffer&) = default;
    virtual ~ArrayBuffer() = default;

    uint32_t GetCount() const override { return m_buffer.GetSize() / kElementSize; }
    HRESULT SetCount(uint32_t count) override;
    HRESULT InsertEmpty(uint32_t index, uint32_t count) override;
    HRESULT Remove(uint32_t index, uint32_t count) override;
    const T* GetData() const override { return m_buffer.GetTypedData(); }
    T* GetData() override { return m_buffer.GetTypedData(); }
    // Sets the count without touching the elements that it adds.
    virtual HRESULT SetCountRaw(uint32_t count);

    // The buffer face.
    uint32_t GetSize() const { return m_buffer.GetSize(); }
    uint32_t GetCapacity() const { return m_buffer.GetCapacity(); }
    virtual HRESULT FillBytes(uint8_t value, uint32_t offset, int32_t count) { return m_buffer.FillBytes(value, offset, count); }
    virtual HRESULT FillWords(uint16_t value, uint32_t offset, int32_t count) { return m_buffer.FillWords(value, offset, count); }

protected:
    Buffer& GetBuffer() { return m_buffer; }
    static bool FitsInBuffer(uint32_t count) { return count <= 0xFFFFFFFFu / kElementSize; }

private:
    Buffer m_buffer;
};

template <class T, uint32_t N, uint32_t G, uint32_t U, uint32_t A, AllocatorFunction F>
HRESULT ArrayBuffer<T, N, G, U, A, F>::SetCountRaw(uint32_t count)
{
    if (!FitsInBuffer(count))
        return E_INVALIDARG;
    return static_cast<HRESULT>(m_buffer.SetSize(count * kElementSize) / kElementSize);
}

// Added elements read zero. Every byte is cleared: a fill in 16-bit units would leave the last
// byte of an odd-sized tail unset.
template <class T, uint32_t N, uint32_t G, uint32_t U, uint32_t A, AllocatorFunction F>
HRESULT ArrayBuffer<T, N, G, U, A, F>::SetCount(uint32_t count)
{
    const uint32_t previous = this->GetCount();
    const HRESULT result = SetCountRaw(count);
    if (result >= 0 && previous < static_cast<uint32_t>(result))
        FillBytes(0, previous * kElementSize, -1);
    return result;
}

template <class T, uint32_t N, uint32_t G, uint32_t U, uint32_t A, AllocatorFunction F>
HRESULT ArrayBuffer<T, N, G, U, A, F>::InsertEmpty(uint32_t index, uint32_t count)
{
    const uint32_t previous = this->GetCount();
    if (count == 0)
        return static_cast<HRESULT>(previous);
    if (index > previous || !FitsInBuffer(previous + count) || previous + count < previous)
        return E_INVALIDARG;
    if (index == previous)
        return SetCount(previous + count);
    const HRESULT result = SetCountRaw(previous + count);
    if (result < 0)
        return result;
    if (static_cast<uint32_t>(result) != previous + count)
        return E_FAIL; // the heap could not supply the room
    T* data = this->GetData();
    std::memmove(data + index + count, data + index, (previous - index) * kElementSize);
    std::memset(static_cast<void*>(data + index), 0, count * kElementSize);
    return result;
}

template <class T, uint32_t N, uint32_t G, uint32_t U, uint32_t A, AllocatorFunction F>
HRESULT ArrayBuffer<T, N, G, U, A, F>::Remove(uint32_t index, uint32_t count)
{
    const uint32_t previous = this->GetCount();
    if (count == 0)
        return static_cast<HRESULT>(previous);
    if (static_cast<uint64_t>(previous) < static_cast<uint64_t>(index) + count)
        return E_INVALIDARG;
    T* data = this->GetData();
    std::memmove(data + index, data + index + count, (previous - index - count) * kElementSize);
    return SetCountRaw(previous - count);
}

} // namespace KX
