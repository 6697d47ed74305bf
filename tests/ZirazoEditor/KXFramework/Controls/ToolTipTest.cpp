// The tool tip's timing on the application's millisecond clock (driven by the test, with explicit
// idle passes) and its placement below the mouse inside the window.

#include "BasicControlsTestSupport.h"

#include "KXFramework/Controls/ToolTip.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Follows a tool tip from waiting to showing to hidden on a clock that the tests move by hand.
// Start makes the tip wait or shows it at once, and after each Advance a call to OnIdle lets it
// react to the new time. The first fixture creates the tip itself and calls it directly; the
// second goes through a root window, which makes the tip from the skin once the mouse is over the
// knob. The time of the last hiding is kept by the class and not by one tip, so both set-ups reset
// it.
class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app->GetControlFactory()->RegisterControlClass(WideString(u"Test.Probe"), &CreateControlInstance<ProbeControl>);
        app->GetControlFactory()->RegisterControlClass(WideString(LToolTip::kSkinClassName), &CreateControlInstance<LToolTip>);
        top = app->GetControlFactory()->CreateControl(Described(u"Test.Probe", u"top", FixedLayout(0, 0, 400, 300)), {});
        // The tip takes the mouse position and the client size from this window when it is placed.
        LControl::SetRootWindow(top, RCPtr<LRootWindow>(window.Get()));
        owner = app->GetControlFactory()->CreateControl(Described(u"Test.Probe", u"knob", FixedLayout(50, 40, 48, 48)), top);
        // A time left by an earlier test could let the next tip skip its wait.
        LToolTip::SetLastHiddenTime(0);
    }
    // Undoes the SetRootWindow of SetUp while the window and the controls still exist.
    void TearDown() override { LControl::SetRootWindow(top, RCPtr<LRootWindow>()); }

    RCPtr<LToolTip> MakeToolTip(double width = 100, double height = 20)
    {
        // The tip becomes a child of owner but is not started; the test calls Start or
        // PlaceAtMouse itself.
        const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(
            Described(LToolTip::kSkinClassName, u"toolTip", FixedLayout(0, 0, width, height, 2147483647),
                TextLooks(0xFFFFFFE0, 0xFF000000)),
            owner);
        RCPtr<LToolTip> tip(dynamic_cast<LToolTip*>(control.Get()));
        tip->SetText(WideString(u"Cutoff of the filter"));
        return tip;
    }
    // Both halves are needed: a tip that hides turns invisible at once but keeps its parent until
    // that control's next idle step.
    bool Shows(const RCPtr<LToolTip>& tip) const { return tip->GetLayout()->visible && tip->GetParent() != nullptr; }
    // The tool tip's position in the window's client area.
    PointT<double> WindowPosition(const RCPtr<LToolTip>& tip) const { return tip->GetRootPosition(); }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockDrivenApp> app{new ClockDrivenApp()};
    RCPtr<MouseWindow> window{new MouseWindow(400, 300)};
    RCPtr<LControl> top;
    RCPtr<LControl> owner;
};

TEST_F(ToolTipTest, ShownAfterHalfASecondAndHiddenAfterFiveSeconds)
{
    window->mouse = {60, 50};
    const RCPtr<LToolTip> tip = MakeToolTip();
    EXPECT_FALSE(Shows(tip)) << "created hidden";
    EXPECT_TRUE(tip->IsNotFocusable(false));
    tip->Start();
    EXPECT_EQ(tip->GetState(), LToolTip::kWaiting);
    // Start asks for idle calls, and the request has to be given back: the count is 0 again at the
    // end of the test.
    EXPECT_EQ(tip->GetIdleRequestCount(), 1);
    // The delay is compared strictly: at 500 ms the tip still waits, at 501 it shows.
    app->Advance(500);
    tip->OnIdle();
    EXPECT_FALSE(Shows(tip)) << "500 ms is not more than the delay";
    app->Advance(1);
    tip->OnIdle();
    EXPECT_TRUE(Shows(tip));
    EXPECT_EQ(WindowPosition(tip).x, 60);
    EXPECT_EQ(WindowPosition(tip).y, 70) << "20 below the mouse";
    // The five seconds count from the showing at 501 ms, not from Start: at 5501 the tip is still
    // there, at 5502 it hides.
    app->Advance(5000);
    tip->OnIdle();
    EXPECT_TRUE(Shows(tip));
    app->Advance(1);
    tip->OnIdle();
    EXPECT_EQ(tip->GetState(), LToolTip::kHidden);
    EXPECT_FALSE(tip->GetLayout()->visible) << "hidden at once";
    owner->RunIdleStep();
    EXPECT_EQ(tip->GetParent(), nullptr) << "removed from its control at its next idle step";
    EXPECT_EQ(owner->GetChildControl(WideString(u"toolTip")), nullptr);
    EXPECT_EQ(tip->GetIdleRequestCount(), 0);
    // The hiding is recorded with the clock's present time, which the next tip's Start compares
    // with its own.
    EXPECT_EQ(LToolTip::GetLastHiddenTime(), app->timeMs);
}

