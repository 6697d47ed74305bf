// The root window over fake OS services: floating controls painted by zOrder, the hover held by
// the capture control, and a press at a point the mouse has not moved to yet.

#include "DragTestSupport.h"

#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::ControlTesting {
namespace {

// One log shared by all probes, so that the order of events across different controls can be
// compared. It outlives a test and has to be cleared by the fixture.
std::vector<std::string>& EventLog()
{
    static std::vector<std::string> log;
    return log;
}

// Writes what reaches it as "event control".
class EventProbe : public DragProbe {
public:
    using DragProbe::DragProbe;
    // Logs instead of drawing, so the log gives the paint order.
    HRESULT DrawContent(LRenderer&) override
    {
        Log("draw");
        return S_OK;
    }
    HRESULT OnMouseEnter(const RCPtr<LPointWithModifiersParam>& at) override
    {
        Log("enter");
        return DragProbe::OnMouseEnter(at);
    }
    HRESULT OnMouseMove(const RCPtr<LPointWithModifiersParam>& move) override
    {
        Log("move");
        lastModifiers = move->m_modifiers;
        return DragProbe::OnMouseMove(move);
    }
    // The event is logged and its modifiers kept before the base class handles it, so whatever the
    // base handling sets off comes later in the log.
    HRESULT OnMouseDown(const RCPtr<LMouseButtonParam>& press) override
    {
        Log("down");
        lastModifiers = press->m_modifiers;
        return DragProbe::OnMouseDown(press);
    }

    // Starts at -1, a value no test sends, so a control that received no move or press cannot pass
    // for one that received modifiers 0.
    int32_t lastModifiers = -1;

private:
    void Log(const char* event) { EventLog().push_back(std::string(event) + " " + Testing::Narrow(GetName())); }
};

class RootWindowInput : public ::testing::Test {
protected:
    // The log is emptied first because it is static and may hold events of an earlier test.
    // Control a covers x 10 to 60 and b x 70 to 120, both at y 10 to 30: the point 20,20 is on a,
    // 80,20 on b, and 200,200 on top alone.
    void SetUp() override
    {
        EventLog().clear();
        services.client = {0, 0, 400, 300};
        top = Placed<EventProbe>(nullptr, "top", {0, 0, 400, 300});
        window->SetRootControl(top);
        a = Placed<EventProbe>(top.Get(), "a", {10, 10, 50, 20});
        b = Placed<EventProbe>(top.Get(), "b", {70, 10, 50, 20});
    }
    void TearDown() override
    {
        window->SetRootControl(RCPtr<LControl>());
        window->ReleaseInternalReferences();
    }
    // The window hears of the move first, and the fake's mouse position follows. A test that skips
    // this helper and sends a press elsewhere therefore presses at a point the mouse has not
    // reached.
    void MoveTo(PointT<int32_t> point, int32_t modifiers = 0)
    {
        window->OnMouseMove(point, modifiers);
        services.mouse = point;
    }

    RCPtr<ClockApp> app{new ClockApp()};
    // The window keeps working with this object through its address, so it is declared earlier and
    // destroyed later.
    FakeWindowOSServices services;
    RCPtr<KXTest::RecordingRenderer> renderer{new KXTest::RecordingRenderer()};
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(renderer.Get()), &services)};
    RCPtr<EventProbe> top;
    RCPtr<EventProbe> a;
    RCPtr<EventProbe> b;
};

TEST_F(RootWindowInput, FloatingControlsArePaintedLowestZOrderFirst)
{
    // The control with the higher zOrder is created first, so painting in creation order would
    // give high before low and fail. The two overlap from 220,120 to 250,150, where the order
    // would show on screen.
    RCPtr<EventProbe> high = Placed<EventProbe>(top.Get(), "high", {200, 100, 50, 50});
    RCPtr<EventProbe> low = Placed<EventProbe>(top.Get(), "low", {220, 120, 50, 50});
    // Switching clip off is what makes the control float: it is then painted after the ordinary
    // children a and b, sorted by zOrder.
    high->GetLayout()->clip = false;
    high->GetLayout()->zOrder = 5;
    low->GetLayout()->clip = false;
    low->GetLayout()->zOrder = 1;
    RCPtr<LRenderContextInfo> context;
    // Paint runs between RenderStart and RenderFinish, with a context and a region that both cover
    // the whole client area, so no control is left out.
    renderer->InitRenderContextInfo({0, 0, 400, 300}, nullptr, true, context);
    renderer->RenderStart(context);
    RectList region;
    region.AddRect(PixelRect{0, 0, 400, 300});
    // Drops whatever placing the controls may have logged, leaving the draws of this one Paint.
    EventLog().clear();
    EXPECT_EQ(window->Paint(region), S_OK);
    renderer->RenderFinish(context);
    const std::vector<std::string> expected{"draw top", "draw a", "draw b", "draw low", "draw high"};
    EXPECT_EQ(EventLog(), expected);
}

