// Press, release, conditions and focus moves of plain controls, seen through the notifications
// they send.

#include "ControlTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/Notification/Notification.h"
#include "tests/support/FakeWindowOSServices.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace KX::ControlTesting {
namespace {

// Recorder registers for these nine identifiers and no others, so an exact comparison of its log
// says nothing about notifications outside this list. Adding an identifier here can put new lines
// into the logs that the tests compare in full.
const WideChar* const kRecorded[] = {NID_MOUSE_DOWN, NID_MOUSE_UP, NID_MOUSE_MOVE, NID_LEFT_CLICK,
    NID_LEFT_DRAG_CONDITION_CHANGE, NID_CAPTURE_CONDITION_CHANGE, NID_ENABLED_CONDITION_CHANGE,
    NID_HAS_FOCUS_CONDITION_CHANGE, NID_CONTAINS_FOCUS_CONDITION_CHANGE};

// The returned string is copied from the converted buffer before the temporary that owns the
// buffer is destroyed at the end of the statement.
std::string Narrow(const WideChar* text)
{
    return StringT<char16_t, char>(text).ToNarrow().GetConstBuffer();
}

// Writes "control NID" for every recorded notification of the controls it listens to.
class Recorder : public LNotificationClient {
public:
    // May be called for several controls. Their lines then share one log in the order of arrival,
    // which is why each line carries the control's name.
    void Listen(const RCPtr<LControl>& control)
    {
        for (const WideChar* name : kRecorded)
            RegisterNotification(RCPtr<LNotificationDistributor>(control.Get()), name);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification) override
    {
        // The cast holds because Listen registers with controls only. Any other distributor would
        // give null here, and the next line dereferences the result.
        const auto* control = dynamic_cast<const LControl*>(distributor.Get());
        log.push_back(Narrow(control->GetName().GetConstBuffer()) + " " + Narrow(notification->m_identifier));
    }
    // Grows until a test clears it. The tests clear it just before the step they look at, so that
    // lines from the setup do not mix with the expected ones.
    std::vector<std::string> log;
};

class OpaqueControl : public TestControl {
public:
    using TestControl::TestControl;
    // Answers the same for every point, so no part of such a control counts as see-through.
    bool IsTransparentAt(PointT<double>) override { return false; }
};

// A field that counts how often it was asked to let the focus go.
class CountingField : public OpaqueControl {
public:
    using OpaqueControl::OpaqueControl;
    bool CanLoseFocus() override
    {
        // The counter only goes up, and the answer is always yes, so the field never holds a focus
        // move back. A test has to set the counter to zero after its own setup.
        ++asked;
        return true;
    }
    int asked = 0;
};

// Builds a control whose layout yields the given rectangle by itself: the position is an offset
// from the parent's client area and the size is the control's own, so laying it out again leaves
// it in place. A null parent gives a control that stands alone, as the fixture's top does.
template <class T = OpaqueControl>
RCPtr<LControl> PlacedControl(LControl* parent, const char* name, RectT<double> rect, int32_t tabStop = 0)
{
    RCPtr<LControl> control(new T(nullptr, name));
    RCPtr<LLayoutDescriptor> layout = MakeLayout();
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
    layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
    layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
    // Has to be in the layout before SetNotFocusable is called below, because that call works on
    // the sign of this value (see NotFocusableNegatesTheTabStopAndBack).
    layout->tabStop = tabStop;
    control->SetLayout(layout);
    if (parent)
        control->AttachToParent(RCPtr<LControl>(parent));
    control->SetRect(rect);
    control->SetNotFocusable(false);
    control->UpdateConditions();
    return control;
}

// A top control of 400 by 300 in a root window over fake OS services, with one button in it. Tests
// drive the controls by calling their mouse and focus methods directly and set the fake's button
// state by hand.
class ControlInput : public ::testing::Test {
protected:
    // The window is given to the top before the button is attached, so the button joins a tree
    // that already has its root window. The recorder listens to the button alone; a test that
    // wants lines from other controls has to call Listen for them.
    void SetUp() override
    {
        top = PlacedControl(nullptr, "top", {0, 0, 400, 300});
        LControl::SetRootWindow(top, window);
        button = PlacedControl(top.Get(), "button", {10, 10, 50, 20}, 1);
        recorder->Listen(button);
    }
    // The recorder stops listening first, so whatever is sent while the tree is taken apart no
    // longer reaches the log.
    void TearDown() override
    {
        recorder->UnregisterAll();
        LControl::SetRootWindow(top, {});
        top->Detach();
    }
    // The last argument is the button state the event itself carries, 1 for a press and 0 for a
    // release in these tests. What the OS services report as held is a separate value,
    // services.mouseButtons, which a test sets beside it.
    RCPtr<LMouseButtonParam> Left(PointT<int32_t> point, int32_t buttonsDown)
    {
        return LMouseButtonParam::Create(MouseButtons::kLeft, point, 0, 0, buttonsDown, 0);
    }

