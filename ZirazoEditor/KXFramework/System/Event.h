#pragma once
// A signalling object that wakes worker threads: automatic reset (one waiter consumes a signal)
// or manual reset (stays signalled until Reset).

#include "KXFramework/ObjectBase/KXTypes.h"

#include <memory>

namespace KX {

namespace Platform {
class EventHandle;
}

class Event {
public:
    explicit Event(bool autoReset);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event();

    bool Set();
    bool Reset();
    // 0 signalled, 258 timed out, 0xFFFFFFFF failure; INFINITE waits without limit.
    uint32_t Wait(uint32_t milliseconds);
    // False only when the zero-length wait timed out; consumes an automatic-reset signal.
    bool TryWait();
    Platform::EventHandle* GetHandle() const { return m_handle.get(); }

private:
    std::unique_ptr<Platform::EventHandle> m_handle;
};

} // namespace KX
