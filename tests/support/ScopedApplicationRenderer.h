#pragma once
// Makes a recording renderer the application's renderer (the one fonts and texts measure with)
// for one scope.

#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "tests/support/RecordingRenderer.h"

namespace KXTest {

struct ScopedApplicationRenderer {
    KX::RCPtr<RecordingRenderer> renderer = RecordingRenderer::Make();

    ScopedApplicationRenderer()
    {
        KX::SetApplicationRendererSource([r = renderer] { return KX::RCPtr<KX::LRenderer>(r); });
    }
    ~ScopedApplicationRenderer() { KX::SetApplicationRendererSource(nullptr); }
    ScopedApplicationRenderer(const ScopedApplicationRenderer&) = delete;
    ScopedApplicationRenderer& operator=(const ScopedApplicationRenderer&) = delete;
};

} // namespace KXTest
