#pragma once
// The operations Event and LEvent share over their handle. A handle whose creation failed is
// null, and every operation then fails the way the platform reports it.

#include "KXFramework/ObjectBase/KXTypes.h"

namespace KX {

namespace Platform {
class EventHandle;
}

namespace EventOperations {

bool Set(Platform::EventHandle* handle);
bool Reset(Platform::EventHandle* handle);
uint32_t Wait(Platform::EventHandle* handle, uint32_t milliseconds);

} // namespace EventOperations
} // namespace KX
