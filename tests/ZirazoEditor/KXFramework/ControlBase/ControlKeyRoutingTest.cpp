// Keys dispatched by a root window over fake OS services to a tree of initialised controls: TAB
// moves along the tab order and wraps, a control that wants TAB keeps it, local hot keys of the
// focus control and of its siblings act before the application's hot keys, and a key nobody
// binds goes nowhere.

#include "DragTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "tests/support/FakeWindowOSServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::ControlTesting {
namespace {

constexpr uint32_t kTab = 9;
constexpr uint32_t kDelete = 46;
// Bound neither by a control nor by the application in these tests, so it serves as the key that
// nobody takes.
constexpr uint32_t kF7 = 118;

// Every notification sent straight to a probe, as "control NID", except the sibling-key offers.
std::vector<std::string>& DirectLog()
{
    static std::vector<std::string> log;
    return log;
}

class KeyProbe : public LControl {
public:
    KeyProbe(LControl* parent, const LControl::Text& name) : LControl(parent, name) {}
    // A null distributor marks a notification sent straight to this control and not through a
    // registration. Offers to siblings are left out of the log, so it shows the outcome of a key
    // and not each control that was asked. Everything still goes on to the base, which does the
    // real handling.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
        const RCPtr<LNotification>& notification) override
    {
        if (!distributor && notification && WideString(notification->m_identifier) != WideString(NID_SIBLING_KEY))
            DirectLog().push_back(Testing::Narrow(GetName()) + " " + Testing::Narrow(WideString(notification->m_identifier)));
        LControl::ReceiveNotification(distributor, notification);
    }
};

// A probe created from a descriptor with local hot keys and create parameters, so that Initialize
// binds them as a skin would.
RCPtr<KeyProbe> Made(LControl* parent, const char* name, RectT<double> rect, int32_t tabStop,
    std::initializer_list<std::pair<const char16_t*, const char16_t*>> hotKeys = {}, bool wantsTab = false)
{
    RCPtr<LControl> result;
    RCPtr<LRootWindow> noWindow;
    const WideString wideName = FromUtf8(name);
    RCPtr<LControlDescriptor> descriptor(
        Testing::Descriptor(u"Test.Keys", wideName.GetConstBuffer(), u"Test.Owner", u"Plain"));
    // Without hot keys the descriptor gets no string table at all. An entry such as
    // "LHK.NID_DELETE_ITEM" with the text "VKEY_DELETE" makes the Delete key send NID_DELETE_ITEM
    // to the control.
    if (hotKeys.size() != 0) {
        StringTableEntries entries;
        for (const auto& [id, keyText] : hotKeys)
            entries[WideString(id)].strings[9] = WideString(keyText);
        descriptor->SetStringTable(LStringTable::Create(entries));
    }
    if (wantsTab) {
        CreateParamEntries params;
        params[WideString(u"WANTS_TAB")] = {WideString(u"true"), WideString(u"Boolean")};
        descriptor->SetCreateParams(LCreateParamTable::Create(params));
    }
    RCPtr<LControl> parentRef(parent);
    // The string table and the create parameters have to be in the descriptor by now, since the
    // control reads them while it is being created and initialised.
    CreateControlInstance<KeyProbe>(result, parentRef, ConstRCPtr<LControlDescriptor>(descriptor), noWindow);
    RCPtr<LLayoutDescriptor> layout = PlacedLayout(rect);
    // Set before SetNotFocusable below, which works on the sign of the tab stop.
    layout->tabStop = tabStop;
    result->SetLayout(layout);
    result->SetRect(rect);
    result->SetNotFocusable(false);
    result->UpdateConditions();
    return RCPtr<KeyProbe>(dynamic_cast<KeyProbe*>(result.Get()));
}

// A key event with a repeat count of 1. Modifier bits such as KeyCode::kShiftBit are merged into
// the finished code, so 0 means the plain key.
RCPtr<LKeyParam> Key(uint32_t virtualKey, uint32_t extraBits = 0)
{
    KeyCode code = KeyCode::FromKey(virtualKey, true, false, 0);
    code.code |= extraBits;
    return RCPtr<LKeyParam>(new LKeyParam(code, 1));
}

