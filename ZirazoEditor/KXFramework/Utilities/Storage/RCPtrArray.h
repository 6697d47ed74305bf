#pragma once
// KX::RCPtrArray<T, N, M>: an array of counted pointers to mutable objects. It is also a
// ConstRCPtrArray of the same T, so it can be handed wherever that is expected; both faces work
// on one pointer block. On its own face InsertAt returns the index, and removal errors name
// RCPtrArray; through the ConstRCPtrArray face the operations behave as that class's.

#include "KXFramework/Utilities/Storage/ConstRCPtrArray.h"

namespace KX {

// The mutable face, with its removal routed to a separately named operation so that the two
// faces can report their own errors.
template <class T>
class RCPtrArrayFace : public IArray<RCPtr<T>> {
public:
    HRESULT Remove(uint32_t index, uint32_t count) final { return RemoveOnOwnFace(index, count); }

protected:
    ~RCPtrArrayFace() = default;
    virtual HRESULT RemoveOnOwnFace(uint32_t index, uint32_t count) = 0;
};

template <class T, uint32_t N = 1, uint32_t M = 0>
class RCPtrArray : public RCPtrArrayFace<T>, public ConstRCPtrArray<T, N, M> {
    using Face = IArray<RCPtr<T>>;
    using ConstFace = ConstRCPtrArray<T, N, M>;

public:
    using Element = RCPtr<T>;

    explicit RCPtrArray(uint32_t count = 0, uint32_t reserve = 0) : ConstFace(count, reserve) {}
    RCPtrArray(const RCPtrArray& other) : ConstFace(static_cast<const ConstFace&>(other)) {}
    RCPtrArray& operator=(const RCPtrArray& other)
    {
        ConstFace::operator=(other);
        return *this;
    }
    ~RCPtrArray() override = default;

    // Shared by both faces.
    uint32_t GetCount() const override { return ConstFace::GetCount(); }
    HRESULT SetCount(uint32_t count) override { return ConstFace::SetCount(count); }
    HRESULT InsertEmpty(uint32_t index, uint32_t count) override { return ConstFace::InsertEmpty(index, count); }
    HRESULT Swap(uint32_t first, uint32_t second) override { return ConstFace::Swap(first, second); }
    RCPtr<T>* GetData() override { return reinterpret_cast<RCPtr<T>*>(ConstFace::Elements()); }
    const RCPtr<T>* GetData() const override { return reinterpret_cast<const RCPtr<T>*>(ConstFace::Elements()); }

    // The own face.
    HRESULT InsertAt(uint32_t index, const RCPtr<T>& element) override
    {
        const HRESULT result = ConstFace::InsertAt(index, element);
        return result < 0 ? result : static_cast<HRESULT>(index);
    }
    HRESULT Add(const RCPtr<T>& element) override { return InsertAt(GetCount(), element); }
    HRESULT RemoveItem(uint32_t index, RCPtr<T>& removed) override;
    HRESULT TakeLast(RCPtr<T>& removed) override;

    using Face::Remove;
    using ConstFace::InsertAt;
    using ConstFace::RemoveItem;
    using ConstFace::TakeLast;
    using Face::Add;
    using Face::Append;
    using Face::AppendFrom;
    using Face::Assign;
    using Face::At;
    using Face::Begin;
    using Face::Dereference;
    using Face::End;
    using Face::GetAt;
    using Face::GetMaxCount;
    using Face::RemoveAll;
    using Face::ReverseBegin;
    using Face::ReverseEnd;

protected:
    HRESULT RemoveOnOwnFace(uint32_t index, uint32_t count) override
    {
        return ConstFace::RemoveRange(index, count, &RCPtrArray::ThrowOwnOutOfRange);
    }

private:
    [[noreturn]] static void ThrowOwnOutOfRange();
};

template <class T, uint32_t N, uint32_t M>
HRESULT RCPtrArray<T, N, M>::RemoveItem(uint32_t index, RCPtr<T>& removed)
{
    if (index >= GetCount())
        ThrowOwnOutOfRange();
    ConstRCPtr<T>& asConst = removed;
    ConstFace::TakeElement(index, asConst);
    return static_cast<HRESULT>(GetCount());
}

template <class T, uint32_t N, uint32_t M>
HRESULT RCPtrArray<T, N, M>::TakeLast(RCPtr<T>& removed)
{
    ConstRCPtr<T>& asConst = removed;
    return ConstFace::TakeLast(asConst);
}

template <class T, uint32_t N, uint32_t M>
void RCPtrArray<T, N, M>::ThrowOwnOutOfRange()
{
    const std::string text = "Out of Range : KX::RCPtrArray" + ConstFace::TemplateArguments() + "::RemoveItem"
        KX_SOURCE_POSITION("ZirazoEditor/KXFramework/Utilities/Storage/RCPtrArray");
    ::KX::ThrowOutOfRange(text.c_str());
}

} // namespace KX
