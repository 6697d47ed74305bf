// A test button's looks after real input through the root window: the mouse moved over it shows
// its hover look, a press shows its pressed look. Both frames are painted by the root window into
// the GDI renderer and written side by side to build/screenshots/ctl-3/hover-press.png: hover on
// the left, pressed (and so focused, with its ring) on the right.

#include "../Controls/ButtonFaceLooks.h"
#include "DragTestSupport.h"

#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Platform/Drawing/DrawingSurface.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/Screenshot.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace KX::ControlTesting {
namespace {

constexpr int32_t kShotWidth = 160, kShotHeight = 64, kShotGap = 8;

// The faces are drawn in code, with no visual parts the hit test could find: the button says
// itself where it is opaque.
class SolidHoverButton : public LButton {
public:
    using LButton::LButton;
    bool IsTransparentAt(PointT<double>) override { return false; }
};

// The dark ground behind the button, drawn as the panel's content: a look made in code has no
// client part, and the hit test reaches children only through a showing look's client part.
class DarkHoverPanel : public LPanel {
public:
    using LPanel::LPanel;
    HRESULT DrawContent(LRenderer& renderer) override
    {
        renderer.FillRect({0, 0, kShotWidth, kShotHeight}, Testing::Argb(0xFF1B1D21u), true);
        return S_OK;
    }
};

class HoverPressScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.client = {0, 0, kShotWidth, kShotHeight};
        renderer->InitRenderContextInfo({0, 0, kShotWidth, kShotHeight}, nullptr, true, context);
        panel = Placed<DarkHoverPanel>(nullptr, "panel", {0, 0, kShotWidth, kShotHeight});
        window->SetRootControl(RCPtr<LControl>(panel.Get()));
        button = Placed<SolidHoverButton>(panel.Get(), "button", {32, 18, 96, 28});
        for (int32_t look = 0; look < int32_t(LButton::kLookCount); ++look)
            button->AddLook(RCPtr<LLook>(new Testing::FaceLook(look)));
        // Looks take their size from the control's rectangle.
        button->SetRect({32, 18, 97, 28});
        button->SetRect({32, 18, 96, 28});
        button->ShowLook(LButton::kNormal);
    }
    void TearDown() override
    {
        window->SetRootControl(RCPtr<LControl>());
        window->ReleaseInternalReferences();
    }
    // The window's whole client area as the root window paints it.
    std::vector<uint32_t> Frame()
    {
        renderer->RenderStart(context);
        RectList region;
        region.AddRect(PixelRect{0, 0, kShotWidth, kShotHeight});
        EXPECT_EQ(window->Paint(region), S_OK);
        renderer->RenderFinish(context);
        return static_cast<LGDIRenderContextInfo*>(context.Get())->GetGraphics().ReadRows(0, 0, kShotWidth, kShotHeight);
    }
    static uint32_t At(const std::vector<uint32_t>& frame, int32_t x, int32_t y)
    {
        return frame.at(size_t(y * kShotWidth + x)) | 0xFF000000u;
    }

    RCPtr<ClockApp> app{new ClockApp()};
    FakeWindowOSServices services;
    RCPtr<LGDIRenderer> renderer{new LGDIRenderer()};
    RCPtr<LRenderContextInfo> context;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(renderer.Get()), &services)};
    RCPtr<DarkHoverPanel> panel;
    RCPtr<SolidHoverButton> button;
};

TEST_F(HoverPressScreenshot, HoverThenPressedLooksAfterInput)
{
    ASSERT_EQ(button->GetActiveLookIndex(), int32_t(LButton::kNormal));
    services.mouse = {80, 30};
    window->OnMouseMove({80, 30}, 0);
    ASSERT_EQ(window->GetHoverControl().Get(), static_cast<LControl*>(button.Get()));
    EXPECT_EQ(button->GetActiveLookIndex(), int32_t(LButton::kHover));
    const std::vector<uint32_t> hover = Frame();

    services.mouseButtons = MouseButtons::kLeft;
    window->OnMouseButton(MouseButtonKinds::kDown, MouseButtons::kLeft, 0, {80, 30});
    EXPECT_EQ(button->GetActiveLookIndex(), int32_t(LButton::kFocusedPressed)) << "the press also gave it the focus";
    const std::vector<uint32_t> pressed = Frame();

    EXPECT_EQ(At(hover, 80, 32), 0xFF454A53u) << "the hover face";
    EXPECT_EQ(At(pressed, 80, 32), 0xFF1F2227u) << "the pressed face";
    EXPECT_EQ(At(hover, 4, 4), 0xFF1B1D21u) << "the panel around the button";

    // Both frames side by side, hover first.
    const int32_t width = 2 * kShotWidth + kShotGap;
    Platform::DrawingSurface image(width, kShotHeight);
    for (int32_t y = 0; y < kShotHeight; ++y) {
        for (int32_t x = 0; x < kShotGap; ++x)
            image.SetPixel(kShotWidth + x, y, 0xFFFFFFFFu);
        for (int32_t x = 0; x < kShotWidth; ++x) {
            image.SetPixel(x, y, At(hover, x, y));
            image.SetPixel(kShotWidth + kShotGap + x, y, At(pressed, x, y));
        }
    }
    std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "ctl-3");
    Testing::WriteJudgedPng(image, Testing::ScreenshotPath("ctl-3/hover-press"));

    services.mouseButtons = 0;
    window->OnMouseButton(MouseButtonKinds::kUp, MouseButtons::kLeft, 0, {80, 30});
    EXPECT_EQ(button->GetActiveLookIndex(), int32_t(LButton::kFocusedHover)) << "released over the button";
}

} // namespace
} // namespace KX::ControlTesting
