/*
 * Pairs one owned platform handle with the shared event operations. A failed allocation leaves the
 * handle null, so Set and Reset return false and Wait returns 0xFFFFFFFF.
 */
#include "KXFramework/System/Event.h"

#include "KXFramework/Platform/System/EventHandle.h"
#include "KXFramework/System/EventOperations.h"

#include <new>

namespace KX {

Event::Event(bool autoReset) : m_handle(new (std::nothrow) Platform::EventHandle(autoReset)) {}

// Defined here because deleting the handle needs the complete EventHandle type.
Event::~Event() = default;

bool Event::Set() { return EventOperations::Set(m_handle.get()); }
bool Event::Reset() { return EventOperations::Reset(m_handle.get()); }
uint32_t Event::Wait(uint32_t milliseconds) { return EventOperations::Wait(m_handle.get(), milliseconds); }
bool Event::TryWait() { return EventOperations::Wait(m_handle.get(), 0) != WAIT_TIMEOUT; }

} // namespace KX