TEST_F(ToolTipTest, WithinFiftyMillisecondsOfAnotherHidingItShowsAtOnce)
{
    struct Case {
        // Milliseconds between the hiding of the first tip and the start of the second.
        uint32_t after;
        bool atOnce;
    };
    // 49 and 50 mark the border: the second tip skips its wait only while fewer than 50 ms have
    // passed.
    for (const Case test : {Case{0, true}, Case{49, true}, Case{50, false}, Case{400, false}}) {
        const RCPtr<LToolTip> first = MakeToolTip();
        first->Start();
        // The first tip has to be really showing, because hiding a waiting one would not record a
        // time.
        app->Advance(501);
        first->OnIdle();
        ASSERT_TRUE(Shows(first));
        first->Hide();
        app->Advance(test.after);
        const RCPtr<LToolTip> second = MakeToolTip();
        second->Start();
        EXPECT_EQ(Shows(second), test.atOnce) << test.after << " ms after";
        EXPECT_EQ(second->GetState(), test.atOnce ? LToolTip::kShowing : LToolTip::kWaiting) << test.after;
        second->Hide();
        // In the first two cases the second tip was showing when hidden, which records a new time.
        // A full second puts the next round far outside the 50 ms.
        app->Advance(1000);
    }
}

TEST_F(ToolTipTest, AWaitingToolTipHiddenDoesNotCountAsHidingAShownOne)
{
    const RCPtr<LToolTip> first = MakeToolTip();
    first->Start();
    // 100 ms is within the delay, so the tip is still waiting when it is hidden and the recorded
    // time stays 0. The second tip starts in the same millisecond and still has to wait.
    app->Advance(100);
    first->Hide();
    EXPECT_EQ(LToolTip::GetLastHiddenTime(), 0u);
    const RCPtr<LToolTip> second = MakeToolTip();
    second->Start();
    EXPECT_EQ(second->GetState(), LToolTip::kWaiting);
    second->Hide();
}

TEST_F(ToolTipTest, PlacedInsideTheWindowAtItsRightAndBottomEdgesAndNeverNegative)
{
    // The mouse is given in the window's client coordinates, and expected is the tip's position in
    // the same coordinates.
    struct Case {
        const char* what;
        PointT<int32_t> mouse;
        double width, height;
        PointT<double> expected;
    };
    // The window is 400 by 300. The tip goes to the mouse's x and to 20 below its y, is pulled
    // back to at most 400 less its width and 300 less its height, and is then raised to 0 if
    // negative. With the mouse at (399, 299) and a tip of 100 by 20, (399, 319) becomes (300,
    // 280). A tip 400 high would end at -100, so its y is 0.
    const Case cases[] = {
        {"below the mouse", {100, 100}, 100, 20, {100, 120}},
        {"right edge", {350, 100}, 100, 20, {300, 120}},
        {"bottom edge", {100, 270}, 100, 20, {100, 280}},
        {"both edges", {399, 299}, 100, 20, {300, 280}},
        {"taller than the window", {10, 10}, 100, 400, {10, 0}},
        {"left of the window", {-30, 10}, 100, 20, {0, 30}},
    };
    for (const Case& test : cases) {
        window->mouse = test.mouse;
        const RCPtr<LToolTip> tip = MakeToolTip(test.width, test.height);
        // Called without Start, so the placement is checked apart from the clock and the tip's
        // state.
        tip->PlaceAtMouse();
        EXPECT_EQ(WindowPosition(tip).x, test.expected.x) << test.what;
        EXPECT_EQ(WindowPosition(tip).y, test.expected.y) << test.what;
        tip->Hide();
    }
}

TEST_F(ToolTipTest, ALongTextIsLimitedToTheWindowWidthLessEight)
{
    const RCPtr<LToolTip> tip = MakeToolTip(1000, 20);
    tip->Start();
    LimitPlacement minimum;
    LimitPlacement maximum;
    // The layout asks for 1000, but the window is 400 wide, which leaves 400 - 8 = 392.
    tip->GetSizeLimits(0, minimum, maximum);
    EXPECT_EQ(maximum.reference, kLimitSelf);
    EXPECT_EQ(maximum.absOffset, 392);
    EXPECT_LE(tip->GetSize().x, 392);
    tip->Hide();
}

TEST_F(ToolTipTest, WithoutAWindowItIsNotPlaced)
{
    // The window goes before the tip is made, so PlaceAtMouse has no mouse position or client size
    // to work with and must leave the position alone.
    LControl::SetRootWindow(top, RCPtr<LRootWindow>());
    const RCPtr<LToolTip> tip = MakeToolTip();
    const PointT<double> before = tip->GetPosition();
    tip->PlaceAtMouse();
    EXPECT_EQ(tip->GetPosition().x, before.x);
    EXPECT_EQ(tip->GetPosition().y, before.y);
    tip->Hide();
}

