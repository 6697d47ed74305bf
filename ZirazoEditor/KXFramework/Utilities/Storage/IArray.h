/*
 * Defines iteration and editing for collections whose elements lie side by side in one block. An
 * implementation supplies the count, the mutable data pointer, resizing, gap insertion and range
 * removal; the other operations are built on these and may be overridden. Iterators hold a raw
 * element address and ask the container to move it, so an operation that relocates the block
 * leaves them stale. An empty collection reports null for all four boundary addresses, so its
 * begin and end compare equal.
 */
#pragma once
// The one interface of every ordered collection. Counts and indexes are unsigned 32-bit; results
// are a count (or, for Add, an index) when not negative and an HRESULT when negative.
// Iterators walk by asking their container to Advance and Dereference a position, so callers
// work on any implementation.

#include "KXFramework/ObjectBase/KXTypes.h"

#include <cstdint>

namespace KX {

// Declared ahead because the iterators point to their containers while the containers return
// iterators by value.
template <class T>
class IConstIterable;
template <class T>
class IIterable;

// A position in a container with the step it moves by: +1 forward, -1 reverse.
template <class T>
struct ConstIterator {
    const IConstIterable<T>* m_container = nullptr;
    // Null when the iterator comes from an empty array.
    const T* m_position = nullptr;
    int32_t m_step = 1;

    const T& operator*() const { return *m_container->Dereference(m_position); }
    const T* operator->() const { return m_container->Dereference(m_position); }
    ConstIterator& operator++()
    {
        m_position = m_container->Advance(m_position, m_step);
        return *this;
    }
    // Compares addresses only; container and step play no part, so comparing iterators of
    // different containers means nothing.
    bool operator==(const ConstIterator& other) const { return m_position == other.m_position; }
};

template <class T>
struct Iterator {
    IIterable<T>* m_container = nullptr;
    T* m_position = nullptr;
    int32_t m_step = 1;

    T& operator*() const { return *m_container->Dereference(m_position); }
    T* operator->() const { return m_container->Dereference(m_position); }
    Iterator& operator++()
    {
        // Advance exists only in const form. Casting back is sound because the position was
        // obtained from a mutable container.
        m_position = const_cast<T*>(m_container->Advance(m_position, m_step));
        return *this;
    }
    bool operator==(const Iterator& other) const { return m_position == other.m_position; }
};

template <class T>
class IConstIterable {
public:
    virtual ConstIterator<T> Begin() const = 0;
    virtual ConstIterator<T> End() const = 0;
    virtual ConstIterator<T> ReverseBegin() const = 0;
    virtual ConstIterator<T> ReverseEnd() const = 0;
    virtual const T* Dereference(const T* position) const = 0;
    virtual const T* Advance(const T* position, int32_t count) const = 0;

protected:
    // Protected and not virtual, so a collection cannot be deleted through this interface; its
    // owner destroys it by its concrete type.
    ~IConstIterable() = default;
};

// The using lines keep the const overloads visible, since the mutable ones declared here would
// otherwise hide them by name.
template <class T>
class IIterable : public IConstIterable<T> {
public:
    using IConstIterable<T>::Begin;
    using IConstIterable<T>::End;
    using IConstIterable<T>::ReverseBegin;
    using IConstIterable<T>::ReverseEnd;
    using IConstIterable<T>::Dereference;
    virtual Iterator<T> Begin() = 0;
    virtual Iterator<T> End() = 0;
    virtual Iterator<T> ReverseBegin() = 0;
    virtual Iterator<T> ReverseEnd() = 0;
    virtual T* Dereference(T* position) = 0;

protected:
    ~IIterable() = default;
};

template <class T>
class IIterableModifiable : public IIterable<T> {
protected:
    ~IIterableModifiable() = default;
};

template <class T>
class IArray : public IIterableModifiable<T> {
public:
    virtual uint32_t GetCount() const = 0;
    // The largest signed 32-bit value: a higher count would turn negative as an HRESULT and read
    // as an error.
    virtual uint32_t GetMaxCount() const { return 0x7FFFFFFFu; }