    // Declared before the window, which keeps its address: members are destroyed in reverse order,
    // so the services outlive the fixture's own reference to the window.
    FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<LControl> top;
    RCPtr<LControl> button;
    RCPtr<Recorder> recorder{new Recorder()};
};

TEST_F(ControlInput, PressAndReleaseOnAHoveredControlIsAClick)
{
    // The hover is part of the click: PressLeaveReleaseIsNoClick does the same press and release
    // with the mouse gone in between and gets none.
    button->OnMouseEnter(LPointWithModifiersParam::Create({5, 5}, 0, 0));
    services.mouseButtons = MouseButtons::kLeft;
    button->OnMouseDown(Left({5, 5}, 1));
    services.mouseButtons = 0;
    // Drops the lines of the press, so that the comparison covers the release alone.
    recorder->log.clear();
    button->OnMouseUp(Left({5, 5}, 0));
    // The order matters: the release is told first, then the capture and the drag condition
    // change, and the click comes last. Code that handles the click therefore runs after those
    // changes were announced. The drag condition is notified although the mouse stayed at the
    // press point.
    const std::vector<std::string> expected{"button NID_MOUSE_UP", "button NID_CAPTURE_CONDITION_CHANGE",
        "button NID_LEFT_DRAG_CONDITION_CHANGE", "button NID_LEFT_CLICK"};
    EXPECT_EQ(recorder->log, expected);
    EXPECT_FALSE(button->HasCapture());
}

// A press where no control takes the focus still confirms the field being edited, as leaving it
// would, and the focus stays in the field; a press on the field itself asks nothing.
TEST_F(ControlInput, APressWhereNothingTakesTheFocusConfirmsTheFocusField)
{
    // With the top and the ground both unable to take the focus, a press on the ground finds no
    // control to move it to.
    top->SetNotFocusable(true);
    const RCPtr<LControl> ground = PlacedControl(top.Get(), "ground", {100, 100, 50, 50}, -1);
    ground->SetNotFocusable(true);
    const RCPtr<LControl> placed = PlacedControl<CountingField>(top.Get(), "field", {200, 10, 80, 20}, 2);
    auto& field = dynamic_cast<CountingField&>(*placed);
    // As a focus scope the field can hold the focus although the top above it takes none.
    field.SetFocusScope(true);
    ASSERT_GE(field.SetFocus(true), 0);
    ASSERT_TRUE(field.HasFocus());
    // Forgets anything asked while the field was getting the focus, so that only the two presses
    // below count.
    field.asked = 0;
    // The ground is pressed first and the field second, with the focus in the field both times.
    // The expected total of 1 is one question for the ground and none for the field.
    for (LControl* pressed : {ground.Get(), placed.Get()}) {
        services.mouseButtons = MouseButtons::kLeft;
        pressed->OnMouseDown(Left({5, 5}, 1));
        services.mouseButtons = 0;
        pressed->OnMouseUp(Left({5, 5}, 0));
    }
    EXPECT_EQ(field.asked, 1);
    EXPECT_TRUE(field.HasFocus());
    ground->Detach();
    placed->Detach();
}

TEST_F(ControlInput, PressLeaveReleaseIsNoClick)
{
    button->OnMouseEnter(LPointWithModifiersParam::Create({5, 5}, 0, 0));
    services.mouseButtons = MouseButtons::kLeft;
    button->OnMouseDown(Left({5, 5}, 1));
    button->OnMouseLeave();
    services.mouseButtons = 0;
    recorder->log.clear();
    // The button is 50 wide, so x = 80 lies outside it. The button still gets the release because
    // the press gave it the capture.
    button->OnMouseUp(Left({80, 5}, 0));
    // Only the click is ruled out. Other notifications may come with the release, and this test
    // does not fix which.
    for (const std::string& line : recorder->log)
        EXPECT_NE(line, "button NID_LEFT_CLICK");
}

// No threshold is set here, so the control's default applies, and the move from x = 5 to x = 6, a
// distance of 1, has to reach it. The first move line stands for the press point, the second for
// the new point, with the start of the drag between them. A listener thus sees the drag begin
// where the button went down.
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

// The press must come before the disabling, since it is what gives the button the capture. The
// release is then still handled, with S_OK, and ends the capture. The second press meets a
// disabled control without capture and gets S_FALSE.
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
    RCPtr<LControl> panel = PlacedControl(top.Get(), "panel", {100, 10, 200, 100});
    RCPtr<LControl> a = PlacedControl(panel.Get(), "a", {0, 0, 20, 20});
    RCPtr<LControl> b = PlacedControl(panel.Get(), "b", {30, 0, 20, 20});
    recorder->Listen(panel);
    recorder->Listen(a);
    recorder->Listen(b);
    recorder->log.clear();
    panel->SetEnabled(false);
    // The panel comes before its children, and the children in the reverse of the order they were
    // attached: b was made after a and is told first. The button is recorded too, but as a sibling
    // of the panel it is not affected and adds no line.
    const std::vector<std::string> expected{"panel NID_ENABLED_CONDITION_CHANGE", "b NID_ENABLED_CONDITION_CHANGE",
        "a NID_ENABLED_CONDITION_CHANGE"};
    EXPECT_EQ(recorder->log, expected);
}

