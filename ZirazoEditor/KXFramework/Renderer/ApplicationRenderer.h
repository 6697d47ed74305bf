#pragma once
// The renderer that fonts measure with: the application's, which is the renderer of its first
// root window. The application installs the source of it when it starts (tests install their
// own); without a source, or while the source has no renderer, there is none and fonts stay
// unmeasured until a later call.

#include "KXFramework/ObjectBase/RCPtr.h"

#include <functional>

namespace KX {

class LRenderer;

using ApplicationRendererSource = std::function<RCPtr<LRenderer>()>;

// Replaces the source; an empty function removes it.
void SetApplicationRendererSource(ApplicationRendererSource source);
RCPtr<LRenderer> GetApplicationRenderer();

} // namespace KX
