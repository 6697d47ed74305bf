#pragma once
// Pair is a plain record of two values; LPair is its counted form, whose text form is that of
// its first value.

#include "KXFramework/ObjectBase/TaggableObject.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <type_traits>
#include <utility>

namespace KX {

template <class A, class B>
struct Pair {
    A m_first{};
    B m_second{};
};

template <class K, class V, auto ToStringFunction, class Base = LTaggableObject>
class LPair : public Pair<K, V>, public virtual Base {
public:
    LPair() = default;
    LPair(K first, V second) : Pair<K, V>{std::move(first), std::move(second)} {}

    StringT<char16_t, char> ToString() const override { return ToStringFunction(this->m_first); }

protected:
    ~LPair() override = default;
};

// LWrapperStringable makes a value counted and taggable, with a text form computed from it.
template <class T, auto ToStringFunction>
class LWrapperStringable : public T, public virtual LTaggableObject {
public:
    LWrapperStringable() = default;
    template <class... Args>
        requires(sizeof...(Args) > 0 && std::is_constructible_v<T, Args...>)
    explicit LWrapperStringable(Args&&... args) : T(std::forward<Args>(args)...)
    {
    }

    StringT<char16_t, char> ToString() const override { return ToStringFunction(static_cast<const T&>(*this)); }

protected:
    ~LWrapperStringable() override = default;
};

} // namespace KX
