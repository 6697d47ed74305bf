/*
 * Keeps one unowned host pointer for the whole program and asks that host anew on each call, so a
 * storage change takes effect at once.
 */
#include "KXFramework/ControlBase/Looks/LookStorage.h"

namespace KX {
namespace {

const ILookStorageHost*& InstalledHost() noexcept
{
    static const ILookStorageHost* host = nullptr;
    return host;
}

} // namespace

void SetLookStorageHost(const ILookStorageHost* host) noexcept
{
    // Null uninstalls the host, which must happen before the host is destroyed.
    InstalledHost() = host;
}

const ILookStorage* CurrentLookStorage()
{
    const ILookStorageHost* host = InstalledHost();
    return host ? host->GetLookStorage() : nullptr;
}

} // namespace KX