    ConstIterator<T> Begin() const override { return {this, FirstAddress(), 1}; }
    ConstIterator<T> End() const override { return {this, EndAddress(), 1}; }
    ConstIterator<T> ReverseBegin() const override { return {this, LastAddress(), -1}; }
    ConstIterator<T> ReverseEnd() const override { return {this, BeforeFirstAddress(), -1}; }
    const T* Dereference(const T* position) const override { return position; }
    // No range check is made here or in At; callers compare the index with GetCount first.
    virtual const T* GetAt(uint32_t index) const { return GetData() + index; }
    virtual const T* At(uint32_t index) const { return GetData() + index; }
    // Moves by count elements, stopping at BeforeFirstAddress and EndAddress.
    const T* Advance(const T* position, int32_t count) const override;
    virtual const T* FirstAddress() const { return GetCount() ? GetData() : nullptr; }
    virtual const T* EndAddress() const { return GetCount() ? Offset(GetData(), GetCount()) : nullptr; }
    virtual const T* LastAddress() const { return GetCount() ? Offset(GetData(), GetCount() - 1) : nullptr; }
    // One element before the data, serving as the end mark of reverse iteration. It is for
    // comparing, not for reading.
    virtual const T* BeforeFirstAddress() const { return GetCount() ? Offset(GetData(), -1) : nullptr; }

    Iterator<T> Begin() override { return {this, Mutable(FirstAddress()), 1}; }
    Iterator<T> End() override { return {this, Mutable(EndAddress()), 1}; }
    Iterator<T> ReverseBegin() override { return {this, Mutable(LastAddress()), -1}; }
    Iterator<T> ReverseEnd() override { return {this, Mutable(BeforeFirstAddress()), -1}; }
    T* Dereference(T* position) override { return position; }
    virtual T* GetAt(uint32_t index) { return GetData() + index; }
    virtual T* At(uint32_t index) { return GetData() + index; }

    virtual HRESULT Swap(uint32_t first, uint32_t second);
    // SetCount returns the count it reached, so anything but 0 means the array was not emptied.
    virtual HRESULT RemoveAll() { return SetCount(0) != 0 ? E_FAIL : S_OK; }
    virtual HRESULT InsertAt(uint32_t index, const T& element);
    virtual HRESULT RemoveItem(uint32_t index, T& removed);
    virtual HRESULT Append(const IArray& other);
    // The index of the new element, or the error of the insertion.
    virtual HRESULT Add(const T& element);
    // On an empty array the index wraps to 0xFFFFFFFF, which the range check in RemoveItem refuses
    // with E_INVALIDARG.
    virtual HRESULT TakeLast(T& removed) { return RemoveItem(GetCount() - 1, removed); }
    virtual HRESULT Assign(const IArray& other);
    virtual HRESULT SetCount(uint32_t count) = 0;
    virtual HRESULT InsertEmpty(uint32_t index, uint32_t count) = 0;
    virtual HRESULT Remove(uint32_t index, uint32_t count) = 0;
    // Forwards to the mutable overload, so an implementation need only write that one, and that
    // one must not alter the object.
    virtual const T* GetData() const { return const_cast<IArray*>(this)->GetData(); }
    virtual T* GetData() = 0;
    virtual HRESULT AppendFrom(const IArray& other);

protected:
    ~IArray() = default;

