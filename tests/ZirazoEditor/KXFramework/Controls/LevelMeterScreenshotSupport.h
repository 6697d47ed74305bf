#pragma once
// What the screenshots of the meters, bars, splitters and graph share: descriptors whose looks
// are solid fills (with a text where asked), text measured by the renderer that draws it, and
// the scene painted into build/screenshots/std-4/<name>.png.

#include "LevelMeterTestSupport.h"

#include "../ControlBase/LookFixtures.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "tests/support/Screenshot.h"

#include <filesystem>
#include <initializer_list>

namespace KX::Testing {

// Looks of solid fills, one per colour; a text colour other than 0 gives each a left-aligned text.
inline RCPtr<LControlDescriptor> Dressed(RCPtr<LControlDescriptor> descriptor, std::initializer_list<uint32_t> fills,
    uint32_t textColour = 0, float textAlignment = 0.0f)
{
    RCPtr<LookList> looks = LookList::Create();
    for (const uint32_t fill : fills) {
        const ConstRCPtr<LLookTextDescriptor> text = textColour != 0
            ? LookTesting::Text(LookTesting::Axis(0, 4, 1, -4, textAlignment), LookTesting::Axis(0, 0, 1, 0, 0.5f),
                  LookTesting::ColorPart(textColour))
            : ConstRCPtr<LLookTextDescriptor>();
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(
            LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(fill), {}, text))));
    }
    descriptor->GetSkinDescriptor()->SetLookList(looks);
    return descriptor;
}

// Texts are laid out by a renderer of the kind that paints them.
class ScopedGdiMeasuring {
public:
    ScopedGdiMeasuring()
    {
        SetApplicationRendererSource([r = m_renderer] { return RCPtr<LRenderer>(r.Get()); });
    }
    ~ScopedGdiMeasuring() { SetApplicationRendererSource(nullptr); }
    ScopedGdiMeasuring(const ScopedGdiMeasuring&) = delete;
    ScopedGdiMeasuring& operator=(const ScopedGdiMeasuring&) = delete;

private:
    RCPtr<LGDIRenderer> m_renderer{new LGDIRenderer()};
};

// Paints the control's tree into build/screenshots/std-4/<name>.png; the context is handed back
// for pixel checks.
inline RCPtr<LGDIRenderContextInfo> PaintScene(const std::string& name, LControl& root)
{
    std::filesystem::create_directories(std::filesystem::path(ScreenshotPath("std-4/x")).parent_path());
    const int32_t width = int32_t(root.GetSize().x), height = int32_t(root.GetSize().y);
    return RenderScreenshot("std-4/" + name, width, height, [&](LGDIRenderer& renderer) {
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, width, height});
        RCPtrArray<LControl> unclipped;
        root.Paint(renderer, dirty, &unclipped, false);
    });
}

inline uint32_t PixelAt(const RCPtr<LGDIRenderContextInfo>& context, int32_t x, int32_t y)
{
    return context->GetGraphics().ReadRows(x, y, 1, 1).front() | 0xFF000000u;
}

} // namespace KX::Testing
