// The panel: Tab through nested panels both ways, hidden and disabled children skipped, Ctrl+Tab
// passed up, unhandled keys climbing to the global hot keys, and the sibling-key registration.

#include "ButtonTestSupport.h"

#include "KXFramework/ControlBase/Control/SiblingKeyParam.h"

#include <gtest/gtest.h>

#include <map>

namespace KX::Testing {
namespace {

// Who was asked to take the focus, and from which end.
std::vector<std::string>& FocusLog()
{
    // One log for the whole program, created at the first call: the probes write to it and the
    // tests read it, so it has to be cleared before each use.
    static std::vector<std::string> log;
    return log;
}

class FocusProbe : public LButton {
public:
    FocusProbe(LControl* parent, const WideString& name) : LButton(parent, name) {}
    HRESULT SetFocus(bool first) override
    {
        // Logged before the base class acts, so the entry stands even if the button then declines
        // the focus.
        FocusLog().push_back(Narrow(GetName()) + (first ? " first" : " last"));
        return LButton::SetFocus(first);
    }
};

class ProbePanel : public LPanel {
public:
    ProbePanel(LControl* parent, const WideString& name) : LPanel(parent, name) {}
    HRESULT SetFocus(bool first) override
    {
        // Written before LPanel hands the focus to a child, which puts the panel ahead of that
        // child in the log: inner first, then x first.
        FocusLog().push_back(Narrow(GetName()) + (first ? " first" : " last"));
        return LPanel::SetFocus(first);
    }
    HRESULT OnTabKey(const RCPtr<LKeyParam>& key) override
    {
        // Read before LPanel handles the key, so the name is that of the control the key came from
        // and not of this panel.
        FocusLog().push_back(Narrow(GetName()) + " tab from " + Narrow(LastVisited(*key)));
        return LPanel::OnTabKey(key);
    }
    // Names the newest entry on the key's path. An empty path gives nothing; without that check,
    // count - 1 would wrap around to the largest uint32_t.
    static WideString LastVisited(const LKeyParam& key)
    {
        const uint32_t count = key.m_visited.GetCount();
        return count ? (*key.m_visited.GetAt(count - 1))->GetName() : WideString(u"nothing");
    }
};

constexpr WideChar kProbeClass[] = u"Test.FocusProbe";
constexpr WideChar kProbePanelClass[] = u"Test.ProbePanel";
constexpr uint32_t kTab = 0x20090000u;
constexpr uint32_t kF5 = 0x20740000u;

// top: a, inner (x, y), b, hidden, disabled; every child 20 x 20 in a row.
class PanelTest : public ::testing::Test {
protected:
    PanelTest()
    {
        // The log outlives each fixture, so entries from an earlier test are dropped before any
        // control is made.
        FocusLog().clear();
        // Both classes must be known to the factory before the first control is created from its
        // class name.
        app->GetControlFactory()->RegisterControlClass(WideString(kProbeClass), &LControl::Create<FocusProbe>);
        app->GetControlFactory()->RegisterControlClass(WideString(kProbePanelClass), &LControl::Create<ProbePanel>);
        top = CreateAs<LPanel>(*app, Spec(kProbePanelClass, u"top", 0, 0, 400));
        // A top-level control has no window to take its size from.
        top->SetRect({0, 0, 400, 20});
        // Tab stops count within each parent: a, inner, b, hidden and disabled are 1 to 5 in top,
        // while x and y start again at 1 in inner. The two children that cannot take the focus
        // come last, so Tab from b and Shift+Tab from a both have to pass over them.
        a = Create(*app, Spec(kProbeClass, u"a", 1, 0), top);
        inner = CreateAs<LPanel>(*app, Spec(kProbePanelClass, u"inner", 2, 30, 100), RCPtr<LControl>(top.Get()));
        x = Create(*app, Spec(kProbeClass, u"x", 1, 0), RCPtr<LControl>(inner.Get()));
        y = Create(*app, Spec(kProbeClass, u"y", 2, 30), RCPtr<LControl>(inner.Get()));
        b = Create(*app, Spec(kProbeClass, u"b", 3, 140), top);
        hidden = Create(*app, Spec(kProbeClass, u"hidden", 4, 170), top);
        disabled = Create(*app, Spec(kProbeClass, u"disabled", 5, 200), top);
        hidden->SetVisible(false);
        disabled->SetEnabled(false);
    }
    static ControlSpec Spec(const WideChar* className, const char16_t* name, int32_t tabStop, double x, double width = 20)
    {
        ControlSpec spec;
        spec.className = className;
        spec.name = name;
        spec.place = {x, 0, width, 20};
        spec.tabStop = tabStop;
        return spec;
    }
    // Makes a key that looks as if it had already passed through the controls in path, oldest
    // first. A panel takes the last of them as the place the key comes from.
    static RCPtr<LKeyParam> Key(uint32_t code, std::initializer_list<RCPtr<LControl>> path)
    {
        KeyCode key;
        key.code = code;
        RCPtr<LKeyParam> param(new LKeyParam(key, 1));
        for (const RCPtr<LControl>& control : path)
            param->m_visited.Add(control);
        return param;
    }

