// A tab walk that leaves the last control of a window: in the only window it wraps round to the
// first control; with several windows it gives the focus to the next window, or the previous one
// for Shift+TAB, round the application's list.

#include "DragTestSupport.h"

#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "tests/support/FakeWindowOSServices.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace KX::ControlTesting {
namespace {

// The Shift bit is added to the finished key code, so both directions differ in that bit alone.
RCPtr<LKeyParam> Tab(bool shift)
{
    KeyCode code = KeyCode::FromKey(0x09, true, false, 0);
    code.code |= shift ? KeyCode::kShiftBit : 0;
    return RCPtr<LKeyParam>(new LKeyParam(code, 1));
}

// Adds nothing to the probe: a control becomes focusable when a test calls SetNotFocusable(false)
// on it.
class Focusable : public DragProbe {
public:
    using DragProbe::DragProbe;
};

TEST(RootWindowTabOut, InTheOnlyWindowTheFocusWrapsToTheFirstOrLastControl)
{
    RCPtr<ClockApp> app(new ClockApp());
    FakeWindowOSServices services;
    services.client = {0, 0, 300, 100};
    RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), &services));
    // TabOut goes by the application's list of windows. With this one entry there is no other
    // window to go to, so the walk stays inside.
    app->AddRootWindow(window);
    const RCPtr<Focusable> top = Placed<Focusable>(nullptr, "top", {0, 0, 300, 100});
    window->SetRootControl(top);
    const RCPtr<Focusable> first = Placed<Focusable>(top.Get(), "first", {10, 10, 50, 20});
    const RCPtr<Focusable> last = Placed<Focusable>(top.Get(), "last", {70, 10, 50, 20});
    // The tab stops fix the order of the walk, first at 1 and last at 2. The top control is not
    // made focusable here and is not expected as a target.
    first->GetLayout()->tabStop = 1;
    last->GetLayout()->tabStop = 2;
    first->SetNotFocusable(false);
    last->SetNotFocusable(false);

    // HRESULT successes are zero or positive, so S_FALSE would pass too. The walk needs a focus to
    // start from.
    ASSERT_GE(last->SetFocus(true), 0);
    EXPECT_EQ(window->TabOut(Tab(false)), S_OK);
    EXPECT_EQ(window->GetFocusControl().Get(), static_cast<LControl*>(first.Get())) << "forwards: the first";
    // Starts from the focus the call before left on the first control, so the two calls must stay
    // in this order.
    EXPECT_EQ(window->TabOut(Tab(true)), S_OK);
    EXPECT_EQ(window->GetFocusControl().Get(), static_cast<LControl*>(last.Get())) << "backwards: the last";

    // The control tree and the list entry are taken away before the window drops its own
    // references.
    window->SetRootControl(RCPtr<LControl>());
    app->RemoveRootWindow(window);
    window->ReleaseInternalReferences();
}

// Both from and focused are indexes into the fixture's windows, in the order in which they were
// added to the application.
struct AcrossCase {
    const char* name;
    int32_t from;
    bool shift;
    int32_t focused;
};

// Three windows in one application, all inactive after SetUp, so a test decides which one is
// active. Three are needed to tell next from previous: with two, both directions would lead to the
// same window.
class RootWindowTabOutAcross : public ::testing::TestWithParam<AcrossCase> {
protected:
    void SetUp() override
    {
        for (size_t index = 0; index < windows.size(); ++index) {
            services[index].active = false;
            windows[index] = RCPtr<LRootWindow>(new LRootWindow(RCPtr<LRenderer>(), &services[index]));
            app->AddRootWindow(windows[index]);
        }
    }
    void TearDown() override
    {
        for (const RCPtr<LRootWindow>& window : windows) {
            app->RemoveRootWindow(window);
            window->ReleaseInternalReferences();
        }
    }

    RCPtr<ClockApp> app{new ClockApp()};
    // Each window holds the address of its entry here, so this array stands before the windows and
    // is destroyed after them.
    std::array<FakeWindowOSServices, 3> services;
    std::array<RCPtr<LRootWindow>, 3> windows;
};

TEST_P(RootWindowTabOutAcross, TheNextWindowInTheListTakesTheFocus)
{
    const AcrossCase& c = GetParam();
    services[size_t(c.from)].active = true;
    EXPECT_EQ(windows[size_t(c.from)]->TabOut(Tab(c.shift)), S_OK);
    // Checks all three counts, so the focus must be set exactly once in the expected window and
    // not at all in the others, the starting window included.
    for (int32_t index = 0; index < 3; ++index)
        EXPECT_EQ(services[size_t(index)].setFocusCount, index == c.focused ? 1 : 0) << "window " << index;
}

// Forwards the walk goes 0, 1, 2 and back to 0. With Shift it goes from 0 round to 2 and from 2 to
// 1. The name given to each case becomes part of the test name, so it has to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, RootWindowTabOutAcross,
    ::testing::Values(AcrossCase{"FirstToSecond", 0, false, 1}, AcrossCase{"SecondToThird", 1, false, 2},
        AcrossCase{"ThirdWrapsToFirst", 2, false, 0}, AcrossCase{"ShiftFromFirstWrapsToThird", 0, true, 2},
        AcrossCase{"ShiftFromThirdToSecond", 2, true, 1}),
    [](const ::testing::TestParamInfo<AcrossCase>& info) { return std::string(info.param.name); });

// Shares the fixture but is no parameterized test, so it must not call GetParam. Window 0 is first
// refused for being inactive as SetUp left it, then, made active, for being modal.
TEST_F(RootWindowTabOutAcross, AnInactiveOrModalWindowDoesNotTabOut)
{
    EXPECT_EQ(windows[0]->TabOut(Tab(false)), S_FALSE) << "not active";
    services[0].active = true;
    services[0].modal = true;
    EXPECT_EQ(windows[0]->TabOut(Tab(false)), S_FALSE) << "a running dialog keeps the focus";
    EXPECT_EQ(services[1].setFocusCount, 0);
}

} // namespace
} // namespace KX::ControlTesting