class KeyRouting : public ::testing::Test {
protected:
    // Three probes in a row with the tab stops 1, 2 and 3, and one application hot key: Delete,
    // which posts NID_APP_DELETE. The counter listens for that notification, so its count tells
    // how often a key got past all controls.
    void SetUp() override
    {
        DirectLog().clear();
        services.client = {0, 0, 400, 300};
        top = Made(nullptr, "top", {0, 0, 400, 300}, 0);
        window->SetRootControl(top);
        a = Made(top.Get(), "a", {10, 10, 50, 20}, 1);
        b = Made(top.Get(), "b", {70, 10, 50, 20}, 2);
        c = Made(top.Get(), "c", {130, 10, 50, 20}, 3);
        app->GetGlobalHotKeyManager()->GetHotKeyMap().AddKeyCode(Key(kDelete)->m_key, HotKeyMap::Text(u"NID_APP_DELETE"));
        appKeys->RegisterNotification(RCPtr<LNotificationDistributor>(center.Get()), u"NID_APP_DELETE");
    }
    // The window lets go of its root control and its internal references here, because the
    // services it points to are members of the same fixture.
    void TearDown() override
    {
        appKeys->UnregisterAll();
        window->SetRootControl(RCPtr<LControl>());
        window->ReleaseInternalReferences();
    }
    // The key goes to the window, and whatever the application's hot keys posted is delivered.
    void Dispatch(const RCPtr<LKeyParam>& key)
    {
        window->DispatchKey(key);
        // The application's hot keys post their notification instead of sending it. Without this
        // step the counter would still read 0 when the test looks at it.
        if (center)
            center->ProcessQueue(false);
    }
    std::string Focus() const
    {
        const RCPtr<LControl> focus = window->GetFocusControl();
        return focus ? Testing::Narrow(focus->GetName()) : std::string("none");
    }

    // Members are initialised in the order of declaration: the application has to exist before the
    // next line asks for its notification center.
    RCPtr<ClockApp> app{new ClockApp()};
    RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter();
    // Declared before the window, which is given its address.
    FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<KeyProbe> top;
    RCPtr<KeyProbe> a;
    RCPtr<KeyProbe> b;
    RCPtr<KeyProbe> c;
    RCPtr<SentCounter> appKeys{new SentCounter()};
};

struct TabCase {
    const char* from;
    bool shift;
    const char* to;
};

class TabWalk : public KeyRouting, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabWalk, TabMovesAlongTheTabOrderAndWraps)
{
    // Any name other than "a" or "b" means c.
    LControl* from = std::string(GetParam().from) == "a" ? a.Get() : std::string(GetParam().from) == "b" ? b.Get() : c.Get();
    ASSERT_GE(from->SetFocus(true), 0);
    Dispatch(Key(kTab, GetParam().shift ? KeyCode::kShiftBit : 0));
    EXPECT_EQ(Focus(), GetParam().to);
}

// Forward from a leads to b, and forward from c, the last, wraps to a. With Shift, b leads back to
// a, and a, the first, wraps to c.
INSTANTIATE_TEST_SUITE_P(Cases, TabWalk,
    ::testing::Values(TabCase{"a", false, "b"}, TabCase{"c", false, "a"}, TabCase{"b", true, "a"},
        TabCase{"a", true, "c"}));

TEST_F(KeyRouting, AControlThatWantsTabKeepsTheFocus)
{
    // The editor is last in the tab order with stop 4, so a TAB it did not keep would wrap the
    // focus to a.
    RCPtr<KeyProbe> editor = Made(top.Get(), "editor", {190, 10, 50, 20}, 4, {}, true);
    ASSERT_TRUE(editor->WantsTab());
    ASSERT_GE(editor->SetFocus(true), 0);
    Dispatch(Key(kTab));
    EXPECT_EQ(Focus(), "editor");
}

