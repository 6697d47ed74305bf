#pragma once
// Exactly N elements in inline storage; the count never changes.

#include "KXFramework/Utilities/Storage/IArray.h"

namespace KX {

template <class T, uint32_t N>
class FixedCountArray : public IArray<T> {
public:
    uint32_t GetCount() const override { return N; }
    HRESULT SetCount(uint32_t) override { return static_cast<HRESULT>(N); }
    HRESULT InsertEmpty(uint32_t, uint32_t) override { return static_cast<HRESULT>(N); }
    HRESULT Remove(uint32_t, uint32_t) override { return static_cast<HRESULT>(N); }
    // Overwrites the element at the index. There is no room past N, so an index there (and so
    // every Add) is refused rather than written past the storage.
    HRESULT InsertAt(uint32_t index, const T& element) override
    {
        if (index >= N)
            return E_INVALIDARG;
        m_items[index] = element;
        return static_cast<HRESULT>(N);
    }
    const T* GetData() const override { return m_items; }
    T* GetData() override { return m_items; }

private:
    T m_items[N]{};
};

} // namespace KX
