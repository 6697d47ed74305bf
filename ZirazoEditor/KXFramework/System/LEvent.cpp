/*
 * Gives a shareable event its behaviour by passing the owned handle to the common event
 * operations. Because a null handle's wait fails rather than times out, TryWait returns true for
 * it.
 */
#include "KXFramework/System/LEvent.h"

#include "KXFramework/Platform/System/EventHandle.h"
#include "KXFramework/System/EventOperations.h"

#include <new>

namespace KX {

LEvent::LEvent() : m_handle(new (std::nothrow) Platform::EventHandle(true)) {}

LEvent::~LEvent() = default;

bool LEvent::Set() { return EventOperations::Set(m_handle.get()); }
bool LEvent::Reset() { return EventOperations::Reset(m_handle.get()); }
uint32_t LEvent::Wait(uint32_t milliseconds) { return EventOperations::Wait(m_handle.get(), milliseconds); }
bool LEvent::TryWait() { return EventOperations::Wait(m_handle.get(), 0) != WAIT_TIMEOUT; }

} // namespace KX
