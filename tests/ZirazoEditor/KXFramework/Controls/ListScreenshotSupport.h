#pragma once
// Pictures of list controls: the window paints with the GDI+ renderer into an offscreen picture
// written under build/screenshots/<folder>/, with solid looks on the bar pieces (which the skins
// draw from art) and every look sized to its control.

#include "ListBoxTestSupport.h"

#include "tests/support/Argb.h"
#include "tests/support/Screenshot.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <string>

namespace KX::Testing {

inline constexpr double kTallRow = 20;

// A solid look for the bar pieces, which the skins draw from art.
class SolidLook : public LLook {
public:
    explicit SolidLook(uint32_t fill) : m_fill(fill) {}
    int32_t DrawClientPart(LRenderer& renderer, const RectList&) override
    {
        const PointT<int32_t> size = GetSize();
        renderer.FillRect({0, 0, size.x, size.y}, Argb(m_fill), true);
        return 1;
    }
    int32_t DrawNonClientParts(LRenderer&, const RectList&) override { return 1; }
    int32_t DrawLabelText(LRenderer&, const RectList&, PointT<double>) override { return 1; }

private:
    uint32_t m_fill;
};

inline void DressBars(LControl& control)
{
    const std::string name = Narrow(control.GetName());
    uint32_t fill = 0;
    if (name == "vBar" || name == "hBar" || name == "channel" || name == "corner")
        fill = 0xFF1E2024u;
    else if (name == "thumb")
        fill = 0xFF5C636Du;
    if (fill != 0 && control.GetLookCount() == 0) {
        control.AddLook(RCPtr<LLook>(new SolidLook(fill)));
        control.ShowLook(0);
    }
    for (uint32_t index = 0; index < control.GetChildCount(); ++index)
        DressBars(*control.GetChildAt(index));
}

class ListScreenshot : public ListWindowFixture {
protected:
    // The window paints with the renderer that writes the picture.
    ListScreenshot()
    {
        renderer.renderer->lineHeight = int32_t(kTallRow) - 1;
        window = RCPtr<LRootWindow>(new LRootWindow(RCPtr<LRenderer>(gdi.Get()), &services));
    }
    // Written under build/screenshots/<folder>/.
    RCPtr<LGDIRenderContextInfo> Shoot(const char* name, int32_t width, int32_t height)
    {
        std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / folder);
        DressBars(*main_);
        SizeLooks(*main_);
        RCPtr<LRenderContextInfo> context;
        gdi->InitRenderContextInfo({0, 0, width, height}, nullptr, true, context);
        auto* target = static_cast<LGDIRenderContextInfo*>(context.Get());
        gdi->RenderStart(context);
        gdi->FillRect({0, 0, width, height}, Argb(0xFFFFFFFFu), false);
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, width, height});
        window->PaintTree(*main_, dirty, false);
        gdi->RenderFinish(context);
        WriteJudgedPng(target->GetGraphics(), ScreenshotPath(folder + "/" + name));
        return RCPtr<LGDIRenderContextInfo>(target);
    }
    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    std::string folder = "list-1";
    static uint32_t Pixel(const RCPtr<LGDIRenderContextInfo>& context, int32_t x, int32_t y)
    {
        return context->GetGraphics().ReadRows(x, y, 1, 1).front() | 0xFF000000u;
    }
};

} // namespace KX::Testing
