/*
 * Keeps one program-wide host pointer without owning it, so a host must be replaced or cleared
 * with null before it is destroyed; the clock works with no host.
 */
#include "KXFramework/Renderer/RendererHost.h"

#include "KXFramework/Platform/Windows/Desktop.h"

namespace KX {
namespace {

IRendererHost*& InstalledHost() noexcept
{
    static IRendererHost* host = nullptr;
    return host;
}

} // namespace

IRendererHost* GetRendererHost() noexcept
{
    return InstalledHost();
}

void SetRendererHost(IRendererHost* host) noexcept
{
    InstalledHost() = host;
}

uint32_t GetRendererTimeMs()
{
    if (IRendererHost* host = GetRendererHost())
        return host->GetTimeMs();
    return Platform::GetMillisecondClock();
}

} // namespace KX