// Through a root window: the mouse resting on a control with tool-tip text makes its tool tip
// from the skin's "toolTip", and a key or a click hides it.
class ToolTipWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(u"Test.Probe"), &CreateControlInstance<ProbeControl>);
        factory->RegisterControlClass(WideString(LToolTip::kSkinClassName), &CreateControlInstance<LToolTip>);
        // The tip's descriptor stands beside "main" in the skin, not below the knob; the knob
        // itself brings only the TOOLTIP text.
        RCPtr<LControlDescriptor> toolTip =
            Described(LToolTip::kSkinClassName, u"toolTip", FixedLayout(0, 0, 120, 20), TextLooks(0xFFFFFFE0, 0xFF000000));
        RCPtr<LControlDescriptor> knob =
            Described(u"Test.Probe", u"knob", FixedLayout(50, 40, 48, 48), TextLooks(0xFF3060C0, 0), Strings({{u"TOOLTIP", u"Cutoff"}}));
        RCPtr<LControlDescriptor> main = WithChildren(Described(u"Test.Probe", u"main", FixedLayout(0, 0, 400, 300), TextLooks(0xFF202020, 0)), {knob});
        factory->SetApplicationDescriptor(Application({AppSkin(u"Velmora", {main, toolTip})}));
        // The skin has to be set and chosen before CreateRootControl, which finds "main" by its
        // name.
        factory->SetCurrentSkin(0);
        services.client = {0, 0, 400, 300};
        window->CreateRootControl(WideString(u"main"));
        // A top-level control is not laid out by its window yet: it is given the client area.
        window->GetRootControl()->SetRect({0, 0, 400, 300});
        knobControl = window->GetRootControl()->GetChildControl(WideString(u"knob"));
        LToolTip::SetLastHiddenTime(0);
    }
    void TearDown() override { window->SetRootControl(RCPtr<LControl>()); }

    RCPtr<LToolTip> ToolTip() const
    {
        // Null while the knob has no tip as a child.
        return RCPtr<LToolTip>(dynamic_cast<LToolTip*>(knobControl->GetChildControl(WideString(u"toolTip")).Get()));
    }
    // Rests the mouse on the knob until its tool tip shows.
    RCPtr<LToolTip> RestOnKnob()
    {
        services.mouse = {60, 50};
        // The move alone creates the tip and starts its wait; the clock then has to pass 500 ms
        // before OnIdle shows it.
        window->OnMouseMove(services.mouse, 0);
        const RCPtr<LToolTip> tip = ToolTip();
        // Without a tip the null pointer is handed back, so callers assert it before they use it.
        if (!tip)
            return tip;
        app->Advance(501);
        tip->OnIdle();
        return tip;
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockDrivenApp> app{new ClockDrivenApp()};
    KX::ControlTesting::FakeWindowOSServices services;
    // The window holds a plain pointer to services, which is therefore declared before it and
    // destroyed after it.
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<LControl> knobControl;
};

TEST_F(ToolTipWindowTest, TheMouseRestingOnAControlMakesItsToolTip)
{
    ASSERT_TRUE(knobControl);
    const RCPtr<LToolTip> tip = RestOnKnob();
    ASSERT_TRUE(tip);
    EXPECT_EQ(Narrow(tip->GetText()), "Cutoff");
    EXPECT_EQ(tip->GetState(), LToolTip::kShowing);
    EXPECT_EQ(tip->GetRootPosition().x, 60);
    EXPECT_EQ(tip->GetRootPosition().y, 70);
}

TEST_F(ToolTipWindowTest, AKeyHidesIt)
{
    const RCPtr<LToolTip> tip = RestOnKnob();
    ASSERT_TRUE(tip);
    // The key goes to the window and not to the tip, and hides it all the same.
    window->DispatchKey(RCPtr<LKeyParam>(new LKeyParam(KeyCode::FromKey(0x41, true, false, 0), 1)));
    EXPECT_EQ(tip->GetState(), LToolTip::kHidden);
    EXPECT_FALSE(tip->GetLayout()->visible);
}

TEST_F(ToolTipWindowTest, AClickHidesIt)
{
    const RCPtr<LToolTip> tip = RestOnKnob();
    ASSERT_TRUE(tip);
    // The button state reported by the services is set along with the event, so that the two
    // agree.
    services.mouseButtons = 1;
    window->OnMouseButton(MouseButtonKinds::kDown, 1, 0, services.mouse);
    EXPECT_EQ(tip->GetState(), LToolTip::kHidden);
    EXPECT_FALSE(tip->GetLayout()->visible);
    // The release completes the click, so the window is not torn down with a button still pressed.
    services.mouseButtons = 0;
    window->OnMouseButton(MouseButtonKinds::kUp, 1, 0, services.mouse);
}

} // namespace
} // namespace KX::Testing
