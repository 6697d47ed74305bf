// Creating controls from descriptors: the order of the creation steps, the re-sort of the
// parent's children, the create parameters and string-table keys every control reads, deferred
// children and the attachment to a root window.

#include "ControlCreationSupport.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

using Steps = std::vector<std::string>;

// The cast to a reference throws std::bad_cast when the control is of another class, so a wrong
// factory result fails the test at once.
ProbeControl& AsProbe(const RCPtr<LControl>& control)
{
    return dynamic_cast<ProbeControl&>(*control);
}

TEST_F(CreationTest, ChildrenAreInitialisedBeforeTheirParentAndTheFlagIsSetLast)
{
    // Orders 1 and 2 match the listing order, so no re-sort disturbs the sequence checked below.
    const RCPtr<LControl> panel = Create(WithChildren(Probe(u"panel"), {Probe(u"a", 1), Probe(u"b", 2)}));
    // Creation goes depth first. Control "a" runs through to its post step before "b" is
    // constructed, and the panel initialises after both, so a parent's Initialize can rely on
    // finished children.
    EXPECT_EQ(ProbeControl::Steps(), (Steps{"construct panel", "apply panel", "children panel", "construct a",
        "apply a", "children a", "initialize a", "post a", "construct b", "apply b", "children b", "initialize b",
        "post b", "initialize panel", "post panel"}));
    EXPECT_TRUE(panel->IsInitialized());
    EXPECT_TRUE(panel->GetChildAt(0)->IsInitialized());
    EXPECT_EQ(AsProbe(panel).probes, 0) << "a notification sent while initialising is dropped";
    // The same notification as the one sent from Initialize, now that the flag is set: the count
    // goes from 0 to 1, which proves that the handler was bound all along.
    LControl::SendDirectNotification(RCPtr<LNotificationReceiver>(panel.Get()), NID_PROBE, {});
    EXPECT_EQ(AsProbe(panel).probes, 1);
}

TEST_F(CreationTest, TheParentSortsAgainOnlyForASmallerLayoutOrder)
{
    struct Case {
        const char* what;
        int32_t order;
        const char* expected;
        const char* atChildren;
    };
    // "first" has order 5. A new control is appended, and just the order 3 is smaller than 5, so
    // that case alone moves it to the front. Orders 5 and 7 leave it at the end.
    const Case cases[] = {
        {"equal order stays last", 5, "first new ", "first new "},
        {"smaller order sorts before the children are made", 3, "new first ", "new first "},
        {"larger order stays last", 7, "first new ", "first new "},
    };
    for (const Case& c : cases) {
        // A fresh panel for each case, so that no child of an earlier case takes part in the
        // sorting.
        const RCPtr<LControl> panel = Create(WithChildren(Probe(u"panel"), {Probe(u"first", 5)}));
        const RCPtr<LControl> added = Create(Probe(u"new", c.order), panel);
        std::string names;
        for (uint32_t index = 0; index < panel->GetChildCount(); ++index)
            names += Narrow(panel->GetChildAt(index)->GetName()) + " ";
        EXPECT_EQ(names, c.expected) << c.what;
        // Checks when the sort happens: the names were recorded as the new control began its
        // children step, so for order 3 the list must read "new first" by then.
        EXPECT_EQ(AsProbe(added).siblingsAtChildren, c.atChildren) << c.what;
    }
}

TEST_F(CreationTest, ARootControlHoldsItsWindowAndTakesNoParent)
{
    RCPtr<LRootWindow> root(new TestRootWindow(1.0));
    const RCPtr<LControl> top = app->GetControlFactory()->CreateRootControl(Probe(u"main"), root);
    EXPECT_EQ(top->GetRootWindow(), root);
    EXPECT_TRUE(top->IsInitialized());
    const RCPtr<LControl> child = Create(Probe(u"child"), top);
    EXPECT_FALSE(child->GetRootWindow()) << "only the top-level control holds the window";
    // The reference lookup reaches the window held by the top-level control, while GetRootWindow
    // looks at the control's own member.
    EXPECT_EQ(child->GetRootWindowRef(), root);
    // Attaching fails for a control that has a parent, even with the very window its top-level
    // control holds.
    EXPECT_EQ(LControl::SetRootWindow(child, root), E_FAIL);
}

