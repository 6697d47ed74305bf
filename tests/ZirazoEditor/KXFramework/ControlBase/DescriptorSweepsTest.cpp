// The sweeps over all descriptors: shared string tables, the table of an identifier, string ids,
// class and skin names, renames, both propagations, path resolution and whole-document equality.

#include "DescriptorTestSupport.h"

#include <gtest/gtest.h>

namespace KX {
namespace {
using namespace Testing;

class SweepsTest : public ::testing::Test {
protected:
    // Builds the application descriptor and hands it to the control factory as well, so that calls
    // given no application, such as ResolveDescriptorPath, can reach it.
    void Install(std::initializer_list<RCPtr<LAppSkin>> skins)
    {
        application = Application(skins);
        app->GetControlFactory()->SetApplicationDescriptor(application);
    }

    RCPtr<TestApp> app{new TestApp()};
    RCPtr<LApplicationDescriptor> application;
    // The empty exclusion list, for sweeps that should touch each match.
    const DescriptorList none;
};

// Both descriptors have one identifier but separate tables with equal text. The clash is counted
// as 1 in either mode and one entry is filed; only with share set does the second descriptor take
// over the table object of the first.
TEST_F(SweepsTest, GatheringSharesEqualTablesFiledUnderOneIdentifier)
{
    for (bool share : {false, true}) {
        RCPtr<LControlDescriptor> first = Descriptor(u"Framework.Label", u"title", u"Owner", u"Skin");
        RCPtr<LControlDescriptor> second = first->Duplicate(WideString());
        first->SetStringTable(Table(u"TITLE", u"Title"));
        second->SetStringTable(Table(u"TITLE", u"Title"));
        Install({AppSkin(u"Velmora", {first, second})});
        StringTableMap tables;
        EXPECT_EQ(application->CollectStringTables(tables, share), 1);
        EXPECT_EQ(first->GetStringTable() == second->GetStringTable(), share);
        EXPECT_EQ(tables.size(), 1u);
    }
}

// Sharing applies to equal tables only. Here the texts differ, so each descriptor keeps its own
// table even with share set, and the clash is still counted.
TEST_F(SweepsTest, UnequalTablesConflictButStayApart)
{
    RCPtr<LControlDescriptor> first = Descriptor(u"Framework.Label", u"title", u"Owner", u"Skin");
    RCPtr<LControlDescriptor> second = first->Duplicate(WideString());
    first->SetStringTable(Table(u"TITLE", u"Title"));
    second->SetStringTable(Table(u"TITLE", u"Other"));
    Install({AppSkin(u"Velmora", {first, second})});
    StringTableMap tables;
    EXPECT_EQ(application->CollectStringTables(tables, true), 1);
    EXPECT_NE(first->GetStringTable(), second->GetStringTable());
}

// Skins differ from controls here: the second Velmora skin gives up its own table for the one
// filed first, although the contents differ.
TEST_F(SweepsTest, SkinTableCollidingUnderItsRootIdentifierTakesTheFiledOne)
{
    RCPtr<LAppSkin> first = AppSkin(u"Velmora", {}, {}, Table(u"A", u"a"));
    RCPtr<LAppSkin> second = AppSkin(u"Velmora", {}, {}, Table(u"B", u"b"));
    RCPtr<LAppSkin> editor = AppSkin(u"Framework.Skinning", {}, {}, Table(u"C", u"c"));
    RCPtr<LAppSkin> lookalike = AppSkin(u"framework.skinning", {}, {}, Table(u"D", u"d"));
    Install({first, second, editor, lookalike});
    StringTableMap tables;
    EXPECT_EQ(application->CollectStringTables(tables, true), 1);
    EXPECT_EQ(second->GetStringTable(), first->GetStringTable());
    // Three different names, yet two entries and a single clash: the skin named exactly
    // Framework.Skinning is skipped, while the lower-case spelling is filed like any other.
    EXPECT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables.begin()->first->GetText(), WideString(u"-App-:Velmora:-Root-"));
}

// The lookup returns a reference to the slot inside the descriptor, so a caller can replace the
// table through it; that is why addresses are compared here.
TEST_F(SweepsTest, FindStringTableAndItsMisses)
{
    RCPtr<LControlDescriptor> label = Descriptor(u"Framework.Label", u"label", u"", u"x");
    RCPtr<LAppSkin> skin = AppSkin(u"Velmora", {label}, {}, Table(u"APP", u"App"));
    Install({AppSkin(u"Framework.Skinning", {}, {}, Table(u"EDITOR", u"Editor")), skin});
    label->SetStringTable(Table(u"LABEL", u"Label"));
    EXPECT_EQ(&application->FindStringTable(skin->GetRootIdentifier().Get()), &skin->StringTableSlot());
    EXPECT_EQ(&application->FindStringTable(label->GetIdentifier().Get()), &label->StringTableSlot());

    RCPtr<LControlDescriptor> bare = Descriptor(u"Framework.Label", u"bare", u"", u"x");
    skin->GetControls().Add(bare);
    // The application was built before bare existed, so bare is added to the list and linked to
    // its skin by hand.
    bare->SetAppSkin(skin.Get());
    RCPtr<LStringTable>& miss = application->FindStringTable(bare->GetIdentifier().Get());
    EXPECT_FALSE(miss);
    // A miss also returns a usable slot, but one that belongs to no descriptor. What is written
    // there must not show up in the next miss or in bare.
    miss = Table(u"WRITTEN", u"written");
    EXPECT_FALSE(application->FindStringTable(bare->GetIdentifier().Get()));
    EXPECT_FALSE(bare->GetStringTable());
}

// APP occurs in both the label and its skin but is listed once, and the EDITOR table counts here
// although gathering leaves that skin out. The ids sort by character code, so b comes after all
// the upper-case ones.
TEST_F(SweepsTest, AllStringIdsIncludeTheSkinEditorsOnceEach)
{
    RCPtr<LControlDescriptor> label = Descriptor(u"Framework.Label", u"label", u"", u"x");
    StringTableEntries entries;
    for (const char16_t* id : {u"b", u"A", u"APP"})
        entries[WideString(id)].strings[9] = WideString(id);
    label->SetStringTable(LStringTable::Create(entries));
    Install({AppSkin(u"Velmora", {label}, {}, Table(u"APP", u"App")),
        AppSkin(u"Framework.Skinning", {}, {}, Table(u"EDITOR", u"Editor"))});
    const std::set<WideString> ids = application->GetAllStringIds();
    std::vector<std::string> listed;
    for (const WideString& id : ids)
        listed.push_back(Narrow(id));
    EXPECT_EQ(listed, (std::vector<std::string>{"A", "APP", "EDITOR", "b"}));
}

// The sweeps are static and see descriptors by their being alive, not through an installed
// application. The locals therefore have to stay in scope, and the Sweep prefix keeps these
// classes apart from others. Class names are checked by search and relative order, since other
// descriptors may add names of their own.
TEST_F(SweepsTest, ClassAndSkinNamesAreDistinctAndSorted)
{
    RCPtr<LControlDescriptor> one = Descriptor(u"Sweep.Zeta", u"one", u"Owner", u"Skin");
    RCPtr<LControlDescriptor> two = Descriptor(u"Sweep.Zeta", u"two", u"Owner", u"Skin");
    RCPtr<LControlDescriptor> three = Descriptor(u"Sweep.Alpha", u"three", u"Owner", u"Skin");
    RCPtr<LControlDescriptor> nameless = Descriptor(u"", u"four", u"Owner", u"Skin");
    StringArrayT<char16_t, char> names;
    LControlDescriptor::GetAllClassNames(names);
    EXPECT_GE(names.Find(WideString(u"Sweep.Zeta"), true), 0);
    // Searching again from just behind the first hit finds nothing, so two descriptors of one
    // class give one name.
    EXPECT_EQ(names.Find(WideString(u"Sweep.Zeta"), true, names.Find(WideString(u"Sweep.Zeta"), true) + 1), -1);
    EXPECT_LT(names.Find(WideString(u"Sweep.Alpha"), true), names.Find(WideString(u"Sweep.Zeta"), true));
    EXPECT_EQ(names.Find(WideString(), true), -1);

    RCPtr<LSkinDescriptor> fancy = MakeSkinDescriptor(WideString(u"Fancy"), WideString(u"Sweep.Zeta"), WideString(), WideString(), WideString());
    // Not read again, but it must be held: the empty skin name expected first below comes from it.
    // Unlike an empty class name, an empty skin name is listed.
    RCPtr<LSkinDescriptor> unnamed = MakeSkinDescriptor(WideString(), WideString(u"Sweep.Zeta"), WideString(), WideString(), WideString());
    EXPECT_EQ(LSkinDescriptor::GetSkinNames(WideString(u"Sweep.Zeta"), names), 3u);
    EXPECT_TRUE(names.GetAt(0)->IsEmpty());
    EXPECT_EQ(*names.GetAt(1), WideString(u"Fancy"));
    EXPECT_EQ(*names.GetAt(2), WideString(u"Plain"));
    EXPECT_EQ(LSkinDescriptor::Find(fancy->GetSkinIdentifier().Get()), fancy);
}

// The four descriptors cover the ways a class can appear: as own class, as own class and owner, as
// owner only, and in an excluded descriptor. The result counts own-class matches, knob and inner,
// and not the child whose owner name changes along.
TEST_F(SweepsTest, RenameClass)
{
    RCPtr<LControlDescriptor> knob = Descriptor(u"Rename.Knob", u"knob", u"Rename.Panel", u"Plain");
    RCPtr<LControlDescriptor> inner = Descriptor(u"Rename.Knob", u"inner", u"Rename.Knob", u"Plain");
    RCPtr<LControlDescriptor> child = Descriptor(u"Rename.Label", u"label", u"Rename.Knob", u"Plain");
    RCPtr<LControlDescriptor> kept = Descriptor(u"Rename.Knob", u"kept", u"Rename.Knob", u"Plain");
    DescriptorList excluded;
    excluded.Add(kept);
    // An empty new name only counts the matches; nothing is renamed.
    EXPECT_EQ(LControlDescriptor::RenameClass(WideString(u"Rename.Knob"), WideString(), excluded), 2u);
    EXPECT_EQ(knob->GetClassName(), WideString(u"Rename.Knob"));
    EXPECT_EQ(child->GetIdentifier()->GetText(), WideString(u"Rename.Knob:Plain:label"));

    EXPECT_EQ(LControlDescriptor::RenameClass(WideString(u"Rename.Knob"), WideString(u"Rename.Dial"), excluded), 2u);
    EXPECT_EQ(knob->GetClassName(), WideString(u"Rename.Dial"));
    EXPECT_EQ(knob->GetSkinDescriptor()->GetSkinIdentifier()->GetText(), WideString(u"Rename.Dial:Plain"));
    EXPECT_EQ(inner->GetClassName(), WideString(u"Rename.Dial"));
    // A descriptor whose own class was renamed keeps the old owner name, whereas child, matched
    // through its owner, gets the new one.
    EXPECT_EQ(inner->GetOwnerClassName(), WideString(u"Rename.Knob"));
    EXPECT_EQ(child->GetIdentifier()->GetText(), WideString(u"Rename.Dial:Plain:label"));
    EXPECT_EQ(kept->GetClassName(), WideString(u"Rename.Knob"));
    EXPECT_EQ(kept->GetOwnerClassName(), WideString(u"Rename.Knob"));
}

// The count is 1 for knob alone, although the label inside the renamed skin gets a new identifier
// too.
TEST_F(SweepsTest, RenameSkin)
{
    RCPtr<LControlDescriptor> knob = Descriptor(u"RenameSkin.Knob", u"knob", u"Panel", u"Plain");
    RCPtr<LControlDescriptor> label = Descriptor(u"RenameSkin.Label", u"label", u"RenameSkin.Knob", u"Plain");
    // Links the label's skin to its identifier first, so that the last check can show the link
    // being moved to the new one.
    label->GetSkinDescriptor()->SetControlIdentifier(label->GetIdentifier());
    // Holds the old identifier through the call, which takes a plain pointer while the descriptors
    // are switched to another one.
    const RCPtr<LSkinIdentifier> old = knob->GetSkinDescriptor()->GetSkinIdentifier();
    EXPECT_EQ(LControlDescriptor::RenameSkin(old.Get(), WideString(u"Shiny"), none), 1u);
    EXPECT_EQ(knob->GetSkinDescriptor()->GetSkinName(), WideString(u"Shiny"));
    EXPECT_EQ(label->GetIdentifier()->GetText(), WideString(u"RenameSkin.Knob:Shiny:label"));
    EXPECT_EQ(label->GetSkinDescriptor()->GetControlIdentifier(), label->GetIdentifier());
}

// Copies the source over each descriptor with the same identifier. An equal layout object stays in
// place, and a different one is replaced by a copy, which the order changing from 5 to 2 shows.
// Fonts are separate for each target, while the targets share one string table equal to the
// source's.
TEST_F(SweepsTest, PropagateDescriptorKeepsEqualLayoutsAndGivesEachItsOwnFont)
{
    RCPtr<LControlDescriptor> source = Descriptor(u"Framework.Label", u"label", u"Owner", u"Skin", 2);
    source->SetStringTable(Table(u"LABEL", u"Label"));
    source->GetFont()->size = 14.0f;
    source->SetInheritsFromParent(false);
    RCPtr<LControlDescriptor> equalLayout = Descriptor(u"Framework.Label", u"label", u"Owner", u"Skin", 2);
    RCPtr<LControlDescriptor> otherLayout = Descriptor(u"Framework.Label", u"label", u"Owner", u"Skin", 5);
    RCPtr<LControlDescriptor> excludedOne = Descriptor(u"Framework.Label", u"label", u"Owner", u"Skin", 5);
    RCPtr<LControlDescriptor> elsewhere = Descriptor(u"Framework.Label", u"other", u"Owner", u"Skin", 5);
    const RCPtr<LLayoutDescriptor> keptLayout = equalLayout->GetLayout();
    DescriptorList excluded;
    excluded.Add(excludedOne);
    // The source carries the same identifier as its targets, so it is excluded to keep it from
    // being counted as one.
    excluded.Add(source);
    EXPECT_EQ(LControlDescriptor::PropagateDescriptor(source->GetIdentifier().Get(), *source, excluded), 2u);
    EXPECT_EQ(equalLayout->GetLayout(), keptLayout);
    EXPECT_EQ(otherLayout->GetLayout()->layoutOrder, 2);
    EXPECT_NE(otherLayout->GetLayout(), source->GetLayout());
    EXPECT_NE(equalLayout->GetFont(), otherLayout->GetFont());
    EXPECT_FLOAT_EQ(otherLayout->GetFont()->size, 14.0f);
    EXPECT_EQ(equalLayout->GetStringTable(), otherLayout->GetStringTable());
    EXPECT_EQ(equalLayout->GetStringTable()->Compare(source->GetStringTable()), 0);
    EXPECT_FALSE(otherLayout->InheritsFromParent());
    EXPECT_EQ(excludedOne->GetLayout()->layoutOrder, 5);
    EXPECT_EQ(elsewhere->GetLayout()->layoutOrder, 5);
}

// The look lists take the length and content of the source, but an override stays with its index.
// longer shrinks from 4 looks to 3 and keeps three overrides; shorter grows from 1 to 3 and has an
// override at index 0 only.
TEST_F(SweepsTest, PropagateSkinKeepsOverridesByPosition)
{
    RCPtr<LLookDescriptorBase> a(new TestLookContent(u"a")), b(new TestLookContent(u"b"));
    const RCPtr<LDockedPart> part(new TestDockedPart());
    RCPtr<LSkinDescriptor> source = MakeSkinDescriptor(WideString(u"Plain"), WideString(u"Propagate.Button"),
        WideString(), WideString(), WideString());
    source->SetLookList(Looks({b, b, b}));
    RCPtr<LControlDescriptor> longer = Descriptor(u"Propagate.Button", u"longer", u"Owner", u"Skin");
    RCPtr<LControlDescriptor> shorter = Descriptor(u"Propagate.Button", u"shorter", u"Owner", u"Skin");
    longer->GetSkinDescriptor()->SetLookList(Looks({a, a, a, a}));
    shorter->GetSkinDescriptor()->SetLookList(Looks({a}));
    for (const RCPtr<LControlDescriptor>& descriptor : {longer, shorter})
        for (uint32_t index = 0; index < descriptor->GetSkinDescriptor()->GetLookList()->GetCount(); ++index)
            (*descriptor->GetSkinDescriptor()->GetLookList()->GetAt(index))->SetOverrides(part, nullptr, nullptr);
    RCPtr<LControlDescriptor> child = Descriptor(u"Framework.Label", u"x", u"Propagate.Button", u"Plain");
    source->GetSubControls()->Add(child);

    EXPECT_EQ(LControlDescriptor::PropagateSkin(source->GetSkinIdentifier().Get(), *source, none), 2u);
    const LookList& longLooks = *longer->GetSkinDescriptor()->GetLookList();
    const LookList& shortLooks = *shorter->GetSkinDescriptor()->GetLookList();
    ASSERT_EQ(longLooks.GetCount(), 3u);
    ASSERT_EQ(shortLooks.GetCount(), 3u);
    for (uint32_t index = 0; index < 3; ++index) {
        EXPECT_EQ((*longLooks.GetAt(index))->GetContent(), b);
        EXPECT_EQ((*longLooks.GetAt(index))->GetClientPartOverride(), part);
        EXPECT_EQ(bool((*shortLooks.GetAt(index))->GetClientPartOverride()), index == 0);
    }
    // The sub-control list is shared with the source and not copied, so a later change to it shows
    // in both.
    EXPECT_EQ(longer->GetSkinDescriptor()->GetSubControls(), source->GetSubControls());
}

// The path needs the skin name and at least one control name. Both skins are called Velmora and
// both have a dialog, but only the late one contains ok, so the search must not settle for the
// first dialog it meets.
TEST_F(SweepsTest, ResolveDescriptorPath)
{
    RCPtr<LControlDescriptor> early = Descriptor(u"Framework.Dialog", u"dialog", u"", u"x");
    RCPtr<LControlDescriptor> late = Descriptor(u"Framework.Dialog", u"dialog", u"", u"x");
    late->InsertSubControl(Descriptor(u"Framework.Button", u"ok", u"Framework.Dialog", u"Plain"));
    Install({AppSkin(u"Velmora", {early}), AppSkin(u"Velmora", {late})});
    DescriptorList found;
    EXPECT_EQ(ResolveDescriptorPath(Names({u"Velmora"}), found), E_INVALIDARG);
    EXPECT_EQ(ResolveDescriptorPath(Names({u"Velmora", u"dialog", u"ok"}), found), S_OK);
    ASSERT_EQ(found.GetCount(), 2u);
    EXPECT_EQ(*found.GetAt(0), late);
    EXPECT_EQ(ResolveDescriptorPath(Names({u"Velmora", u"dialog", u"missing"}), found), E_FAIL);
    // On failure the list keeps the part of the path that did resolve, here the dialog. The next
    // call starts over: an unknown skin leaves it empty.
    EXPECT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(ResolveDescriptorPath(Names({u"Elsewhere", u"dialog"}), found), E_FAIL);
    EXPECT_EQ(found.GetCount(), 0u);
}

// Each later application differs from left in one respect, so a failed check points to the part
// that is compared wrongly.
TEST_F(SweepsTest, WholeDescriptorsCompareSkinsIgnoringCaseAndDescriptorsByEquality)
{
    const ConstRCPtr<LFontDescriptor> font = LFontDescriptor::Create();
    RCPtr<LControlDescriptor> dialog = Descriptor(u"Framework.Dialog", u"dialog", u"", u"x");
    RCPtr<LApplicationDescriptor> left = Application({AppSkin(u"Velmora", {dialog}, {u"HighDef"}, Table(u"A", u"a"), font)});
    RCPtr<LApplicationDescriptor> right
        = Application({AppSkin(u"VELMORA", {dialog->Duplicate(WideString())}, {u"highdef"}, Table(u"A", u"a"), font)});
    EXPECT_FALSE(left->IsEqual(*right)); // the duplicate's identifier names the other full name
    // The dialog and the font are the same objects, but the skin and its table are built anew, so
    // equality here rests on content and not on identity.
    RCPtr<LApplicationDescriptor> same = Application({AppSkin(u"Velmora", {dialog}, {u"HighDef"}, Table(u"A", u"a"), font)});
    EXPECT_TRUE(left->IsEqual(*same));
    RCPtr<LApplicationDescriptor> noFont = Application({AppSkin(u"Velmora", {dialog}, {u"HighDef"}, Table(u"A", u"a"))});
    EXPECT_FALSE(left->IsEqual(*noFont));
    RCPtr<LApplicationDescriptor> otherText = Application({AppSkin(u"Velmora", {dialog}, {u"HighDef"}, Table(u"A", u"b"), font)});
    EXPECT_FALSE(left->IsEqual(*otherText));
}

} // namespace
} // namespace KX
