/*
 * Puts the IArray interface over a std::vector. The calls that change the length return the new
 * element count as a non-negative HRESULT, so callers test the sign and do not compare with S_OK.
 * A bad insert position or removal range gives E_INVALIDARG, while a bad index in GetAt or
 * RemoveItem throws. Pointers from GetAt or GetData can go stale after a change of length.
 */
#pragma once
// Values of any type in contiguous standard storage. GetAt tests the index (the standard
// library's out-of-range exception); At does not.

#include "KXFramework/Utilities/Storage/IArray.h"

#include <vector>

namespace KX {

template <class T>
class Array : public IArray<T> {
public:
    Array() = default;
    Array(const Array&) = default;
    Array(Array&&) noexcept = default;
    Array& operator=(const Array&) = default;
    Array& operator=(Array&&) noexcept = default;
    virtual ~Array() = default;

    uint32_t GetCount() const override { return static_cast<uint32_t>(m_items.size()); }
    const T* GetAt(uint32_t index) const override { return &m_items.at(index); }
    T* GetAt(uint32_t index) override { return &m_items.at(index); }
    HRESULT InsertAt(uint32_t index, const T& element) override;
    HRESULT RemoveItem(uint32_t index, T& removed) override;
    HRESULT SetCount(uint32_t count) override;
    HRESULT InsertEmpty(uint32_t index, uint32_t count) override;
    HRESULT Remove(uint32_t index, uint32_t count) override;
    const T* GetData() const override { return m_items.empty() ? nullptr : m_items.data(); }
    T* GetData() override { return m_items.empty() ? nullptr : m_items.data(); }

private:
    HRESULT Count() const { return static_cast<HRESULT>(m_items.size()); }

    std::vector<T> m_items;
};

template <class T>
HRESULT Array<T>::InsertAt(uint32_t index, const T& element)
{
    if (index > GetCount())
        return E_INVALIDARG;
    m_items.insert(m_items.begin() + index, element);
    return Count();
}

template <class T>
HRESULT Array<T>::RemoveItem(uint32_t index, T& removed)
{
    // The element is copied out before the erase destroys it; a bad index throws here, before
    // removed or the array has changed.
    removed = *GetAt(index);
    return Remove(index, 1);
}

template <class T>
HRESULT Array<T>::SetCount(uint32_t count)
{
    m_items.resize(count);
    return Count();
}

template <class T>
HRESULT Array<T>::InsertEmpty(uint32_t index, uint32_t count)
{
    if (index > GetCount())
        return E_INVALIDARG;
    // T() value-initialises the new elements, so plain numbers and pointers read zero.
    m_items.insert(m_items.begin() + index, count, T());
    return Count();
}

template <class T>
HRESULT Array<T>::Remove(uint32_t index, uint32_t count)
{
    // The sum is taken in 64 bits so that a huge count cannot wrap past the test. With 5 elements,
    // index 3 and count 2 pass (5 < 5 is false), and count 3 fails (5 < 6).
    if (index >= GetCount() || static_cast<uint64_t>(GetCount()) < static_cast<uint64_t>(index) + count)
        return E_INVALIDARG;
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    return Count();
}

} // namespace KX