// One direction of entry into a panel and the control that should end up with the focus.
struct FocusCase {
    // Handed to SetFocus: true asks for the first control in the tab order, false for the last.
    bool first;
    const char* expected;
};

class PanelFocus : public ControlInput, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(PanelFocus, APanelOfThreeGivesTheFocusToItsFirstOrLast)
{
    RCPtr<LControl> panel = PlacedControl(top.Get(), "panel", {100, 10, 200, 100});
    // The returned references are dropped at once. The children live on because the panel they are
    // attached to holds them.
    PlacedControl(panel.Get(), "one", {0, 0, 20, 20}, 1);
    PlacedControl(panel.Get(), "two", {30, 0, 20, 20}, 2);
    PlacedControl(panel.Get(), "three", {60, 0, 20, 20}, 3);
    // SetFocus answers with an HRESULT, so any value from 0 up counts as success, S_FALSE
    // included.
    EXPECT_GE(panel->SetFocus(GetParam().first), 0);
    // Has to be an assertion that ends the test, because the next line dereferences the focus
    // control.
    ASSERT_TRUE(window->GetFocusControl());
    EXPECT_EQ(Narrow(window->GetFocusControl()->GetName().GetConstBuffer()), GetParam().expected);
    // The focus lies in a child, so the panel contains it, and so does the top one level further
    // up.
    EXPECT_TRUE(panel->ContainsFocus());
    EXPECT_TRUE(top->ContainsFocus());
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelFocus, ::testing::Values(FocusCase{true, "one"}, FocusCase{false, "three"}));

