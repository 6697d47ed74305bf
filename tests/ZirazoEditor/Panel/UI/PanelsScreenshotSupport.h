#pragma once
// Pictures of the editor's panels: PanelsScreenshot<Fixture> makes the test root the window's
// (so that an opening list finds the room below it and texts measure with the renderer that
// draws them) and Shoot paints the whole tree into build/screenshots/<folder>/<name>.png.

#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/Screenshot.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <string>

namespace KX::Testing {

inline constexpr uint32_t kScreenshotWindowColour = 0xFF1B1D21u;

template <class Fixture>
class PanelsScreenshot : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        SetApplicationRendererSource([gdi = gdi] { return RCPtr<LRenderer>(gdi.Get()); });
        LControl::SetRootWindow(RCPtr<LControl>(this->root.Get()), window);
    }
    void TearDown() override
    {
        LControl::SetRootWindow(RCPtr<LControl>(this->root.Get()), RCPtr<LRootWindow>());
        Fixture::TearDown();
    }
    void Shoot(const std::string& folder, const std::string& name, int32_t width, int32_t height)
    {
        std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / folder);
        this->root->SetRect({0, 0, double(width), double(height)});
        SizeLooks(*this->root);
        RCPtr<LRenderContextInfo> context;
        gdi->InitRenderContextInfo({0, 0, width, height}, nullptr, true, context);
        auto* target = static_cast<LGDIRenderContextInfo*>(context.Get());
        gdi->RenderStart(context);
        gdi->FillRect({0, 0, width, height}, ColorF().SetARGB(kScreenshotWindowColour), false);
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, width, height});
        // The window paints the tree, then the controls that leave their parents' clip (an open list).
        window->PaintTree(*this->root, dirty, false);
        gdi->RenderFinish(context);
        WriteJudgedPng(target->GetGraphics(), ScreenshotPath(folder + "/" + name));
    }
    // Moves a panel to a place on the picture: its own layout, which the root's layout follows.
    static void Place(LControl& panel, double x, double y)
    {
        panel.GetLayout()->xPosition.absOffset = x;
        panel.GetLayout()->yPosition.absOffset = y;
        panel.SetRect({x, y, panel.GetSize().x, panel.GetSize().y});
    }

    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(gdi.Get()), &services)};
};

} // namespace KX::Testing
