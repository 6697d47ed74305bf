// A small window with a knob, a status bar along its bottom and the knob's tool tip, shown after
// the mouse rested on the knob, painted by the root window into the GDI renderer. Writes
// build/screenshots/status-tooltip.png.

#include "BasicControlsTestSupport.h"

#include "KXFramework/Application/RootWindowCalls.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/StatusBar.h"
#include "KXFramework/Controls/ToolTip.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/Screenshot.h"
#include "tests/support/JudgedPicture.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

constexpr int32_t kWidth = 320, kHeight = 160;
// Each part has its own opaque colour, so a single pixel tells which part was painted there.
constexpr uint32_t kGround = 0xFF26292E, kKnob = 0xFF3C78C8, kBar = 0xFFD8DADD, kTip = 0xFFFFF6C8;

class StatusToolTipScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda keeps its own reference to the renderer, which is why TearDown has to clear
        // the source again.
        SetApplicationRendererSource([r = renderer] { return RCPtr<LRenderer>(r.Get()); });
        renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, nullptr, true, context);
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(u"Test.Probe"), &CreateControlInstance<ProbeControl>);
        factory->RegisterControlClass(WideString(LToolTip::kSkinClassName), &CreateControlInstance<LToolTip>);
        factory->RegisterControlClass(WideString(LLabel::kSkinClassName), &CreateControlInstance<LLabel>);
        factory->RegisterControlClass(WideString(LStatusBar::kSkinClassName), &CreateControlInstance<LStatusBar>);
        // As the shipped skin has it: the tip floats over the window, past its control's edges.
        RCPtr<LLayoutDescriptor> floating = FixedLayout(0, 0, 150, 20);
        // The tip becomes a child of the knob, which is 48 wide while the tip is 150 wide;
        // clipping would cut it off at the knob's edge.
        floating->clip = false;
        floating->zOrder = 1000;
        RCPtr<LControlDescriptor> toolTip = Described(LToolTip::kSkinClassName, u"toolTip", floating, TextLooks(kTip, 0xFF000000));
        RCPtr<LControlDescriptor> knobDescriptor =
            Described(u"Test.Probe", u"knob", FixedLayout(40, 30, 48, 48), TextLooks(kKnob, 0), Strings({{u"TOOLTIP", u"Filter cutoff"}}));
        // The bar takes the lowest 22 rows, from 138 to 159, and its label is inset by 6 on both
        // sides, which leaves it 308 wide.
        RCPtr<LControlDescriptor> status = WithChildren(
            Described(LStatusBar::kSkinClassName, u"statusBar", FixedLayout(0, kHeight - 22, kWidth, 22), TextLooks(kBar, 0)),
            {Described(LLabel::kSkinClassName, u"label1", FixedLayout(6, 0, kWidth - 12, 22), TextLooks(kBar, 0xFF202020),
                Strings({{u"LABEL", u"Status:"}}))});
        RCPtr<LControlDescriptor> main =
            WithChildren(Described(u"Test.Probe", u"main", FixedLayout(0, 0, kWidth, kHeight), TextLooks(kGround, 0)), {knobDescriptor, status});
        // The tool tip stands beside main in the skin and not among its children, so the finished
        // window has no tip until the knob brings one up.
        factory->SetApplicationDescriptor(Application({AppSkin(u"Velmora", {main, toolTip})}));
        factory->SetCurrentSkin(0);
        services.client = {0, 0, kWidth, kHeight};
        // The root control is looked up by name in the current skin, so the application descriptor
        // and the skin have to be set before this.
        window->CreateRootControl(WideString(u"main"));
        window->GetRootControl()->SetRect({0, 0, kWidth, kHeight});
        knob = window->GetRootControl()->GetChildControl(WideString(u"knob"));
        bar = RCPtr<LStatusBar>(dynamic_cast<LStatusBar*>(window->GetRootControl()->GetChildControl(WideString(u"statusBar")).Get()));
        // The last hidden time belongs to the class and not to one tip, so it is reset to keep an
        // earlier test in the same process from influencing this one.
        LToolTip::SetLastHiddenTime(0);
    }
    void TearDown() override
    {
        // The control tree is taken out of the window first, then the window drops its own
        // references, and the renderer source goes last.
        window->SetRootControl(RCPtr<LControl>());
        window->ReleaseInternalReferences();
        SetApplicationRendererSource(nullptr);
    }

    RCPtr<LGDIRenderer> renderer{new LGDIRenderer()};
    RCPtr<LRenderContextInfo> context;
    RCPtr<ClockDrivenApp> app{new ClockDrivenApp()};
    KX::ControlTesting::FakeWindowOSServices services;
    // The window takes the renderer and the address of services, so it is declared after both;
    // members are destroyed in reverse order, and both outlive it.
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(renderer.Get()), &services)};
    RCPtr<LControl> knob;
    RCPtr<LStatusBar> bar;
};

