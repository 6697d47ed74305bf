/*
 * Switches an array between storage in the object and a heap buffer as its count crosses K.
 * SetCountRaw makes every such move; the inherited SetCount, InsertEmpty and Remove reach it,
 * GetData and the fills through virtual calls, so they work on whichever storage is current.
 * Either m_inlineCount is non-zero and the buffer is empty, or m_inlineCount is 0 and the buffer's
 * size gives the count, which is 0 for an empty array.
 */
#pragma once
// An ArrayBuffer that keeps up to K elements inside the object, so short arrays (MIDI messages)
// cost no heap block; beyond K the elements live in the buffer.

#include "KXFramework/Utilities/Storage/ArrayBuffer.h"
#include "KXFramework/Utilities/Storage/ByteFill.h"

#include <cstring>

namespace KX {

template <class T, uint32_t K, uint32_t N = 1, uint32_t G = 0, uint32_t U = 1, uint32_t A = 8,
          AllocatorFunction F = &GetSystemAllocator>
class ArrayBufferM : public ArrayBuffer<T, N, G, U, A, F> {
    using Base = ArrayBuffer<T, N, G, U, A, F>;

public:
    uint32_t GetCount() const override { return m_inlineCount != 0 ? m_inlineCount : Base::GetCount(); }
    const T* GetData() const override { return IsInline() ? m_inline : Base::GetData(); }
    T* GetData() override { return IsInline() ? m_inline : Base::GetData(); }
    // A move between the storages changes the address of the elements, so pointers from GetData
    // must be fetched again afterwards.
    HRESULT SetCountRaw(uint32_t count) override;
    HRESULT FillBytes(uint8_t value, uint32_t offset, int32_t count) override;
    HRESULT FillWords(uint16_t value, uint32_t offset, int32_t count) override;

    bool IsInline() const { return GetCount() <= K; }

private:
    char* InlineBytes() { return reinterpret_cast<char*>(m_inline); }

    uint32_t m_inlineCount = 0;
    T m_inline[K]{};
};

template <class T, uint32_t K, uint32_t N, uint32_t G, uint32_t U, uint32_t A, AllocatorFunction F>
HRESULT ArrayBufferM<T, K, N, G, U, A, F>::SetCountRaw(uint32_t count)
{
    auto& buffer = this->GetBuffer();
    if (IsInline()) {
        if (count <= K) {
            m_inlineCount = count;
            return static_cast<HRESULT>(count);
        }
        // On failure m_inlineCount and the inline elements are still untouched, so the old count
        // is returned and the array stays usable.
        if (!Base::FitsInBuffer(count) || buffer.Allocate(count * sizeof(T)) != count * sizeof(T))
            return static_cast<HRESULT>(GetCount());
        std::memcpy(buffer.GetTypedData(), m_inline, m_inlineCount * sizeof(T));
        // Clearing the inline count hands GetCount over to the buffer, so it has to follow the
        // copy, which uses it as its length. With K = 4, growing from 3 to 5 copies 3 elements.
        m_inlineCount = 0;
        return static_cast<HRESULT>(count);
    }
    if (count > K)
        return Base::SetCountRaw(count);
    std::memcpy(m_inline, buffer.GetTypedData(), count * sizeof(T));
    m_inlineCount = count;
    // The buffer must be emptied: with count 0, GetCount falls through to the buffer and would
    // still report the old size.
    buffer.Allocate(0);
    return static_cast<HRESULT>(count);
}

template <class T, uint32_t K, uint32_t N, uint32_t G, uint32_t U, uint32_t A, AllocatorFunction F>
HRESULT ArrayBufferM<T, K, N, G, U, A, F>::FillBytes(uint8_t value, uint32_t offset, int32_t count)
{
    if (!IsInline())
        return Base::FillBytes(value, offset, count);
    return ByteFill::Bytes(InlineBytes(), GetCount() * sizeof(T), value, offset, count);
}

template <class T, uint32_t K, uint32_t N, uint32_t G, uint32_t U, uint32_t A, AllocatorFunction F>
HRESULT ArrayBufferM<T, K, N, G, U, A, F>::FillWords(uint16_t value, uint32_t offset, int32_t count)
{
    if (!IsInline())
        return Base::FillWords(value, offset, count);
    return ByteFill::Words(InlineBytes(), GetCount() * sizeof(T), value, offset, count);
}

} // namespace KX