TEST_F(KeyRouting, ALocalDeleteOnAListReachesTheListAndTheApplicationIsNotAsked)
{
    RCPtr<KeyProbe> list = Made(top.Get(), "list", {190, 10, 50, 50}, 4, {{u"LHK.NID_DELETE_ITEM", u"VKEY_DELETE"}});
    // Makes sure that the creation bound the key. Without a binding the test would fail further
    // down for a less obvious reason.
    ASSERT_FALSE(list->FindLocalHotKey(Key(kDelete)->m_key).IsEmpty());
    ASSERT_GE(list->SetFocus(true), 0);
    Dispatch(Key(kDelete));
    EXPECT_EQ(DirectLog(), std::vector<std::string>{"list NID_DELETE_ITEM"});
    EXPECT_EQ(appKeys->count, 0) << "the application's Delete is not asked";
}

TEST_F(KeyRouting, AKeyNoControlTakesReachesTheApplicationsHotKeys)
{
    ASSERT_GE(a->SetFocus(true), 0);
    // None of the three probes has local hot keys, so neither the focus control nor its siblings
    // take the key before the application is asked.
    Dispatch(Key(kDelete));
    EXPECT_TRUE(DirectLog().empty());
    EXPECT_EQ(appKeys->count, 1) << "the application's Delete, posted to its notification center";
}

TEST_F(KeyRouting, WithoutAFocusControlTheHotKeysStillAct)
{
    ASSERT_EQ(Focus(), "none");
    Dispatch(Key(kDelete));
    EXPECT_EQ(appKeys->count, 1) << "a menu shortcut works before any control took the focus";
    // The count must stay at the 1 left by Delete, which shows that the unbound key did not
    // trigger the application's hot key.
    Dispatch(Key(kF7));
    EXPECT_EQ(appKeys->count, 1) << "a key no hot key binds is dropped";
}

TEST_F(KeyRouting, ASiblingsLocalHotKeyTakesAKeyTheFocusControlLeaves)
{
    RCPtr<KeyProbe> list = Made(top.Get(), "list", {190, 10, 50, 50}, 4, {{u"LHK.NID_DELETE_ITEM", u"VKEY_DELETE"}});
    ASSERT_GE(a->SetFocus(true), 0);
    Dispatch(Key(kDelete));
    // The list acts on the key although a has the focus, and the focus does not follow: it stays
    // on a.
    EXPECT_EQ(DirectLog(), std::vector<std::string>{"list NID_DELETE_ITEM"});
    EXPECT_EQ(Focus(), "a");
}

TEST_F(KeyRouting, AnUnknownKeyIsDropped)
{
    ASSERT_GE(b->SetFocus(true), 0);
    Dispatch(Key(kF7));
    EXPECT_TRUE(DirectLog().empty());
    EXPECT_EQ(Focus(), "b");
}

// The panel has the last tab stop, 4, among the top's children, and inner2 the last one inside the
// panel. The plain TAB therefore wraps to inner1, while Ctrl+TAB moves on from the panel's own
// place and wraps to a.
TEST_F(KeyRouting, CtrlTabClimbsALevel)
{
    RCPtr<KeyProbe> panel = Made(top.Get(), "panel", {10, 100, 300, 100}, 4);
    Made(panel.Get(), "inner1", {0, 0, 50, 20}, 1);
    RCPtr<KeyProbe> inner2 = Made(panel.Get(), "inner2", {60, 0, 50, 20}, 2);
    ASSERT_GE(inner2->SetFocus(true), 0);
    // A plain TAB stays inside the panel; Ctrl+TAB leaves it for the panel's next sibling.
    Dispatch(Key(kTab));
    EXPECT_EQ(Focus(), "inner1");
    Dispatch(Key(kTab, KeyCode::kCtrlBit));
    EXPECT_EQ(Focus(), "a");
}

} // namespace
} // namespace KX::ControlTesting
