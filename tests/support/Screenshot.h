#pragma once
// Paints a scene into an offscreen context of the GDI+ renderer and writes it to
// build/screenshots/<name>.png, so a look at the file shows what a window would.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <functional>
#include <string>

namespace KX::Testing {

inline std::string ScreenshotPath(const std::string& name)
{
    const std::filesystem::path folder = KXTest::BuildPaths::screenshotFolder;
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}

// Every control of the tree re-sized once, so its looks take the control's size.
inline void SizeLooks(LControl& control)
{
    const RectT<double> rect = control.GetRect();
    control.SetRect({rect.x, rect.y, rect.width + 1, rect.height});
    control.SetRect(rect);
    for (uint32_t index = 0; index < control.GetChildCount(); ++index)
        SizeLooks(*control.GetChildAt(index));
}

// Paints on a white background; the context is handed back for pixel checks.
inline RCPtr<LGDIRenderContextInfo> RenderScreenshot(const std::string& name, int32_t width, int32_t height,
    const std::function<void(LGDIRenderer&)>& paint)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    RCPtr<LRenderContextInfo> context;
    renderer->InitRenderContextInfo({0, 0, width, height}, nullptr, true, context);
    auto* gdi = static_cast<LGDIRenderContextInfo*>(context.Get());
    renderer->RenderStart(context);
    renderer->FillRect({0, 0, width, height}, ColorF().SetARGB(0xFFFFFFFF), false);
    paint(*renderer);
    renderer->RenderFinish(context);
    WriteJudgedPng(gdi->GetGraphics(), ScreenshotPath(name));
    return RCPtr<LGDIRenderContextInfo>(gdi);
}

} // namespace KX::Testing
