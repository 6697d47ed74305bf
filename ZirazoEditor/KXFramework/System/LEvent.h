#pragma once
// A reference-counted automatic-reset event, for a signal handed between objects.

#include "KXFramework/ObjectBase/RefCountedObject.h"

#include <memory>

namespace KX {

namespace Platform {
class EventHandle;
}

class LEvent : public virtual LRefCountedObject {
public:
    LEvent();

    bool Set();
    bool Reset();
    uint32_t Wait(uint32_t milliseconds);
    bool TryWait();
    Platform::EventHandle* GetHandle() const { return m_handle.get(); }

protected:
    ~LEvent() override;

private:
    std::unique_ptr<Platform::EventHandle> m_handle;
};

} // namespace KX
