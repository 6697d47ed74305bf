// Press, release, conditions and focus moves of plain controls, seen through the notifications
// they send.

#include "ControlTestSupport.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/ControlBase/EventParams.h"
#include "KXFramework/Notification/Notification.h"
#include "tests/support/FakeWindowOSServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::testing {
namespace {

const WideChar* const kRecorded[] = {NID_MOUSE_DOWN, NID_MOUSE_UP, NID_MOUSE_MOVE, NID_LEFT_CLICK,
    NID_LEFT_DRAG_CONDITION_CHANGE, NID_CAPTURE_CONDITION_CHANGE, NID_ENABLED_CONDITION_CHANGE,
    NID_HAS_FOCUS_CONDITION_CHANGE, NID_CONTAINS_FOCUS_CONDITION_CHANGE};

std::string Narrow(const WideChar* text)
{
    return StringT<char16_t, char>(text).ToNarrow().GetConstBuffer();
}

// Writes "control NID" for every recorded notification of the controls it listens to.
class Recorder : public LNotificationClient {
public:
    void Listen(const RCPtr<LControl>& control)
    {
        for (const WideChar* name : kRecorded)
            RegisterNotification(RCPtr<LNotificationDistributor>(control.Get()), name);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification) override
    {
        const auto* control = dynamic_cast<const LControl*>(distributor.Get());
        log.push_back(Narrow(control->GetName().GetConstBuffer()) + " " + Narrow(notification->m_identifier));
    }
    std::vector<std::string> log;
};

class OpaqueControl : public TestControl {
public:
    using TestControl::TestControl;
    bool IsTransparentAt(PointT<double>) override { return false; }
};

RCPtr<LControl> Placed(LControl* parent, const char* name, RectT<double> rect, int32_t tabStop = 0)
{
    RCPtr<LControl> control(new OpaqueControl(nullptr, name));
    RCPtr<LLayoutDescriptor> layout = MakeLayout();
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
    layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
    layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
    layout->tabStop = tabStop;
    control->SetLayout(layout);
    if (parent)
        control->AttachToParent(RCPtr<LControl>(parent));
    control->SetRect(rect);
    control->SetNotFocusable(false);
    control->UpdateConditions();
    return control;
}

class ControlInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        top = Placed(nullptr, "top", {0, 0, 400, 300});
        LControl::SetRootWindow(top, window);
        button = Placed(top.Get(), "button", {10, 10, 50, 20}, 1);
        recorder->Listen(button);
    }
    void TearDown() override
    {
        recorder->UnregisterAll();
        LControl::SetRootWindow(top, {});
        top->Detach();
    }
    RCPtr<LMouseButtonParam> Left(PointT<int32_t> point, int32_t buttonsDown)
    {
        return LMouseButtonParam::Create(MouseButtons::kLeft, point, 0, 0, buttonsDown, 0);
    }

    FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<LControl> top;
    RCPtr<LControl> button;
    RCPtr<Recorder> recorder{new Recorder()};
};

TEST_F(ControlInput, PressAndReleaseOnAHoveredControlIsAClick)
{
    button->OnMouseEnter(LPointWithModifiersParam::Create({5, 5}, 0, 0));
    services.mouseButtons = MouseButtons::kLeft;
    button->OnMouseDown(Left({5, 5}, 1));
    services.mouseButtons = 0;
    recorder->log.clear();
    button->OnMouseUp(Left({5, 5}, 0));
    const std::vector<std::string> expected{"button NID_MOUSE_UP", "button NID_CAPTURE_CONDITION_CHANGE",
        "button NID_LEFT_DRAG_CONDITION_CHANGE", "button NID_LEFT_CLICK"};
    EXPECT_EQ(recorder->log, expected);
    EXPECT_FALSE(button->HasCapture());
}

TEST_F(ControlInput, PressLeaveReleaseIsNoClick)
{
    button->OnMouseEnter(LPointWithModifiersParam::Create({5, 5}, 0, 0));
    services.mouseButtons = MouseButtons::kLeft;
    button->OnMouseDown(Left({5, 5}, 1));
    button->OnMouseLeave();
    services.mouseButtons = 0;
    recorder->log.clear();
    button->OnMouseUp(Left({80, 5}, 0));
    for (const std::string& line : recorder->log)
        EXPECT_NE(line, "button NID_LEFT_CLICK");
}

