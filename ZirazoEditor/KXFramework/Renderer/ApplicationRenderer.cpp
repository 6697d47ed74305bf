/*
 * Keeps two replaceable callbacks in function-local statics and asks one of them on each request,
 * so no renderer is stored here.
 */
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

ApplicationRendererSource& Fallback()
{
    static ApplicationRendererSource fallback;
    return fallback;
}

} // namespace

void SetApplicationRendererSource(ApplicationRendererSource source) { Source() = std::move(source); }

void SetApplicationRendererFallback(ApplicationRendererSource source) { Fallback() = std::move(source); }

RCPtr<LRenderer> GetApplicationRenderer()
{
    // A source that is set but returns null ends the lookup; the fallback is not asked then.
    const ApplicationRendererSource& source = Source() ? Source() : Fallback();
    return source ? source() : RCPtr<LRenderer>();
}

} // namespace KX