    // Address arithmetic without forming out-of-range pointers in the language's sense.
    static const T* Offset(const T* position, intptr_t count)
    {
        // A negative count wraps in the unsigned addition and so steps backwards, as
        // BeforeFirstAddress needs with -1.
        return reinterpret_cast<const T*>(reinterpret_cast<uintptr_t>(position) + count * static_cast<intptr_t>(sizeof(T)));
    }
    static T* Mutable(const T* position) { return const_cast<T*>(position); }

private:
    // Grows to the joint count; the first index to fill, or the result to return at once.
    HRESULT GrowForAppend(const IArray& other, uint32_t& first);
};

template <class T>
const T* IArray<T>::Advance(const T* position, int32_t count) const
{
    // The boundary addresses are null here, so clamping against them would be meaningless.
    if (GetCount() == 0)
        return nullptr;
    const intptr_t low = reinterpret_cast<intptr_t>(BeforeFirstAddress());
    const intptr_t high = reinterpret_cast<intptr_t>(EndAddress());
    // Widened before multiplying, so a large step cannot overflow 32 bits. With three 4-byte
    // elements at address 1000 the limits are 996 and 1012; moving 5 on from 1008 aims at 1028 and
    // stops at 1012.
    intptr_t target = reinterpret_cast<intptr_t>(position) + static_cast<intptr_t>(count) * static_cast<intptr_t>(sizeof(T));
    if (target < low)
        target = low;
    if (target > high)
        target = high;
    return reinterpret_cast<const T*>(target);
}

template <class T>
HRESULT IArray<T>::Swap(uint32_t first, uint32_t second)
{
    const uint32_t count = GetCount();
    if (first >= count || second >= count)
        return E_INVALIDARG;
    // Works by copying elements, so T must be copyable; equal indexes leave the element as it was.
    T held = *GetAt(first);
    *GetAt(first) = *GetAt(second);
    *GetAt(second) = held;
    return S_OK;
}

template <class T>
HRESULT IArray<T>::InsertAt(uint32_t index, const T& element)
{
    const T copy = element; // the element may live in this array and move
    const HRESULT result = InsertEmpty(index, 1);
    if (result >= 0)
        *GetAt(index) = copy;
    return result;
}

template <class T>
HRESULT IArray<T>::RemoveItem(uint32_t index, T& removed)
{
    if (index >= GetCount())
        return E_INVALIDARG;
    // Copied out first, because Remove closes the gap and the slot may then hold the next element
    // or nothing.
    removed = *GetAt(index);
    return Remove(index, 1);
}

template <class T>
HRESULT IArray<T>::Add(const T& element)
{
    const HRESULT result = InsertAt(GetCount(), element);
    // A successful insertion returns the new count, and the added element is last: adding to three
    // elements gives 4, so the index is 3.
    return result < 0 ? result : result - 1;
}

template <class T>
HRESULT IArray<T>::Assign(const IArray& other)
{
    // Without this test, assigning an array to itself would empty the source before it is copied.
    if (&other == this)
        return static_cast<HRESULT>(GetCount());
    SetCount(0);
    return Append(other);
}

template <class T>
HRESULT IArray<T>::GrowForAppend(const IArray& other, uint32_t& first)
{
    first = GetCount();
    const uint32_t total = first + other.GetCount();
    // Nothing to add when the other array is empty: the unchanged count equals first, which both
    // callers take as the sign to stop.
    if (first >= total)
        return static_cast<HRESULT>(total);
    // Compares with the exact total, so a container that reports some other count is treated as
    // failed, not just one returning an error.
    if (SetCount(total) != static_cast<HRESULT>(total))
        return E_FAIL;
    return static_cast<HRESULT>(total);
}

template <class T>
HRESULT IArray<T>::Append(const IArray& other)
{
    uint32_t first = 0;
    const HRESULT total = GrowForAppend(other, first);
    if (total < 0 || static_cast<uint32_t>(total) == first)
        return total;
    Iterator<T> target{this, At(first), 1};
    // Taken after the growth, because other may be this same array and its block may have moved.
    // Appending an array of three to itself then copies indexes 0 to 2 into 3 to 5.
    ConstIterator<T> source = other.Begin();
    for (uint32_t index = first; index < static_cast<uint32_t>(total); ++index, ++source, ++target)
        *target = *source;
    return total;
}

template <class T>
HRESULT IArray<T>::AppendFrom(const IArray& other)
{
    uint32_t first = 0;
    const HRESULT total = GrowForAppend(other, first);
    if (total < 0 || static_cast<uint32_t>(total) == first)
        return total;
    // Fetched once, after the growth that may move the block. Unlike Append, the writes go
    // straight to memory and bypass an overridden At or Dereference of the target.
    T* data = GetData();
    ConstIterator<T> source = other.Begin();
    for (uint32_t index = first; index < static_cast<uint32_t>(total); ++index, ++source)
        data[index] = *source;
    return total;
}

} // namespace KX
