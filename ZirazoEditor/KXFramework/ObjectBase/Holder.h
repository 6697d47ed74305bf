#pragma once
// A counted holder that owns one heap value, value-initialised (an int holder starts at 0).

#include "KXFramework/ObjectBase/RefCountedObject.h"

#include <memory>

namespace KX {

template <class T>
class LHolder : public virtual LRefCountedObject {
public:
    LHolder() : m_value(std::make_unique<T>()) {}

    T* Get() const { return m_value.get(); }
    T& operator*() const { return *m_value; }

protected:
    ~LHolder() override = default;

private:
    std::unique_ptr<T> m_value;
};

} // namespace KX