TEST_F(StatusToolTipScreenshot, StatusBarAndAToolTipBelowTheMouse)
{
    ASSERT_TRUE(knob);
    ASSERT_TRUE(bar);
    EXPECT_EQ(RootWindowCalls::SetStatusBarText(*bar.Get(), WideString(u"Cutoff: 1.20 kHz"), true), S_OK);
    // The point lies inside the knob, which covers 40 to 88 across and 30 to 78 down. The services
    // and the move event must name the same place.
    services.mouse = {60, 50};
    window->OnMouseMove(services.mouse, 0);
    const RCPtr<LToolTip> tip(dynamic_cast<LToolTip*>(knob->GetChildControl(WideString(u"toolTip")).Get()));
    ASSERT_TRUE(tip);
    // Time moves only by hand: the clock goes on by 501 after the mouse came to rest, and one idle
    // pass then brings the tip to kShowing.
    app->Advance(501);
    tip->OnIdle();
    ASSERT_EQ(tip->GetState(), LToolTip::kShowing);

    renderer->RenderStart(context);
    // White is none of the four part colours, so an area the window failed to paint would not pass
    // for its ground.
    renderer->FillRect({0, 0, kWidth, kHeight}, ColorF().SetARGB(0xFFFFFFFF), false);
    RectList region;
    region.AddRect(PixelRect{0, 0, kWidth, kHeight});
    EXPECT_EQ(window->Paint(region), S_OK);
    renderer->RenderFinish(context);
    // The cast relies on the context having been made by the GDI renderer in SetUp.
    const Platform::DrawingSurface& pixels = static_cast<LGDIRenderContextInfo*>(context.Get())->GetGraphics();
    WriteJudgedPng(pixels, ScreenshotPath("status-tooltip"));

    EXPECT_EQ(Narrow(bar->GetStatusText()), "Cutoff: 1.20 kHz");
    const RCPtr<LControl> label = bar->GetChildControl(WideString(u"label1"));
    EXPECT_EQ(Narrow(label->GetText()), "Cutoff: 1.20 kHz");
    // Reads one pixel and forces its alpha to full, because the colour constants it is compared
    // with are opaque.
    auto at = [&](int32_t x, int32_t y) { return pixels.ReadRows(x, y, 1, 1).front() | 0xFF000000u; };
    EXPECT_EQ(at(4, 4), kGround) << "the window's ground";
    EXPECT_EQ(at(44, 34), kKnob) << "the knob, left of the tool tip";
    EXPECT_EQ(at(kWidth - 3, kHeight - 3), kBar) << "the status bar";
    const PointT<double> tipAt = tip->GetRootPosition();
    // The sample lies near the right end of the 150 wide tip and close to its top edge, where the
    // ground is expected and not the black text.
    EXPECT_EQ(at(int32_t(tipAt.x) + 146, int32_t(tipAt.y) + 2), kTip) << "the tool tip's ground, 20 below the mouse";
}

} // namespace
} // namespace KX::Testing
