#pragma once
// The renderer that fonts measure with: the application's, which is the renderer of its first
// root window. The framework application installs the fallback source when it is made; a source
// set in its place (tests set their own) wins while it is there. Without either, or while the
// source has no renderer, there is none and fonts stay unmeasured until a later call.

#include "KXFramework/ObjectBase/RCPtr.h"

#include <functional>

namespace KX {

class LRenderer;

using ApplicationRendererSource = std::function<RCPtr<LRenderer>()>;

// Replaces the source; an empty function removes it.
void SetApplicationRendererSource(ApplicationRendererSource source);
// Replaces the source asked when no source is set.
void SetApplicationRendererFallback(ApplicationRendererSource source);
RCPtr<LRenderer> GetApplicationRenderer();

} // namespace KX
