#pragma once
// The editor's views as pictures: the fixture of EditorPanelsTestSupport.h with the root in a
// window of the GDI renderer, controls made in any of the descriptor's skins, and Shoot, which
// paints the root and writes build/screenshots/<folder>/<name>.png.

#include "EditorPanelsTestSupport.h"

#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/Screenshot.h"

#include <filesystem>

namespace KX::Testing {

inline constexpr uint32_t kWindowColour = 0xFF1B1D21u;

class PanelScreenshotFixture : public EditorPanelsFixture {
protected:
    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        // Texts measure with the renderer that draws them.
        SetApplicationRendererSource([gdi = gdi] { return RCPtr<LRenderer>(gdi.Get()); });
        // The root is the window's, so that an opening list finds the room it has below.
        LControl::SetRootWindow(RCPtr<LControl>(root.Get()), window);
    }
    void TearDown() override
    {
        LControl::SetRootWindow(RCPtr<LControl>(root.Get()), RCPtr<LRootWindow>());
        EditorPanelsFixture::TearDown();
    }

    // Moves a section panel made from the editor panel's record to a place on the picture: its
    // own layout, which the root's layout follows.
    static void Place(LControl& panel, double x, double y)
    {
        panel.GetLayout()->xPosition.absOffset = x;
        panel.GetLayout()->yPosition.absOffset = y;
        panel.SetRect({x, y, panel.GetSize().x, panel.GetSize().y});
    }
    // The picture's path below build/screenshots is folder/name.png.
    void Shoot(const std::string& folder, const std::string& name, int32_t width, int32_t height)
    {
        std::filesystem::create_directories(std::filesystem::path(KX_SCREENSHOT_DIR) / folder);
        root->SetRect({0, 0, double(width), double(height)});
        SizeLooks(*root);
        RCPtr<LRenderContextInfo> context;
        gdi->InitRenderContextInfo({0, 0, width, height}, nullptr, true, context);
        auto* target = static_cast<LGDIRenderContextInfo*>(context.Get());
        gdi->RenderStart(context);
        gdi->FillRect({0, 0, width, height}, ColorF().SetARGB(kWindowColour), false);
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, width, height});
        // The window paints the tree, then the controls that leave their parents' clip (an open list).
        window->PaintTree(*root, dirty, false);
        gdi->RenderFinish(context);
        target->GetGraphics().WritePng(ScreenshotPath(folder + "/" + name));
    }

    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    KX::testing::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(gdi.Get()), &services)};
};

} // namespace KX::Testing
