/*
 * Implements the event calls on a bare handle, checking for null before each use and translating
 * between the framework's wait values and the platform's.
 */
#include "KXFramework/System/EventOperations.h"

#include "KXFramework/Platform/System/EventHandle.h"

namespace KX::EventOperations {

namespace {
constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;
}

bool Set(Platform::EventHandle* handle)
{
    if (!handle)
        return false;
    handle->Set();
    return true;
}

bool Reset(Platform::EventHandle* handle)
{
    if (!handle)
        return false;
    handle->Reset();
    return true;
}

uint32_t Wait(Platform::EventHandle* handle, uint32_t milliseconds)
{
    if (!handle)
        return kWaitFailed;
    const uint32_t platformLimit = milliseconds == INFINITE ? Platform::EventHandle::kWaitForever : milliseconds;
    // Only the platform's time-out value becomes WAIT_TIMEOUT; whatever else the wait returns is
    // reported as signalled.
    return handle->Wait(platformLimit) == Platform::EventHandle::kWaitTimeout ? WAIT_TIMEOUT : WAIT_OBJECT_0;
}

} // namespace KX::EventOperations