TEST_F(CreationTest, ADescriptorWithoutIdentifierMakesAnUnnamedControl)
{
    // An empty name leaves the descriptor without an identifier. Creation has to cope with that
    // and take the name as empty.
    RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(u"Test.Probe"), WideString(), WideString(), WideString()));
    const RCPtr<LControl> control = Create(descriptor);
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->GetName().IsEmpty());
}

TEST_F(CreationTest, BooleanParametersAreTrueOnlyForTheWordTrue)
{
    // Blanks, tabs and line ends around the word are dropped and case is ignored, but the rest
    // must match entirely: "truely" begins with true and still reads as false, as do "1" and the
    // empty text.
    const struct {
        const char16_t* value;
        bool notFocusable;
    } cases[] = {{u"True", true}, {u" TRUE ", true}, {u"\ttrue\r\n", true}, {u"1", false}, {u"yes", false},
        {u"", false}, {u"truely", false}};
    for (const auto& c : cases) {
        const RCPtr<LControl> control = Create(WithParams(Probe(u"knob"), {{u"NOT_FOCUSABLE", c.value}}));
        EXPECT_EQ(control->IsNotFocusable(false), c.notFocusable) << Narrow(WideString(c.value));
    }
}

TEST_F(CreationTest, WithoutNotFocusableTheTabStopDecides)
{
    // With no parameter present, a negative tab stop makes the control not focusable. Zero is the
    // boundary and still counts as focusable.
    for (const int32_t tabStop : {-1, 0, 3}) {
        RCPtr<LControlDescriptor> descriptor = Probe(u"knob");
        descriptor->GetLayout()->tabStop = tabStop;
        EXPECT_EQ(Create(descriptor)->IsNotFocusable(false), tabStop < 0) << tabStop;
    }
}

TEST_F(CreationTest, InitialValueIsClampedAndOtherParametersAreRead)
{
    // The value is limited to 0 through 1, so 2.5 becomes 1.0 and -1 becomes 0.0, while 0.25
    // passes unchanged. Text that is no number gives 0.0.
    const struct {
        const char16_t* value;
        double normalized;
    } cases[] = {{u"2.5", 1.0}, {u"-1", 0.0}, {u"0.25", 0.25}, {u"abc", 0.0}};
    for (const auto& c : cases) {
        const RCPtr<LControl> control = Create(WithParams(Probe(u"knob"), {{u"INITIAL_VALUE", c.value}}));
        EXPECT_EQ(control->GetNormalizedValue(), c.normalized) << Narrow(WideString(c.value));
    }
    // Two parameters in one table, to show that a control reads WANTS_TAB when another entry
    // stands beside it.
    const RCPtr<LControl> control
        = Create(WithParams(Probe(u"edit"), {{u"WANTS_TAB", u"true"}, {u"USE_PARENT_TOOLTIP", u"false"}}));
    EXPECT_TRUE(control->WantsTab());
}

TEST_F(CreationTest, TheOwnStringTableGivesToolTipAndLocalHotKeys)
{
    RCPtr<LControlDescriptor> descriptor = Probe(u"cutoffKnob");
    StringTableEntries entries;
    // Both strings are stored under language 9 alone, which is the second language the control's
    // table reports further down.
    entries[WideString(u"TOOLTIP")].strings[9] = WideString(u"Cutoff frequency");
    // The part after "LHK." is the notification the key is bound to, so it is looked up below as
    // NID_RESET.
    entries[WideString(u"LHK.NID_RESET")].strings[9] = WideString(u"Ctrl+VKEY_R");
    descriptor->SetStringTable(LStringTable::Create(entries));

    const RCPtr<LControl> alone = Create(descriptor);
    EXPECT_EQ(Narrow(alone->GetToolTipText()), "Cutoff frequency");
    EXPECT_FALSE(alone->GetLocalHotKeys().IsEmpty());
    EXPECT_FALSE(alone->GetHandlerTable()->IsMapped(nullptr, NID_SIBLING_KEY))
        << "without a parent the local hot keys register nothing";
    EXPECT_NE(alone->GetStringTable().Get(), descriptor->GetStringTable().Get()) << "the control has its own copy";
    EXPECT_EQ(alone->GetStringTable()->secondLanguage, 9);
    const LControl::LocalHotKey reset = alone->GetLocalHotKey(WideString(u"NID_RESET"));
    // The text "Ctrl+VKEY_R" splits into a modifier and a key: the letter R as its character code,
    // and the Ctrl flag.
    EXPECT_EQ(reset.virtualKey, int32_t(u'R'));
    EXPECT_EQ(reset.modifiers, int32_t(KeyModifiers::kCtrl));
    EXPECT_FALSE(reset.extended);
    // INT32_MIN marks the absence of a binding, so callers must test for it before using the key.
    EXPECT_EQ(alone->GetLocalHotKey(WideString(u"NID_UNBOUND")).virtualKey, INT32_MIN) << "nothing bound";

    const RCPtr<LControl> panel = Create(Probe(u"panel"));
    // The same descriptor under a parent. Now the sibling-key notification is mapped twice, once
    // without a sender name and once for the panel.
    const RCPtr<LControl> child = Create(descriptor, panel);
    EXPECT_TRUE(child->GetHandlerTable()->IsMapped(nullptr, NID_SIBLING_KEY)) << "directly";
    EXPECT_TRUE(child->GetHandlerTable()->IsMapped(panel.Get(), NID_SIBLING_KEY)) << "through the parent";
}

