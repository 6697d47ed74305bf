#pragma once
// Counted pointers. A non-null pointer owns one reference of its pointee. Every store runs
// Unshare: a pointee marked unshareable that has another holder is replaced by a private copy,
// which is how writers get copy on write. P is T* for an ordinary pointer variable, or
// std::atomic<T*> for one that several threads read and replace.

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ObjectBase/RefCountedObject.h"
#include "KXFramework/ObjectBase/TypeName.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace KX {

template <class T, class P>
class ConstRCPtr {
public:
    ConstRCPtr() noexcept = default;
    ConstRCPtr(std::nullptr_t) noexcept {}
    ConstRCPtr(const T* pointee) { Adopt(const_cast<T*>(pointee)); }
    ConstRCPtr(const ConstRCPtr& other) { Adopt(other.GetPointee()); }
    ConstRCPtr(ConstRCPtr&& other) noexcept { Exchange(other.Exchange(nullptr)); }
    // From a pointer to another type: a dynamic cast, so a pointee that is no T gives null.
    template <class U, class Q>
    explicit(!std::is_convertible_v<U*, T*>) ConstRCPtr(const ConstRCPtr<U, Q>& other)
    {
        Adopt(dynamic_cast<T*>(other.GetPointee()));
    }
    ~ConstRCPtr() { ReleasePointee(Exchange(nullptr)); }

    ConstRCPtr& operator=(const ConstRCPtr& other)
    {
        Assign(other.GetPointee());
        return *this;
    }
    ConstRCPtr& operator=(ConstRCPtr&& other) noexcept
    {
        if (this != &other)
            ReleasePointee(Exchange(other.Exchange(nullptr)));
        return *this;
    }
    template <class U, class Q>
    ConstRCPtr& operator=(const ConstRCPtr<U, Q>& other)
    {
        return *this = ConstRCPtr(other);
    }
    ConstRCPtr& operator=(const T* pointee) { return *this = ConstRCPtr(pointee); }
    ConstRCPtr& operator=(std::nullptr_t)
    {
        ReleasePointee(Exchange(nullptr));
        return *this;
    }

    // The copy-on-write step that every store runs on the pointer just stored.
    void Unshare();

    const T* Get() const { return GetPointee(); }
    const T* operator->() const { return GetPointee(); }
    const T& operator*() const { return *GetPointee(); }
    explicit operator bool() const { return GetPointee() != nullptr; }

    template <class U, class Q>
    bool operator==(const ConstRCPtr<U, Q>& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return GetPointee() == nullptr; }

    // The pointee without constness, for the counted-pointer family itself.
    T* GetPointee() const
    {
        if constexpr (IsStdAtomic<P>::value)
            return m_pointee.load();
        else
            return m_pointee;
    }

private:
    T* Exchange(T* pointee)
    {
        if constexpr (IsStdAtomic<P>::value)
            return m_pointee.exchange(pointee);
        else
            return std::exchange(m_pointee, pointee);
    }
    static void ReleasePointee(T* pointee)
    {
        if (pointee)
            static_cast<LRefCountedObject*>(pointee)->Release();
    }
    void Adopt(T* pointee);
    void Assign(T* pointee);
    static T* CastCopy(LRefCountedObject* copy);
    [[noreturn]] static void ThrowCopyFailed();

    P m_pointee{nullptr};
};

// The counted pointer to a mutable object; usable wherever a ConstRCPtr<T, P> is expected.
template <class T, class P = T*>
class RCPtr : public ConstRCPtr<T, P> {
public:
    RCPtr() noexcept = default;
    RCPtr(std::nullptr_t) noexcept {}
    RCPtr(T* pointee) : ConstRCPtr<T, P>(pointee) {}
    template <class U, class Q>
    explicit(!std::is_convertible_v<U*, T*>) RCPtr(const RCPtr<U, Q>& other) : ConstRCPtr<T, P>(other) {}
    RCPtr(const RCPtr&) = default;
    RCPtr(RCPtr&&) noexcept = default;
    RCPtr& operator=(const RCPtr&) = default;
    RCPtr& operator=(RCPtr&&) noexcept = default;
    RCPtr& operator=(T* pointee)
    {
        ConstRCPtr<T, P>::operator=(pointee);
        return *this;
    }
    RCPtr& operator=(std::nullptr_t)
    {
        ConstRCPtr<T, P>::operator=(nullptr);
        return *this;
    }

    T* Get() const { return this->GetPointee(); }
    T* operator->() const { return this->GetPointee(); }
    T& operator*() const { return *this->GetPointee(); }
};

template <class T, class P>
void ConstRCPtr<T, P>::Adopt(T* pointee)
{
    Exchange(pointee);
    try {
        Unshare();
    } catch (...) {
        ReleasePointee(Exchange(nullptr));
        throw;
    }
}

template <class T, class P>
void ConstRCPtr<T, P>::Assign(T* pointee)
{
    T* previous = GetPointee();
    if (previous == pointee)
        return;
    previous = Exchange(pointee);
    try {
        Unshare();
    } catch (...) {
        // A store that cannot be completed leaves the pointer as it was.
        ReleasePointee(Exchange(previous));
        throw;
    }
    ReleasePointee(previous);
}

template <class T, class P>
T* ConstRCPtr<T, P>::CastCopy(LRefCountedObject* copy)
{
    if constexpr (std::is_same_v<T, LRefCountedObject>)
        return copy;
    else
        return dynamic_cast<T*>(copy);
}

template <class T, class P>
void ConstRCPtr<T, P>::Unshare()
{
    LRefCountedObject* pointee = GetPointee();
    if (!pointee)
        return;
    pointee->AddRef();
    if (pointee->IsShareable())
        return;
    pointee = GetPointee();
    if (!pointee || pointee->GetReferenceCount() <= 1)
        return;
    ConstRCPtr<LRefCountedObject> copy = pointee->CreateCopy();
    {
        ConstRCPtr own(CastCopy(copy.GetPointee()));
        *this = own;
    }
    if (!GetPointee())
        ThrowCopyFailed();
}

template <class T, class P>
void ConstRCPtr<T, P>::ThrowCopyFailed()
{
    ThrowLogicError("Logic Error : " + TypeNameOf<T>() + " : KX::ConstRCPtr<" + TypeNameOf<T>() + ","
        + CloseTemplateArguments(TypeNameOf<P>()) + "::Unshare"
        + KX_SOURCE_POSITION("ZirazoEditor/KXFramework/ObjectBase/RCPtr"));
}

} // namespace KX