// The other control is the one left that can take the focus, so it has to exist before the button
// is hidden. The test checks both records of the focus, the controls' own conditions and the
// window's focus control, which have to agree.
TEST_F(ControlInput, HidingTheFocusControlMovesTheFocusToASibling)
{
    RCPtr<LControl> other = PlacedControl(top.Get(), "other", {100, 10, 50, 20}, 2);
    ASSERT_GE(button->SetFocus(true), 0);
    button->SetVisible(false);
    EXPECT_FALSE(button->HasFocus());
    EXPECT_TRUE(other->HasFocus());
    EXPECT_EQ(window->GetFocusControl(), other);
}

// The shipped skin's panels take no focus themselves; a box inside one (a focus scope) may hold it.
// Hidden or disabled with no other control able to take the focus, the tree lets it go: keys then
// reach the hot keys, and an open drop-down in the panel closes (it closes on losing the focus).
class PanelLosingFocus : public ControlInput, public ::testing::WithParamInterface<bool> {};

// Runs once with hiding and once with disabling, which have to end alike. The top, the button and
// the panel are made unable to take the focus first; with any of them left focusable the focus
// could move there instead of being let go.
TEST_P(PanelLosingFocus, HiddenOrDisabledWithNoOtherControlToTakeTheFocusLeavesNoneWithIt)
{
    const bool hide = GetParam();
    top->SetNotFocusable(true);
    button->SetNotFocusable(true);
    RCPtr<LControl> panel = PlacedControl(top.Get(), "panel", {100, 10, 200, 100});
    panel->SetNotFocusable(true);
    RCPtr<LControl> box = PlacedControl(panel.Get(), "box", {0, 0, 20, 20}, 1);
    // Lets the box hold the focus although none of its ancestors can take it.
    box->SetFocusScope(true);
    ASSERT_GE(box->SetFocus(true), 0);
    ASSERT_EQ(window->GetFocusControl(), box);
    // The change is made on the panel, not on the box, so the loss has to reach a control further
    // down the tree.
    if (hide)
        panel->SetVisible(false);
    else
        panel->SetEnabled(false);
    EXPECT_FALSE(box->HasFocus());
    EXPECT_FALSE(panel->ContainsFocus());
    // Asks for both at once: the top must not have taken the focus itself, nor still count as
    // containing it.
    EXPECT_FALSE(top->HasOrContainsFocus());
    EXPECT_FALSE(window->GetFocusControl());
}

INSTANTIATE_TEST_SUITE_P(HiddenOrDisabled, PanelLosingFocus, ::testing::Bool());

// A control that cannot be focused keeps the size of its tab stop and loses only the sign: 3
// becomes -3 and then 3 again. Its place in the tab order therefore survives being switched off
// and on.
TEST_F(ControlInput, NotFocusableNegatesTheTabStopAndBack)
{
    button->GetLayout()->tabStop = 3;
    button->SetNotFocusable(true);
    EXPECT_EQ(button->GetLayout()->tabStop, -3);
    button->SetNotFocusable(false);
    EXPECT_EQ(button->GetLayout()->tabStop, 3);
}


// ---------------------------------------------------------------- the drag threshold

struct ThresholdCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique among the cases.
    const char* name;
    // The distance from the press point at which a move starts the drag; 0 starts it at the press
    // itself.
    int32_t threshold;
    // How far the mouse goes to the right of the press point, in one single move.
    int32_t moveBy;
    bool draggingAtPress;
    // What the button sends during the move alone, since the log is cleared after the press.
    std::vector<std::string> atMove;
};

class DragThreshold : public ControlInput, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThreshold, TheDragBeginsAtTheThreshold)
{
    using namespace ControlConditions;
    const ThresholdCase& c = GetParam();
    button->SetDragThreshold(c.threshold);
    services.mouseButtons = MouseButtons::kLeft;
    button->OnMouseDown(Left({5, 5}, 1));
    EXPECT_EQ((button->GetConditions() & kLeftDrag) != 0, c.draggingAtPress);
    recorder->log.clear();
    // The press was at x = 5, so a case with moveBy 3 arrives at x = 8.
    button->OnMouseMove(LPointWithModifiersParam::Create({5 + c.moveBy, 5}, 0, 0));
    EXPECT_EQ(recorder->log, c.atMove);
    // The drag runs after the move if it had already begun or if the distance reaches the
    // threshold. For 3 and 2 this is false, as 2 is less than 3; for 3 and 3 it is true, because
    // the threshold itself counts.
    EXPECT_EQ((button->GetConditions() & kLeftDrag) != 0, c.draggingAtPress || c.moveBy >= c.threshold);
}

