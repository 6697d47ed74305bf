#pragma once
// KX::ConstRCPtrArray<T, N, M>: an array of counted pointers to constant objects, kept as one
// block of pointers that grows by exact steps of N slots with M slots of slack. Each non-null
// element holds one reference; null elements hold none. Removal hands references over instead of
// adding and dropping them, and an index past the end throws "Out of Range".

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/TypeName.h"
#include "KXFramework/Utilities/Storage/BufferT.h"
#include "KXFramework/Utilities/Storage/IArray.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace KX {

template <class T, uint32_t N = 1, uint32_t M = 0>
class ConstRCPtrArray : public IArray<ConstRCPtr<T>> {
public:
    using Element = ConstRCPtr<T>;

    // count null elements, with room reserved for reserve of them.
    explicit ConstRCPtrArray(uint32_t count = 0, uint32_t reserve = 0);
    explicit ConstRCPtrArray(const IArray<Element>& other);
    ConstRCPtrArray(const ConstRCPtrArray& other) : ConstRCPtrArray(static_cast<const IArray<Element>&>(other)) {}
    ConstRCPtrArray& operator=(const ConstRCPtrArray& other);
    virtual ~ConstRCPtrArray() { ResizeTo(0); }

    uint32_t GetCount() const override { return m_pointers.GetSize() / kSlot; }
    // Exchanges the two stored pointers; no reference changes.
    HRESULT Swap(uint32_t first, uint32_t second) override;
    // Returns the new count.
    HRESULT InsertAt(uint32_t index, const Element& element) override;
    // Moves the element's reference into removed (releasing what removed held) and closes the gap.
    HRESULT RemoveItem(uint32_t index, Element& removed) override;
    HRESULT TakeLast(Element& removed) override;
    HRESULT SetCount(uint32_t count) override { return ResizeTo(count); }
    HRESULT InsertEmpty(uint32_t index, uint32_t count) override;
    // Releases the elements in index order; a range past the end throws after removing the rest.
    HRESULT Remove(uint32_t index, uint32_t count) override;
    const Element* GetData() const override { return Elements(); }
    Element* GetData() override { return Elements(); }

protected:
    using ThrowFunction = void (*)();

    Element* Elements() const { return reinterpret_cast<Element*>(m_pointers.GetData()); }
    HRESULT ResizeTo(uint32_t count);
    HRESULT RemoveRange(uint32_t index, uint32_t count, ThrowFunction throwOutOfRange);
    // Moves element index out (into removed) and closes the gap.
    void TakeElement(uint32_t index, Element& removed);
    [[noreturn]] static void ThrowOutOfRange();
    static std::string TemplateArguments()
    {
        return "<" + TypeNameOf<T>() + "," + std::to_string(N) + "," + std::to_string(M) + ">";
    }

private:
    static constexpr uint32_t kSlot = sizeof(T*);
    static_assert(sizeof(Element) == kSlot, "a counted pointer must be one pointer wide");

    bool SetSlots(uint32_t count) { return m_pointers.SetSize(count * kSlot) == count * kSlot; }
    void ClearSlots(uint32_t first, uint32_t count)
    {
        if (count)
            std::memset(m_pointers.GetData() + first * kSlot, 0, count * kSlot);
    }
    void MoveSlots(uint32_t to, uint32_t from, uint32_t count)
    {
        if (count)
            std::memmove(m_pointers.GetData() + to * kSlot, m_pointers.GetData() + from * kSlot, count * kSlot);
    }

    BufferT<kSlot * N, kSlot * M, 8, T**> m_pointers;
};

template <class T, uint32_t N, uint32_t M>
ConstRCPtrArray<T, N, M>::ConstRCPtrArray(uint32_t count, uint32_t reserve)
    : m_pointers(count * kSlot, reserve * kSlot, true)
{
}

template <class T, uint32_t N, uint32_t M>
ConstRCPtrArray<T, N, M>::ConstRCPtrArray(const IArray<Element>& other)
{
    const uint32_t count = other.GetCount();
    if (!SetSlots(count))
        return;
    ClearSlots(0, count);
    try {
        for (uint32_t i = 0; i < count; ++i)
            Elements()[i] = *other.At(i);
    } catch (...) {
        ResizeTo(0);
        throw;
    }
}

template <class T, uint32_t N, uint32_t M>
ConstRCPtrArray<T, N, M>& ConstRCPtrArray<T, N, M>::operator=(const ConstRCPtrArray& other)
{
    this->Assign(other);
    return *this;
}