TEST_F(ControlInput, AMoveOfTheThresholdFirstMovesToThePressPoint)
{
    services.mouseButtons = MouseButtons::kLeft;
    button->OnMouseDown(Left({5, 5}, 1));
    recorder->log.clear();
    button->OnMouseMove(LPointWithModifiersParam::Create({6, 5}, 0, 0));
    const std::vector<std::string> expected{"button NID_MOUSE_MOVE", "button NID_LEFT_DRAG_CONDITION_CHANGE",
        "button NID_MOUSE_MOVE"};
    EXPECT_EQ(recorder->log, expected);
}

TEST_F(ControlInput, ADisabledControlRefusesPressesButTheCaptureHolderGetsItsRelease)
{
    services.mouseButtons = MouseButtons::kLeft;
    ASSERT_EQ(button->OnMouseDown(Left({5, 5}, 1)), S_OK);
    button->SetEnabled(false);
    EXPECT_EQ(button->OnMouseUp(Left({5, 5}, 0)), S_OK);
    EXPECT_EQ(button->OnMouseDown(Left({5, 5}, 1)), S_FALSE);
}

TEST_F(ControlInput, DisablingAPanelNotifiesThePanelAndEachChild)
{
    RCPtr<LControl> panel = Placed(top.Get(), "panel", {100, 10, 200, 100});
    RCPtr<LControl> a = Placed(panel.Get(), "a", {0, 0, 20, 20});
    RCPtr<LControl> b = Placed(panel.Get(), "b", {30, 0, 20, 20});
    recorder->Listen(panel);
    recorder->Listen(a);
    recorder->Listen(b);
    recorder->log.clear();
    panel->SetEnabled(false);
    const std::vector<std::string> expected{"panel NID_ENABLED_CONDITION_CHANGE", "b NID_ENABLED_CONDITION_CHANGE",
        "a NID_ENABLED_CONDITION_CHANGE"};
    EXPECT_EQ(recorder->log, expected);
}

struct FocusCase {
    bool first;
    const char* expected;
};

class PanelFocus : public ControlInput, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(PanelFocus, APanelOfThreeGivesTheFocusToItsFirstOrLast)
{
    RCPtr<LControl> panel = Placed(top.Get(), "panel", {100, 10, 200, 100});
    Placed(panel.Get(), "one", {0, 0, 20, 20}, 1);
    Placed(panel.Get(), "two", {30, 0, 20, 20}, 2);
    Placed(panel.Get(), "three", {60, 0, 20, 20}, 3);
    EXPECT_GE(panel->SetFocus(GetParam().first), 0);
    ASSERT_TRUE(window->GetFocusControl());
    EXPECT_EQ(Narrow(window->GetFocusControl()->GetName().GetConstBuffer()), GetParam().expected);
    EXPECT_TRUE(panel->ContainsFocus());
    EXPECT_TRUE(top->ContainsFocus());
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelFocus, ::testing::Values(FocusCase{true, "one"}, FocusCase{false, "three"}));

TEST_F(ControlInput, HidingTheFocusControlMovesTheFocusToASibling)
{
    RCPtr<LControl> other = Placed(top.Get(), "other", {100, 10, 50, 20}, 2);
    ASSERT_GE(button->SetFocus(true), 0);
    button->SetVisible(false);
    EXPECT_FALSE(button->HasFocus());
    EXPECT_TRUE(other->HasFocus());
    EXPECT_EQ(window->GetFocusControl(), other);
}

TEST_F(ControlInput, NotFocusableNegatesTheTabStopAndBack)
{
    button->GetLayout()->tabStop = 3;
    button->SetNotFocusable(true);
    EXPECT_EQ(button->GetLayout()->tabStop, -3);
    button->SetNotFocusable(false);
    EXPECT_EQ(button->GetLayout()->tabStop, 3);
}

} // namespace
} // namespace KX::testing
