#pragma once
// Counted pointers. A non-null pointer owns one reference of its pointee. Every store applies
// copy on write: a pointee marked unshareable that has another holder is replaced by a private
// copy (CreateCopy), which is how writers keep their buffer to themselves. P is T* for an
// ordinary pointer variable, or std::atomic<T*> for one that several threads read and replace;
// copy such a pointer before using its pointee, since another thread may replace it meanwhile.

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ObjectBase/PointerSlotLock.h"
#include "KXFramework/ObjectBase/RefCountedObject.h"
#include "KXFramework/ObjectBase/TypeName.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace KX {

template <class T, class P>
class ConstRCPtr {
    template <class U, class Q>
    friend class ConstRCPtr;

public:
    ConstRCPtr() noexcept = default;
    ConstRCPtr(std::nullptr_t) noexcept {}
    ConstRCPtr(const T* pointee) { Adopt(MakeOwned(Referenced(const_cast<T*>(pointee)))); }
    ConstRCPtr(const ConstRCPtr& other) { Adopt(MakeOwned(other.AcquirePointee())); }
    ConstRCPtr(ConstRCPtr&& other) noexcept { Adopt(other.Exchange(nullptr)); }
    // From a pointer to another type: a dynamic cast, so a pointee that is no T gives null.
    template <class U, class Q>
    explicit(!std::is_convertible_v<U*, T*>) ConstRCPtr(const ConstRCPtr<U, Q>& other)
    {
        Adopt(MakeOwned(CastAcquired(other.AcquirePointee())));
    }
    ~ConstRCPtr() { ReleasePointee(Exchange(nullptr)); }

    ConstRCPtr& operator=(const ConstRCPtr& other)
    {
        if (this != &other && GetPointee() != other.GetPointee())
            ReplaceWith([&other] { return MakeOwned(other.AcquirePointee()); });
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
    ConstRCPtr& operator=(const T* pointee)
    {
        if (GetPointee() != pointee)
            ReplaceWith([pointee] { return MakeOwned(Referenced(const_cast<T*>(pointee))); });
        return *this;
    }
    ConstRCPtr& operator=(std::nullptr_t)
    {
        ReleasePointee(Exchange(nullptr));
        return *this;
    }

    // Gives this pointer a private copy when its pointee is unshareable and held elsewhere too.
    void Unshare()
    {
        ReplaceWith([this] { return MakeOwned(AcquirePointee()); });
    }

    const T* Get() const { return GetPointee(); }
    const T* operator->() const { return GetPointee(); }
    const T& operator*() const { return *GetPointee(); }
    explicit operator bool() const { return GetPointee() != nullptr; }

    template <class U, class Q>
    bool operator==(const ConstRCPtr<U, Q>& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return GetPointee() == nullptr; }

    // The pointee without constness, for the counted-pointer family and its close users.
    T* GetPointee() const
    {
        if constexpr (IsStdAtomic<P>::value)
            return m_pointee.load();
        else
            return m_pointee;
    }

private:
    static constexpr bool kShared = IsStdAtomic<P>::value;

    static LRefCountedObject* Base(T* pointee) { return pointee; }
    static T* Referenced(T* pointee)
    {
        if (pointee)
            Base(pointee)->AddRef();
        return pointee;
    }
    static void ReleasePointee(T* pointee)
    {
        if (pointee)
            Base(pointee)->Release();
    }
    // The pointee with one reference added for the caller.
    T* AcquirePointee() const
    {
        if constexpr (kShared) {
            PointerSlotLock::Guard guard(&m_pointee);
            return Referenced(m_pointee.load());
        } else {
            return Referenced(m_pointee);
        }
    }
    T* Exchange(T* pointee)
    {
        if constexpr (kShared) {
            PointerSlotLock::Guard guard(&m_pointee);
            return m_pointee.exchange(pointee);
        } else {
            return std::exchange(m_pointee, pointee);
        }
    }
    // The first value of a pointer being constructed: no other thread can see the variable yet,
    // so it is stored without the slot lock that every copy of a shared variant would take.
    void Adopt(T* owned)
    {
        if constexpr (kShared)
            m_pointee.store(owned, std::memory_order_release);
        else
            m_pointee = owned;
    }
    void Replace(T* owned) { ReleasePointee(Exchange(owned)); }
    // A store whose copy-on-write fails leaves this pointer null and its old pointee released
    // before the error goes on: it never keeps holding what the store was meant to replace.
    template <class Make>
    void ReplaceWith(Make make)
    {
        T* owned = nullptr;
        try {
            owned = make();
        } catch (...) {
            Replace(nullptr);
            throw;
        }
        Replace(owned);
    }
    template <class U>
    static T* CastAcquired(U* acquired);
    static T* MakeOwned(T* referenced);
    static T* CopyOf(T* referenced);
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
template <class U>
T* ConstRCPtr<T, P>::CastAcquired(U* acquired)
{
    T* cast = dynamic_cast<T*>(acquired);
    if (cast)
        return cast;
    if (acquired)
        static_cast<LRefCountedObject*>(acquired)->Release();
    return nullptr;
}

// Takes a pointer holding one added reference and returns one owning exactly one reference:
// the same object, or a private copy when the object is unshareable and held elsewhere too.
template <class T, class P>
T* ConstRCPtr<T, P>::MakeOwned(T* referenced)
{
    if (!referenced || Base(referenced)->IsShareable() || Base(referenced)->GetReferenceCount() <= 1)
        return referenced;
    return CopyOf(referenced);
}

template <class T, class P>
T* ConstRCPtr<T, P>::CopyOf(T* referenced)
{
    T* copy = nullptr;
    try {
        ConstRCPtr<LRefCountedObject> created = Base(referenced)->CreateCopy();
        if constexpr (std::is_same_v<T, LRefCountedObject>)
            copy = Referenced(created.GetPointee());
        else
            copy = Referenced(dynamic_cast<T*>(created.GetPointee()));
    } catch (...) {
        ReleasePointee(referenced);
        throw;
    }
    ReleasePointee(referenced);
    if (!copy)
        ThrowCopyFailed();
    return copy;
}

template <class T, class P>
void ConstRCPtr<T, P>::ThrowCopyFailed()
{
    ThrowLogicError("Logic Error : " + TypeNameOf<T>() + " : KX::ConstRCPtr<" + TypeNameOf<T>() + ","
        + CloseTemplateArguments(TypeNameOf<P>()) + "::Unshare"
        + KX_SOURCE_POSITION("ZirazoEditor/KXFramework/ObjectBase/RCPtr"));
}

} // namespace KX
