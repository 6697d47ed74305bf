// One window before and after a switch between two skins, and a control showing its tool tip.
// Writes build/screenshots/shell-2/skin-a.png (dark skin: blue header, two boxes side by side),
// skin-b.png (the same window in the light skin: amber header, the boxes stacked, a footer only
// this skin has) and tooltip.png (a tool tip below the mouse, over the panel it belongs to).

#include "tests/ZirazoEditor/KXFramework/Controls/BasicControlsTestSupport.h"

#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Controls/ToolTip.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/Screenshot.h"
#include "tests/support/JudgedPicture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace KX::Testing {
namespace {

// Skins are built in code as descriptors, handed to the control factory, and shown by a root
// window that runs on fake OS services but paints with a real GDI renderer. PaintSkinWindow turns
// the control tree into a PNG and returns its context, from which SkinPixelAt reads single pixels
// to compare with the skin's fill colours. The factory needs its application descriptor and
// current skin before Open, because Open creates the root control by the name "main". The size
// here is shared by the skins, the fake client area and the picture, so the sample points hold for
// all of them.
constexpr int32_t kSkinWidth = 360, kSkinHeight = 220;

RCPtr<LControlDescriptor> SkinLabel(const char16_t* name, RectT<double> rect, uint32_t fill, uint32_t text, const char16_t* label)
{
    return Described(u"Framework.Label", name, FixedLayout(rect.x, rect.y, rect.width, rect.height), TextLooks(fill, text),
        Strings({{u"LABEL", label}}));
}

// The title's rect is relative to the box and leaves 8 pixels free on both sides: in a box 150
// wide it is 150 - 16 = 134 wide. The title repeats the box's fill, so it does not show as a
// patch.
RCPtr<LControlDescriptor> SkinBox(const char16_t* name, RectT<double> rect, uint32_t fill, uint32_t text, const char16_t* title)
{
    return WithChildren(Described(u"Framework.Panel", name, FixedLayout(rect.x, rect.y, rect.width, rect.height), TextLooks(fill, 0)),
        {SkinLabel(u"title", {8, 6, rect.width - 16, 22}, fill, text, title)});
}

// The boxes cover x 20 to 170 and 190 to 340, which leaves 20 pixels at both edges and between
// them. The control names must match those in LightSkin, since a switch keeps a child by its name.
RCPtr<LAppSkin> DarkSkin()
{
    return AppSkin(u"Night", {WithChildren(Described(u"Framework.Panel", u"main", FixedLayout(0, 0, kSkinWidth, kSkinHeight), TextLooks(0xFF1E2530, 0)),
        {SkinLabel(u"header", {0, 0, kSkinWidth, 36}, 0xFF2F6FB0, 0xFFFFFFFF, u"Velmora"),
            SkinBox(u"filter", {20, 56, 150, 140}, 0xFF34404F, 0xFFD8E0EA, u"Filter"),
            SkinBox(u"envelope", {190, 56, 150, 140}, 0xFF34404F, 0xFFD8E0EA, u"Envelope")})});
}

// Stacked boxes cover y 50 to 110 and 118 to 178; the footer runs from 194 to 220, the window's
// bottom edge.
RCPtr<LAppSkin> LightSkin()
{
    return AppSkin(u"Day", {WithChildren(Described(u"Framework.Panel", u"main", FixedLayout(0, 0, kSkinWidth, kSkinHeight), TextLooks(0xFFF2EBDD, 0)),
        {SkinLabel(u"header", {0, 0, kSkinWidth, 36}, 0xFFD9822B, 0xFF2A1A08, u"Velmora"),
            SkinBox(u"filter", {20, 50, 320, 60}, 0xFFE4D6BE, 0xFF3A2E20, u"Filter"),
            SkinBox(u"envelope", {20, 118, 320, 60}, 0xFFE4D6BE, 0xFF3A2E20, u"Envelope"),
            SkinLabel(u"footer", {0, 194, kSkinWidth, 26}, 0xFFCDBFA5, 0xFF3A2E20, u"Only the day skin has a footer")})});
}

// Paints the window's tree (the tool tip floats over its siblings) into a PNG.
RCPtr<LGDIRenderContextInfo> PaintSkinWindow(const std::string& name, LRootWindow& window, const RCPtr<LGDIRenderer>& renderer)
{
    // The name carries a subfolder such as "shell-2", which has to exist before the PNG is
    // written.
    std::filesystem::create_directories(std::filesystem::path(ScreenshotPath(name)).parent_path());
    RCPtr<LRenderContextInfo> context;
    renderer->InitRenderContextInfo({0, 0, kSkinWidth, kSkinHeight}, nullptr, true, context);
    // The cast is unchecked and holds because the context was made by an LGDIRenderer.
    auto* gdi = static_cast<LGDIRenderContextInfo*>(context.Get());
    renderer->RenderStart(context);
    renderer->FillRect({0, 0, kSkinWidth, kSkinHeight}, ColorF().SetARGB(0xFFFFFFFF), false);
    // The dirty list covers the whole window, so no control is left out of the picture.
    RectList dirty;
    dirty.AddRect(PixelRect{0, 0, kSkinWidth, kSkinHeight});
    window.PaintTree(*window.GetRootControl().Get(), dirty, false);
    renderer->RenderFinish(context);
    WriteJudgedPng(gdi->GetGraphics(), ScreenshotPath(name));
    // Another counted pointer to the same context keeps it alive for pixel reads after the local
    // one is gone.
    return RCPtr<LGDIRenderContextInfo>(gdi);
}

// Alpha is forced to opaque, so a comparison depends on red, green and blue alone: 0x002F6FB0
// reads as 0xFF2F6FB0.
uint32_t SkinPixelAt(const RCPtr<LGDIRenderContextInfo>& context, int32_t x, int32_t y)
{
    return context->GetGraphics().ReadRows(x, y, 1, 1).front() | 0xFF000000u;
}

class SkinScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*app->GetControlFactory(), recorded);
        services.client = {0, 0, kSkinWidth, kSkinHeight};
        // This time is static and would otherwise carry over from a test that ran earlier in the
        // same process.
        LToolTip::SetLastHiddenTime(0);
    }
    void TearDown() override
    {
        app->RemoveRootWindow(window);
        window->SetRootControl(RCPtr<LControl>());
    }
    void Open()
    {
        window->CreateRootControl(WideString(u"main"));
        window->GetRootControl()->SetRect({0, 0, kSkinWidth, kSkinHeight});
        app->AddRootWindow(window);
    }

    // Members are destroyed in reverse order, so the window goes before the renderer and the
    // services it was given by address.
    KXTest::ScopedApplicationRenderer scoped;
    RCPtr<ClockDrivenApp> app{new ClockDrivenApp()};
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LGDIRenderer> renderer{new LGDIRenderer()};
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(renderer.Get()), &services)};
};