TEST_F(CreationTest, ADeferredChildIsCreatedWhenFirstAskedFor)
{
    const RCPtr<LControl> panel = Create(WithChildren(Probe(u"panel"),
        {Probe(u"now", 1), WithParams(Probe(u"later", 2), {{u"DEFER_CREATE", u" True"}})}));
    ASSERT_EQ(panel->GetChildCount(), 1u);
    // A plain lookup returns null for a deferred child and does not create it.
    EXPECT_FALSE(panel->GetChildControl(WideString(u"later")));
    // Drops the steps of the panel and of "now", so that the log checked below belongs to "later"
    // alone.
    ProbeControl::Steps().clear();
    const RCPtr<LControl> later = panel->GetOrCreateChildControl(WideString(u"later"));
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->IsInitialized());
    EXPECT_EQ(later->GetParent(), panel.Get());
    // A late child runs the same five steps in the same order as one made together with its
    // parent.
    EXPECT_EQ(ProbeControl::Steps(), (Steps{"construct later", "apply later", "children later", "initialize later", "post later"}));
    EXPECT_EQ(panel->GetOrCreateChildControl(WideString(u"later")), later) << "asked again, the same child";
    // A name that no sub-control descriptor carries gives null, not an empty control.
    EXPECT_FALSE(panel->GetOrCreateChildControl(WideString(u"ghost")));
}

TEST_F(CreationTest, CreateChildControlResults)
{
    const RCPtr<LControl> panel = Create(Probe(u"panel"));
    // With neither a child nor a descriptor there is nothing to attach or to create.
    EXPECT_EQ(panel->CreateChildControl({}, {}), E_FAIL);
    const RCPtr<LControl> loose = Create(Probe(u"loose"));
    // S_FALSE passes a SUCCEEDED test, so a caller must compare with S_OK to learn whether the
    // child was attached; here it still has no parent.
    EXPECT_EQ(panel->CreateChildControl(loose, {}), S_FALSE) << "an existing child without a descriptor";
    EXPECT_FALSE(loose->GetParent());
    ProbeControl::Steps().clear();
    EXPECT_EQ(panel->CreateChildControl(loose, Probe(u"loose")), S_OK);
    EXPECT_EQ(loose->GetParent(), panel.Get());
    // An existing control is not constructed or initialised again, and its children step is
    // skipped too.
    EXPECT_EQ(ProbeControl::Steps(), (Steps{"apply loose", "post loose"})) << "attached, then skinned again in place";
    // With an empty child pointer, the control is created from the descriptor and added under its
    // name.
    EXPECT_EQ(panel->CreateChildControl({}, Probe(u"made")), S_OK);
    EXPECT_TRUE(panel->GetChildControl(WideString(u"made")));
}

TEST_F(CreationTest, AttachingToARootWindowTitlesTheWindow)
{
    RCPtr<LControlDescriptor> descriptor = Probe(u"main");
    // The window has no title of its own set here, so the title checked below can come just from
    // the control's LABEL text.
    descriptor->SetStringTable(Table(u"LABEL", u"Velmora"));
    RCPtr<LRootWindow> root(new TestRootWindow(1.0));
    const RCPtr<LControl> top = app->GetControlFactory()->CreateRootControl(descriptor, root);
    EXPECT_EQ(Narrow(top->GetText()), "Velmora") << "LABEL is the first text";
    EXPECT_EQ(Narrow(root->GetTitle()), "Velmora");
}

} // namespace
} // namespace KX::Testing
