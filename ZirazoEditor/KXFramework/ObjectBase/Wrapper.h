#pragma once
// LWrapper makes any value type counted: payloads, locks, value sets shared between objects.

#include "KXFramework/ObjectBase/RefCountedObject.h"

#include <type_traits>
#include <utility>

namespace KX {

template <class T, class B = LRefCountedObject>
class LWrapper : public T, public virtual B {
public:
    LWrapper() = default;
    template <class... Args>
        requires(sizeof...(Args) > 0 && std::is_constructible_v<T, Args...>)
    explicit LWrapper(Args&&... args) : T(std::forward<Args>(args)...)
    {
    }

protected:
    ~LWrapper() override = default;
};

} // namespace KX