TEST_F(SkinScreenshot, OneWindowBeforeAndAfterASkinSwitch)
{
    app->GetControlFactory()->SetApplicationDescriptor(Application({DarkSkin(), LightSkin()}));
    app->GetControlFactory()->SetCurrentSkin(0);
    Open();
    ASSERT_TRUE(window->GetRootControl());
    const RCPtr<LControl> filter = window->GetRootControl()->GetChildControl(WideString(u"filter"));
    const RCPtr<LGDIRenderContextInfo> before = PaintSkinWindow("shell-2/skin-a", *window, renderer);
    EXPECT_EQ(SkinPixelAt(before, 5, 5), 0xFF2F6FB0u);
    // The boxes end at y 196, so this point shows the bare main panel.
    EXPECT_EQ(SkinPixelAt(before, 100, 210), 0xFF1E2530u);

    ASSERT_EQ(app->SetSkin(1), S_OK);
    window->GetRootControl()->SetRect({0, 0, kSkinWidth, kSkinHeight});
    EXPECT_EQ(window->GetRootControl()->GetChildControl(WideString(u"filter")), filter);
    const RCPtr<LGDIRenderContextInfo> after = PaintSkinWindow("shell-2/skin-b", *window, renderer);
    EXPECT_EQ(SkinPixelAt(after, 5, 5), 0xFFD9822Bu);
    // In the dark skin this point lay in the envelope box, which began at x 190.
    EXPECT_EQ(SkinPixelAt(after, 300, 100), 0xFFE4D6BEu) << "the filter box now spans the window";
    EXPECT_EQ(SkinPixelAt(after, 5, 215), 0xFFCDBFA5u) << "the footer only the new skin has";
}

TEST_F(SkinScreenshot, AToolTipBelowTheMouse)
{
    RCPtr<LControlDescriptor> toolTip = Described(LToolTip::kSkinClassName, u"toolTip", FixedLayout(0, 0, 150, 22),
        TextLooks(0xFFFFF6C8, 0xFF202020));
    // The tip is a child of the 48 pixel wide panel, so with clipping on, its 150 pixels would be
    // cut at the panel's edge.
    toolTip->GetLayout()->clip = false;
    RCPtr<LControlDescriptor> cutoff = Described(u"Framework.Panel", u"cutoff", FixedLayout(40, 60, 48, 48),
        TextLooks(0xFF4E8EEB, 0), Strings({{u"TOOLTIP", u"Cutoff: 1.2 kHz"}}));
    // The tip's descriptor stands beside "main" as a second top-level entry of the skin, not among
    // the children of the panel that shows it.
    RCPtr<LAppSkin> skin = AppSkin(u"Night",
        {WithChildren(Described(u"Framework.Panel", u"main", FixedLayout(0, 0, kSkinWidth, kSkinHeight), TextLooks(0xFF1E2530, 0)),
             {SkinLabel(u"header", {0, 0, kSkinWidth, 36}, 0xFF2F6FB0, 0xFFFFFFFF, u"Filter"), cutoff}),
            toolTip});
    app->GetControlFactory()->SetApplicationDescriptor(Application({skin}));
    app->GetControlFactory()->SetCurrentSkin(0);
    Open();
    const RCPtr<LControl> knob = window->GetRootControl()->GetChildControl(WideString(u"cutoff"));
    ASSERT_TRUE(knob);
    services.mouse = {70, 84};
    window->OnMouseMove(services.mouse, 0);
    const RCPtr<LToolTip> tip(dynamic_cast<LToolTip*>(knob->GetChildControl(WideString(u"toolTip")).Get()));
    ASSERT_TRUE(tip);
    // Time moves by hand, and the tip notices it in OnIdle, so both calls are needed before it
    // shows.
    app->Advance(501);
    tip->OnIdle();
    ASSERT_EQ(tip->GetState(), LToolTip::kShowing);
    const RCPtr<LGDIRenderContextInfo> shot = PaintSkinWindow("shell-2/tooltip", *window, renderer);
    EXPECT_EQ(SkinPixelAt(shot, 60, 80), 0xFF4E8EEBu) << "the control";
    // The point is taken from the tip's own position, so the check does not depend on where
    // exactly the tip was placed.
    EXPECT_EQ(SkinPixelAt(shot, int32_t(tip->GetRootPosition().x) + 140, int32_t(tip->GetRootPosition().y) + 2), 0xFFFFF6C8u)
        << "the tool tip, past its owner's edge";
}

} // namespace
} // namespace KX::Testing