TEST_F(RootWindowInput, TheHoverStaysWithTheCaptureControl)
{
    MoveTo({20, 20});
    ASSERT_EQ(window->GetHoverControl(), a);
    // The button state of the fake is set before the event, so that a window asking the services
    // sees the same state as the event tells.
    services.mouseButtons = MouseButtons::kLeft;
    window->OnMouseButton(MouseButtonKinds::kDown, MouseButtons::kLeft, 0, {20, 20});
    ASSERT_EQ(window->GetCaptureControl(), a);
    EventLog().clear();
    // The point is on b, yet b gets neither an enter nor a move. The move goes to a, which took
    // the capture with the press.
    MoveTo({80, 20});
    EXPECT_NE(window->GetHoverControl(), b) << "b lies under the mouse but a holds the capture";
    EXPECT_EQ(EventLog(), std::vector<std::string>{"move a"});
    MoveTo({20, 20});
    EXPECT_EQ(window->GetHoverControl(), a);
    services.mouseButtons = 0;
    window->OnMouseButton(MouseButtonKinds::kUp, MouseButtons::kLeft, 0, {20, 20});
    EXPECT_FALSE(window->GetCaptureControl());
    // Clears the moves made under capture. With the capture gone, the same point 80,20 now makes b
    // the hover control.
    EventLog().clear();
    MoveTo({80, 20});
    EXPECT_EQ(window->GetHoverControl(), b) << "released, the hover follows the mouse again";
}

TEST_F(RootWindowInput, APressAtANewPointMovesThereFirst)
{
    // Puts the hover on top, away from a, so the press at 20,20 has to bring its own move: a is
    // entered and moved over before it gets the button.
    MoveTo({200, 200});
    EventLog().clear();
    services.mouseButtons = MouseButtons::kLeft;
    window->OnMouseButton(MouseButtonKinds::kDown, MouseButtons::kLeft, 0, {20, 20});
    const std::vector<std::string> expected{"enter a", "move a", "down a"};
    EXPECT_EQ(EventLog(), expected);
    EXPECT_EQ(window->GetCaptureControl(), a);
    services.mouseButtons = 0;
    window->OnMouseButton(MouseButtonKinds::kUp, MouseButtons::kLeft, 0, {20, 20});
}

// The modifiers of a move or a press reach the control under the pointer and, during a drag, the
// capture control wherever the pointer is: controls read them from the event.
TEST_F(RootWindowInput, MovesAndPressesHandTheirModifiersOn)
{
    // Two different values, and 0 later on, so that each expectation can be met by the latest
    // event alone and not by a value left from the one before.
    constexpr int32_t kShift = 0x08, kCtrlShift = 0x09;
    MoveTo({20, 20}, kShift);
    EXPECT_EQ(a->lastModifiers, kShift);
    services.mouseButtons = MouseButtons::kLeft;
    window->OnMouseButton(MouseButtonKinds::kDown, MouseButtons::kLeft, kCtrlShift, {20, 20});
    EXPECT_EQ(a->lastModifiers, kCtrlShift);
    ASSERT_EQ(window->GetCaptureControl(), a);
    MoveTo({80, 20}, kShift);
    EXPECT_EQ(a->lastModifiers, kShift) << "the capture control's move over b";
    // The point 85,20 is on b as well. The 0 has to replace the earlier value in a, although the
    // pointer is not over a.
    MoveTo({85, 20}, 0);
    EXPECT_EQ(a->lastModifiers, 0) << "Shift let go mid-drag";
    services.mouseButtons = 0;
    window->OnMouseButton(MouseButtonKinds::kUp, MouseButtons::kLeft, 0, {85, 20});
}

} // namespace
} // namespace KX::ControlTesting