template <class T, uint32_t N, uint32_t M>
HRESULT ConstRCPtrArray<T, N, M>::Swap(uint32_t first, uint32_t second)
{
    const uint32_t count = GetCount();
    if (first >= count || second >= count)
        return E_INVALIDARG;
    T** slots = m_pointers.GetTypedData();
    std::swap(slots[first], slots[second]);
    return S_OK;
}

template <class T, uint32_t N, uint32_t M>
HRESULT ConstRCPtrArray<T, N, M>::InsertAt(uint32_t index, const Element& element)
{
    const Element copy(element); // the element may live in this array, which is about to move
    const HRESULT result = InsertEmpty(index, 1);
    if (result >= 0)
        Elements()[index] = copy;
    return result;
}

template <class T, uint32_t N, uint32_t M>
void ConstRCPtrArray<T, N, M>::TakeElement(uint32_t index, Element& removed)
{
    removed = nullptr;
    Element taken(std::move(Elements()[index]));
    const uint32_t count = GetCount();
    MoveSlots(index, index + 1, count - index - 1);
    SetSlots(count - 1);
    removed = std::move(taken);
}

template <class T, uint32_t N, uint32_t M>
HRESULT ConstRCPtrArray<T, N, M>::RemoveItem(uint32_t index, Element& removed)
{
    if (index >= GetCount())
        ThrowOutOfRange();
    TakeElement(index, removed);
    return static_cast<HRESULT>(GetCount());
}

template <class T, uint32_t N, uint32_t M>
HRESULT ConstRCPtrArray<T, N, M>::TakeLast(Element& removed)
{
    removed = nullptr;
    const uint32_t count = GetCount();
    if (count == 0)
        return E_FAIL;
    TakeElement(count - 1, removed);
    return static_cast<HRESULT>(count - 1);
}

template <class T, uint32_t N, uint32_t M>
HRESULT ConstRCPtrArray<T, N, M>::InsertEmpty(uint32_t index, uint32_t count)
{
    const uint32_t current = GetCount();
    if (count == 0)
        return static_cast<HRESULT>(current);
    if (index > current)
        return E_INVALIDARG;
    if (index == current)
        return ResizeTo(current + count);
    if (!SetSlots(current + count))
        return E_FAIL;
    MoveSlots(index + count, index, current - index);
    ClearSlots(index, count);
    return static_cast<HRESULT>(current + count);
}

template <class T, uint32_t N, uint32_t M>
HRESULT ConstRCPtrArray<T, N, M>::Remove(uint32_t index, uint32_t count)
{
    return RemoveRange(index, count, &ConstRCPtrArray::ThrowOutOfRange);
}

// The removed references are taken out and the gap closed before any is released, so an object
// that dies meanwhile sees a consistent array.
template <class T, uint32_t N, uint32_t M>
HRESULT ConstRCPtrArray<T, N, M>::RemoveRange(uint32_t index, uint32_t count, ThrowFunction throwOutOfRange)
{
    const uint32_t current = GetCount();
    if (count == 0)
        return static_cast<HRESULT>(current);
    const uint32_t available = index < current ? std::min(count, current - index) : 0;
    if (available > 0) {
        std::vector<Element> removed(available);
        for (uint32_t i = 0; i < available; ++i)
            removed[i] = std::move(Elements()[index + i]);
        MoveSlots(index, index + available, current - index - available);
        SetSlots(current - available);
        for (Element& element : removed)
            element = nullptr;
    }
    if (available < count)
        throwOutOfRange();
    return static_cast<HRESULT>(GetCount());
}

template <class T, uint32_t N, uint32_t M>
HRESULT ConstRCPtrArray<T, N, M>::ResizeTo(uint32_t count)
{
    const uint32_t current = GetCount();
    if (count < current)
        return RemoveRange(count, current - count, &ConstRCPtrArray::ThrowOutOfRange);
    if (count == current)
        return static_cast<HRESULT>(count);
    if (!SetSlots(count))
        return E_FAIL;
    ClearSlots(current, count - current);
    return static_cast<HRESULT>(count);
}

template <class T, uint32_t N, uint32_t M>
void ConstRCPtrArray<T, N, M>::ThrowOutOfRange()
{
    const std::string text = "Out of Range : KX::ConstRCPtrArray" + TemplateArguments() + "::RemoveItem"
        KX_SOURCE_POSITION("ZirazoEditor/KXFramework/Utilities/Storage/ConstRCPtrArray");
    ::KX::ThrowOutOfRange(text.c_str());
}

} // namespace KX
