/*
 * Keeps a variable-count array inside the object itself, without allocating storage of its own.
 * All N elements exist from construction on, and m_count only marks how many are in use. Inserting
 * and removing therefore shift elements by assignment and move that mark.
 */
#pragma once
// Up to N elements in inline storage, with a variable count.

#include "KXFramework/Utilities/Storage/IArray.h"

#include <algorithm>

namespace KX {

template <class T, uint32_t N>
class SimpleFixedArray : public IArray<T> {
public:
    uint32_t GetCount() const override { return m_count; }
    uint32_t GetMaxCount() const override { return N; }
    // Stops at N; the elements it adds keep what their places held.
    HRESULT SetCount(uint32_t count) override
    {
        m_count = std::min(count, N);
        return static_cast<HRESULT>(m_count);
    }
    HRESULT InsertEmpty(uint32_t index, uint32_t count) override;
    HRESULT Remove(uint32_t index, uint32_t count) override;
    const T* GetData() const override { return m_items; }
    T* GetData() override { return m_items; }

private:
    uint32_t m_count = 0;
    T m_items[N]{};
};

template <class T, uint32_t N>
HRESULT SimpleFixedArray<T, N>::InsertEmpty(uint32_t index, uint32_t count)
{
    if (count == 0)
        return static_cast<HRESULT>(m_count);
    // The sum is taken in 64 bits: with m_count 1 and count 0xFFFFFFFF, a 32-bit sum would wrap to
    // 0 and pass.
    if (index > m_count || static_cast<uint64_t>(m_count) + count > N)
        return E_INVALIDARG;
    if (index == m_count)
        return SetCount(m_count + count);
    // Copies from the back because the ranges may overlap. The gap keeps its old values.
    std::copy_backward(m_items + index, m_items + m_count, m_items + m_count + count);
    m_count += count;
    return static_cast<HRESULT>(m_count);
}

template <class T, uint32_t N>
HRESULT SimpleFixedArray<T, N>::Remove(uint32_t index, uint32_t count)
{
    if (count == 0)
        return static_cast<HRESULT>(m_count);
    if (static_cast<uint64_t>(m_count) < static_cast<uint64_t>(index) + count)
        return E_INVALIDARG;
    // Removing index 1 from A B C D leaves A C D D with count 3; the last D stays alive beyond the
    // count.
    std::copy(m_items + index + count, m_items + m_count, m_items + index);
    return SetCount(m_count - count);
}

} // namespace KX