    // Initialized before the constructor body runs, which needs the application's factory straight
    // away.
    RCPtr<ClockedApp> app{new ClockedApp()};
    RCPtr<LPanel> top;
    RCPtr<LPanel> inner;
    RCPtr<LControl> a, x, y, b, hidden, disabled;
};

// One key press: the control it starts from, the key with its modifiers, and the complete log
// expected afterwards, in order.
struct TabCase {
    const char* from;
    uint32_t code;
    std::vector<std::string> steps;
};

TEST_F(PanelTest, TabCyclesAmongSiblingsAndCtrlTabClimbsToTheNextPanel)
{
    // A panel given the focus passes it on to its own first or last child.
    const TabCase cases[] = {
        {"a", kTab, {"top tab from a", "inner first", "x first"}},
        {"x", kTab, {"inner tab from x", "y first"}},
        // Tab stays among the focus control's siblings: past the last it wraps to the first.
        {"y", kTab, {"inner tab from y", "x first"}},
        {"x", kTab | KeyCode::kShiftBit, {"inner tab from x", "y last"}},
        {"b", kTab | KeyCode::kShiftBit, {"top tab from b", "inner last", "y last"}},
        // Past the hidden and the disabled child the panel wraps around.
        {"b", kTab, {"top tab from b", "a first"}},
        {"a", kTab | KeyCode::kShiftBit, {"top tab from a", "b last"}},
        // Ctrl+Tab climbs a level: the next control after the inner panel, or the one before it.
        {"x", kTab | KeyCode::kCtrlBit, {"inner tab from x", "top tab from inner", "b first"}},
        {"y", kTab | KeyCode::kCtrlBit | KeyCode::kShiftBit, {"inner tab from y", "top tab from inner", "a last"}},
    };
    const std::map<std::string, RCPtr<LControl>> controls = {{"a", a}, {"x", x}, {"y", y}, {"b", b}};
    for (const TabCase& c : cases) {
        FocusLog().clear();
        const RCPtr<LControl>& from = controls.at(c.from);
        // The key goes to the parent of the starting control, with that control on its path. For
        // Ctrl+Tab from x, inner logs x and passes the key up; top then finds inner as the last
        // visited control and moves on to the stop after it, b.
        from->GetParent()->OnTabKey(Key(c.code, {from}));
        EXPECT_EQ(FocusLog(), c.steps) << "from " << c.from << " code " << std::hex << c.code;
    }
}

TEST_F(PanelTest, NextTabStopWrapsInEveryPanel)
{
    // The second argument set to true searches backwards. With only two stops in inner, y forwards
    // and x backwards both have to wrap.
    EXPECT_EQ(inner->GetNextTabStop(y, false), x);
    EXPECT_EQ(inner->GetNextTabStop(x, true), y);
    EXPECT_EQ(inner->GetNextTabStop(x, false), y);
    EXPECT_EQ(top->GetNextTabStop(b, false), a) << "hidden and disabled children are no stops";
    EXPECT_EQ(top->GetNextTabStop(a, true), b);
}

TEST_F(PanelTest, AnUnhandledKeyClimbsToTheGlobalHotKeys)
{
    KeyCode f5;
    f5.code = kF5;
    app->GetGlobalHotKeyManager()->GetHotKeyMap().AddKeyCode(f5, WideString(u"NID_TEST_REFRESH"));
    // The path starts with x, as if the key had been pressed there and left unhandled, so inner is
    // expected as the second entry.
    const RCPtr<LKeyParam> bound = Key(kF5, {x});
    EXPECT_EQ(inner->OnKeyDown(bound), S_OK) << "the application's hot key takes it";
    ASSERT_EQ(bound->m_visited.GetCount(), 2u);
    EXPECT_EQ(*bound->m_visited.GetAt(1), RCPtr<LControl>(inner.Get())) << "each panel on the way appends itself";

    // This code was not added to the hot key map, so the same climb ends without a taker.
    EXPECT_EQ(inner->OnKeyDown(Key(0x20750000u, {x})), S_FALSE) << "a key nobody binds is dropped";
}

TEST_F(PanelTest, OnlyAPanelWithAParentListensToItsParentsSiblingKeys)
{
    EXPECT_FALSE(top->HasPanelHandlers());
    EXPECT_TRUE(inner->HasPanelHandlers());
    // Counts the sources a panel listens to: top was created without a parent and has none, while
    // inner listens to top.
    EXPECT_EQ(top->LNotificationClient::GetRegistrationCount(), 0);
    EXPECT_EQ(inner->LNotificationClient::GetRegistrationCount(), 1);
}

TEST_F(PanelTest, AKeyOfferedByTheParentGoesOnToThePanelsChildren)
{
    KeyCode key;
    key.code = kF5;
    const RCPtr<LSiblingKeyParam> offered = LSiblingKeyParam::Create(*RCPtr<LKeyParam>(new LKeyParam(key, 1)), a);
    RCPtr<LNotification> notification;
    LNotification::Create(notification, NID_SIBLING_KEY, ConstRCPtr<LRefCountedObject>(offered));
    // top sends the notification and inner receives it through its registration with its parent,
    // then offers the key to x and y. A pending value of -1 afterwards means that neither took it.
    top->SendNotification(notification);
    EXPECT_EQ(offered->m_pending, -1) << "no child of the inner panel takes F5";
}

} // namespace
} // namespace KX::Testing
