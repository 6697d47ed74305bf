#include "KXFramework/Renderer/ApplicationRenderer.h"

#include "KXFramework/Renderer/Renderer.h"

#include <utility>

namespace KX {

namespace {

ApplicationRendererSource& Source()
{
    static ApplicationRendererSource source;
    return source;
}

} // namespace

void SetApplicationRendererSource(ApplicationRendererSource source) { Source() = std::move(source); }

RCPtr<LRenderer> GetApplicationRenderer()
{
    const ApplicationRendererSource& source = Source();
    return source ? source() : RCPtr<LRenderer>();
}

} // namespace KX