// With a threshold of 0 the drag condition is set at the press, so the move brings one line and no
// change. At exactly 3 the move brings three lines: the move to the press point, the condition
// change and the move to the new point.
INSTANTIATE_TEST_SUITE_P(Cases, DragThreshold,
    ::testing::Values(ThresholdCase{"ZeroDragsAtThePress", 0, 1, true, {"button NID_MOUSE_MOVE"}},
        ThresholdCase{"BelowThreeOnlyMoves", 3, 2, false, {"button NID_MOUSE_MOVE"}},
        ThresholdCase{"ExactlyThreeDrags", 3, 3, false,
            {"button NID_MOUSE_MOVE", "button NID_LEFT_DRAG_CONDITION_CHANGE", "button NID_MOUSE_MOVE"}}),
    [](const ::testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the cursor swap and SetHot

char g_arrow, g_hand;

// Cursors are told apart by address alone, so the addresses of two plain characters stand in for
// the arrow and the hand.
struct CursorCase {
    const char* name;
    // e enter, l leave, p press, r release
    const char* steps;
    void* shownAfter;
};

class CursorSwap : public ControlInput, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorSwap, TheControlsCursorShowsWhileTheMouseIsOverIt)
{
    // The window's cursor is what shows while no control puts its own in place, and what has to
    // come back afterwards.
    window->SetCursor(&g_arrow);
    button->SetCursor(&g_hand);
    EXPECT_EQ(services.currentCursor, &g_arrow) << "not hovered yet";
    // Plays the steps in the order of the letters. A press and a release set the fake's button
    // state before they call the control, so that both sources agree at the time of the call.
    for (const char* step = GetParam().steps; *step; ++step) {
        switch (*step) {
        case 'e': button->OnMouseEnter(LPointWithModifiersParam::Create({5, 5}, 0, 0)); break;
        case 'l': button->OnMouseLeave(); break;
        case 'p':
            services.mouseButtons = MouseButtons::kLeft;
            button->OnMouseDown(Left({5, 5}, 1));
            break;
        case 'r':
            services.mouseButtons = 0;
            button->OnMouseUp(Left({5, 5}, 0));
            break;
        }
    }
    EXPECT_EQ(services.currentCursor, GetParam().shownAfter);
}

// In "epl" the press gives the button the capture, and the hand stays although the mouse has left.
// In "eplr" the release ends that capture with the mouse elsewhere, so the arrow returns. In "epr"
// the mouse is still over the button after the release, and the hand stays.
INSTANTIATE_TEST_SUITE_P(Cases, CursorSwap,
    ::testing::Values(CursorCase{"Enter", "e", &g_hand}, CursorCase{"EnterLeave", "el", &g_arrow},
        CursorCase{"ACaptureKeepsItAfterLeaving", "epl", &g_hand}, CursorCase{"ReleasedElsewhere", "eplr", &g_arrow},
        CursorCase{"ReleasedOverIt", "epr", &g_hand}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

TEST_F(ControlInput, ACursorSetWhileHoveredShowsAtOnceAndTheOldOneComesBack)
{
    window->SetCursor(&g_arrow);
    button->OnMouseEnter(LPointWithModifiersParam::Create({5, 5}, 0, 0));
    // The mouse is already over the button, so the new cursor cannot wait for the next enter. The
    // leave below must still find the window's arrow to go back to.
    button->SetCursor(&g_hand);
    EXPECT_EQ(services.currentCursor, &g_hand);
    button->OnMouseLeave();
    EXPECT_EQ(services.currentCursor, &g_arrow);
}

// ApplyCursor works without a hover, unlike SetCursor, which shows nothing until the mouse is over
// the control. Once the control's own cursor is null, applying must no longer show the hand.
TEST_F(ControlInput, ApplyingTheCursorShowsTheControlsOrTheWindowsArrow)
{
    window->SetCursor(&g_arrow);
    button->SetCursor(&g_hand);
    EXPECT_EQ(services.currentCursor, &g_arrow) << "not hovered: nothing shown yet";
    button->ApplyCursor();
    EXPECT_EQ(services.currentCursor, &g_hand);
    button->SetCursor(nullptr);
    button->ApplyCursor();
    EXPECT_NE(services.currentCursor, &g_hand) << "without a cursor of its own, the window's arrow";
}

TEST_F(ControlInput, HotCountsAsHoverForTheConditions)
{
    using namespace ControlConditions;
    // Hot is set without any mouse event: the combined condition must turn on while the plain
    // hover stays off.
    button->SetHot(true);
    EXPECT_NE(button->GetConditions() & kHoverOrHot, 0u);
    EXPECT_EQ(button->GetConditions() & kHover, 0u) << "the mouse is not over it";
    button->OnMouseEnter(LPointWithModifiersParam::Create({5, 5}, 0, 0));
    // Hot is taken away while the mouse is over the button, so the combined condition now rests on
    // the hover alone. It clears only when the mouse leaves as well.
    button->SetHot(false);
    EXPECT_NE(button->GetConditions() & kHoverOrHot, 0u) << "still hovered";
    button->OnMouseLeave();
    EXPECT_EQ(button->GetConditions() & kHoverOrHot, 0u);
}

// ---------------------------------------------------------------- focus branches

TEST_F(ControlInput, AFocusMoveNotifiesExactlyTheControlsThatGainOrLose)
{
    // Two panels side by side, with a and b in the left one and c in the right one. That gives a
    // move between siblings and a move between branches that share only the top.
    RCPtr<LControl> left = PlacedControl(top.Get(), "left", {100, 10, 100, 100});
    RCPtr<LControl> a = PlacedControl(left.Get(), "a", {0, 0, 20, 20}, 1);
    RCPtr<LControl> b = PlacedControl(left.Get(), "b", {30, 0, 20, 20}, 2);
    RCPtr<LControl> right = PlacedControl(top.Get(), "right", {220, 10, 100, 100});
    RCPtr<LControl> c = PlacedControl(right.Get(), "c", {0, 0, 20, 20}, 1);
    // Listens to every control on both branches, so that a notification too many fails the
    // comparison as well as a missing one. The button is recorded since SetUp and must stay silent
    // too.
    for (const RCPtr<LControl>& control : {top, left, a, b, right, c})
        recorder->Listen(control);
    ASSERT_GE(a->SetFocus(true), 0);

    recorder->log.clear();
    ASSERT_GE(b->SetFocus(true), 0);
    // The order among the controls is left open: the lines are sorted and compared as a set of
    // exact entries.
    std::vector<std::string> sorted = recorder->log;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a NID_HAS_FOCUS_CONDITION_CHANGE", "b NID_HAS_FOCUS_CONDITION_CHANGE"}))
        << "within one panel the panel keeps containing the focus";

    recorder->log.clear();
    ASSERT_GE(c->SetFocus(true), 0);
    sorted = recorder->log;
    std::sort(sorted.begin(), sorted.end());
    // b loses the focus and c gains it, while the left panel stops containing it and the right one
    // starts. That makes four lines, and none for the top, whose condition is the same before and
    // after.
    EXPECT_EQ(sorted, (std::vector<std::string>{"b NID_HAS_FOCUS_CONDITION_CHANGE", "c NID_HAS_FOCUS_CONDITION_CHANGE",
                          "left NID_CONTAINS_FOCUS_CONDITION_CHANGE", "right NID_CONTAINS_FOCUS_CONDITION_CHANGE"}))
        << "the top contains the focus before and after";
    EXPECT_FALSE(left->ContainsFocus());
    EXPECT_TRUE(right->ContainsFocus());
    EXPECT_TRUE(top->ContainsFocus());
}

// ---------------------------------------------------------------- wheel routing

std::vector<std::string>& WheelLog()
{
    // Shared by all probes and kept between tests in the same run, so each wheel test clears it
    // before it starts.
    static std::vector<std::string> log;
    return log;
}

// Takes the wheel when told to; writes every control asked.
class WheelProbe : public OpaqueControl {
public:
    WheelProbe(const char* name, bool takes) : OpaqueControl(nullptr, name), m_takes(takes) {}
    HRESULT OnMouseWheelHook(const RCPtr<LMouseWheelParam>&) override
    {
        // Written before the answer, so controls that refuse the wheel show up in the log as well.
        WheelLog().push_back(Narrow(GetName().GetConstBuffer()));
        // S_OK ends the search for a taker; S_FALSE leaves the wheel to be offered further.
        return m_takes ? S_OK : S_FALSE;
    }

private:
    bool m_takes;
};

// Places a probe as PlacedControl does, but with a choice of clipping. An unclipped probe can lie
// outside its parent's rectangle, as a floating list does. The calls below all pass a parent.
RCPtr<LControl> PlacedWheel(LControl* parent, const char* name, RectT<double> rect, bool takes, bool clips = true)
{
    RCPtr<LControl> control(new WheelProbe(name, takes));
    RCPtr<LLayoutDescriptor> layout = MakeLayout();
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
    layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
    layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
    layout->clip = clips;
    control->SetLayout(layout);
    control->AttachToParent(RCPtr<LControl>(parent));
    control->SetRect(rect);
    control->UpdateConditions();
    return control;
}

TEST_F(ControlInput, AnUnhandledWheelClimbsToTheParentThatTakesIt)
{
    WheelLog().clear();
    RCPtr<LControl> list = PlacedWheel(top.Get(), "list", {100, 100, 200, 150}, true);
    RCPtr<LControl> row = PlacedWheel(list.Get(), "row", {0, 0, 200, 20}, false);
    RCPtr<LControl> cell = PlacedWheel(row.Get(), "cell", {0, 0, 50, 20}, false);
    // The cell is called directly, without a hit test. Cell and row refuse, the list takes the
    // wheel, and the climb ends there, so S_OK comes back from the list through the first call.
    EXPECT_EQ(cell->OnMouseWheel(LMouseWheelParam::Create({110, 105}, 0, WheelDirections::kTowardUser)), S_OK);
    EXPECT_EQ(WheelLog(), (std::vector<std::string>{"cell", "row", "list"}));
}

TEST_F(ControlInput, AWheelOnAFloatingControlGoesToWhatLiesBelowIt)
{
    WheelLog().clear();
    // The control below is found by the window's hit test.
    services.client = {0, 0, 400, 300};
    // The hit test starts from the window's root control, which the fixture does not set.
    window->SetRootControl(top);
    top->SetRect({0, 0, 400, 300});
    RCPtr<LControl> owner = PlacedWheel(top.Get(), "owner", {10, 100, 40, 20}, true);
    RCPtr<LControl> view = PlacedWheel(top.Get(), "view", {100, 100, 200, 150}, true);
    // A drop-down list that belongs to the owner and floats over the view.
    RCPtr<LControl> popup = PlacedWheel(owner.Get(), "popup", {100, 10, 80, 60}, false, false);
    // The popup's corner is the owner's, (10, 100), plus its own (100, 10), so it covers x 110 to
    // 190 and y 110 to 170. The point (120, 120) lies in it and in the view beneath, but outside
    // the owner, which ends at x = 50. The owner would take the wheel if asked, so its absence
    // from the log shows the parent was passed over.
    EXPECT_EQ(popup->OnMouseWheel(LMouseWheelParam::Create({120, 120}, 0, WheelDirections::kTowardUser)), S_OK);
    EXPECT_EQ(WheelLog(), (std::vector<std::string>{"popup", "view"})) << "not the owner it belongs to";
    window->SetRootControl(RCPtr<LControl>());
}

} // namespace
} // namespace KX::ControlTesting
