// Control, skin and look-list descriptors: registries of live descriptors, sub-control order,
// sharing between duplicates, re-parenting, owner lookups, equality by identity and fonts.

#include "DescriptorTestSupport.h"

#include "KXFramework/Utilities/Storage/LiveRegistry.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"

#include <gtest/gtest.h>

namespace KX {
namespace {
using namespace Testing;

// Searches by address and returns the index in the global registry, or -1 when the descriptor is
// not listed.
int32_t RegistryPosition(const LControlDescriptor* descriptor)
{
    const LiveRegistry<LControlDescriptor>& registry = GlobalControlDescriptors();
    for (uint32_t index = 0; index < registry.GetCount(); ++index)
        if (registry.Entry(index).Get() == descriptor)
            return static_cast<int32_t>(index);
    return -1;
}

// GetAt returns a pointer to the list's slot, so the index must be in range; a bad one would be
// dereferenced here.
WideString NameAt(const LControlDescriptor& owner, uint32_t index)
{
    return (*owner.GetSkinDescriptor()->GetSubControls()->GetAt(index))->GetControlName();
}

// The reference is borrowed from the list and stays good just as long as something keeps that
// sub-control alive.
const LControlDescriptor& SubAt(const LControlDescriptor& owner, uint32_t index)
{
    return **owner.GetSkinDescriptor()->GetSubControls()->GetAt(index);
}

TEST(ControlDescriptor, RegistryListsExactlyTheLiveDescriptorsOldestFirst)
{
    // Measured first, so the test also holds when other descriptors are alive already.
    const uint32_t before = GlobalControlDescriptors().GetCount();
    RCPtr<LControlDescriptor> first = Descriptor(u"Framework.Button", u"a", u"Owner", u"Skin");
    RCPtr<LControlDescriptor> second = Descriptor(u"Framework.Button", u"b", u"Owner", u"Skin");
    EXPECT_EQ(GlobalControlDescriptors().GetCount(), before + 2);
    EXPECT_LT(RegistryPosition(first.Get()), RegistryPosition(second.Get()));
    // The registry lists a descriptor without owning it: the only reference is the one held here.
    // A counted entry would keep each descriptor alive for good.
    EXPECT_EQ(first->GetInternalReferenceCount(), 1);
    // Kept raw so as not to hold the skin alive. It is used for address comparison alone after the
    // release, and never dereferenced.
    const LSkinDescriptor* skin = first->GetSkinDescriptor().Get();
    first = nullptr;
    EXPECT_EQ(GlobalControlDescriptors().GetCount(), before + 1);
    // Removal closes the gap: "b" moves from index before + 1 down to before, and the order of age
    // is kept.
    EXPECT_EQ(RegistryPosition(second.Get()), static_cast<int32_t>(before));
    // The skin descriptor goes away along with its control descriptor, so its own registry must no
    // longer list it.
    for (uint32_t index = 0; index < GlobalSkinDescriptors().GetCount(); ++index)
        EXPECT_NE(GlobalSkinDescriptors().Entry(index).Get(), skin);
}

TEST(ControlDescriptor, WithoutOwnerSkinOrNameThereIsNoIdentifier)
{
    // An identifier needs both a name and an owner skin; each pair lacks one of them.
    for (const auto& [name, ownerSkin] : {std::pair{u"label", u""}, std::pair{u"", u"Skin"}}) {
        RCPtr<LControlDescriptor> descriptor(
            new LControlDescriptor(WideString(u"Framework.Label"), WideString(name), WideString(u"Owner"), WideString(ownerSkin)));
        EXPECT_FALSE(descriptor->GetIdentifier());
        // The constructor was given "Owner", but the owner class reads as empty because it depends
        // on the identifier that was not made.
        EXPECT_TRUE(descriptor->GetOwnerClassName().IsEmpty());
        EXPECT_TRUE(descriptor->GetOwnerSkinName().IsEmpty());
        EXPECT_EQ(descriptor->GetFont()->xOverflow, LFontDescriptor::kOverflowClip);
        EXPECT_TRUE(descriptor->InheritsFromParent());
    }
}

TEST(ControlDescriptor, InsertedEqualGoesFirstAndOneWithoutLayoutLast)
{
    RCPtr<LControlDescriptor> owner = Descriptor(u"Framework.Panel", u"panel", u"", u"App");
    RCPtr<LControlDescriptor> old = Descriptor(u"Framework.Button", u"ok", u"Framework.Panel", u"Plain", 1);
    RCPtr<LControlDescriptor> same = Descriptor(u"Framework.Button", u"ok", u"Framework.Panel", u"Plain", 1);
    RCPtr<LControlDescriptor> early = Descriptor(u"Framework.Button", u"zz", u"Framework.Panel", u"Plain", 0);
    // Built directly instead of through the helper, so it has no layout and therefore no order to
    // sort by.
    RCPtr<LControlDescriptor> bare(
        new LControlDescriptor(WideString(u"Framework.Button"), WideString(u"aa"), WideString(u"Framework.Panel"), WideString(u"Plain")));
    // The list grows as old; then old, bare; then same, old, bare; then early, same, old, bare.
    // The names "zz" and "aa" run against this result, so sorting by name alone can't explain it.
    owner->InsertSubControl(old);
    owner->InsertSubControl(bare);
    owner->InsertSubControl(same);
    owner->InsertSubControl(early);
    ASSERT_EQ(owner->GetSkinDescriptor()->GetSubControls()->GetCount(), 4u);
    EXPECT_EQ(&SubAt(*owner, 0), early.Get());
    EXPECT_EQ(&SubAt(*owner, 1), same.Get());
    EXPECT_EQ(&SubAt(*owner, 2), old.Get());
    EXPECT_EQ(&SubAt(*owner, 3), bare.Get());

    // Sorting a list that holds a sub-control without layout keeps it last.
    EXPECT_EQ(owner->SetSubControlOrder(WideString(u"zz"), 5, 1, 2), S_OK);
    // Order 5 moves "zz" behind the two controls of order 1, from index 0 to index 2. The one
    // without a layout still comes after it.
    EXPECT_EQ(&SubAt(*owner, 2), early.Get());
    EXPECT_EQ(&SubAt(*owner, 3), bare.Get());
    EXPECT_EQ(early->GetLayout()->zOrder, 2);
    EXPECT_EQ(owner->SetSubControlOrder(WideString(u"absent"), 0, 0, 0), E_FAIL);
}

TEST(ControlDescriptor, SubControlLookupsAndMaxOrders)
{
    RCPtr<LControlDescriptor> owner = Descriptor(u"Framework.Panel", u"panel", u"", u"App");
    // Starts from non-zero values, to show that a skin without sub-controls resets all three to 0
    // instead of leaving them.
    MaxOrders orders{7, 7, 7};
    owner->GetSkinDescriptor()->GetMaxOrders(orders);
    EXPECT_EQ(orders.layoutOrder + orders.tabStop + orders.zOrder, 0);
    // Two sub-controls with the same name land at index 0 (order 2) and index 1 (order 4).
    for (int32_t order : {2, 4}) {
        RCPtr<LControlDescriptor> twin = Descriptor(u"Framework.Label", u"twin", u"Framework.Panel", u"Plain", order);
        twin->GetLayout()->tabStop = -1;
        twin->GetLayout()->zOrder = order * 10;
        owner->InsertSubControl(twin);
    }
    // Of two equal names the lookup returns the later one, index 1.
    EXPECT_EQ(owner->GetSkinDescriptor()->FindSubControlIndex(WideString(u"twin")), 1);
    EXPECT_EQ(owner->GetSkinDescriptor()->FindSubControlIndex(WideString(u"none")), -1);
    owner->GetSkinDescriptor()->GetMaxOrders(orders);
    EXPECT_EQ(orders.layoutOrder, 4);
    // Both tab stops are -1, yet the maximum is 0: the search starts at zero, so negative values
    // never show.
    EXPECT_EQ(orders.tabStop, 0);
    // The larger of 2 * 10 and 4 * 10.
    EXPECT_EQ(orders.zOrder, 40);
}

TEST(ControlDescriptor, OnlySubControlChangesItsLayoutWithoutSorting)
{
    RCPtr<LControlDescriptor> owner = Descriptor(u"Framework.Panel", u"panel", u"", u"App");
    RCPtr<LControlDescriptor> only = Descriptor(u"Framework.Label", u"only", u"Framework.Panel", u"Plain", 0);
    owner->InsertSubControl(only);
    // A list of one has nothing to sort, but the new orders must still be written to the layout,
    // and the call still reports success.
    EXPECT_EQ(owner->SetSubControlOrder(WideString(u"only"), 3, -1, 1), S_OK);
    EXPECT_EQ(only->GetLayout()->layoutOrder, 3);
}

TEST(ControlDescriptor, DuplicatesShareLayoutTablesFontAndSubControls)
{
    RCPtr<LControlDescriptor> source = Descriptor(u"Framework.Panel", u"panel", u"Owner.Class", u"Skin");
    source->SetStringTable(Table(u"LABEL", u"Label"));
    RCPtr<LControlDescriptor> copy = source->Duplicate(WideString(u"panel2"));
    EXPECT_EQ(copy->GetControlName(), WideString(u"panel2"));
    EXPECT_EQ(copy->GetOwnerClassName(), WideString(u"Owner.Class"));
    // These are pointer comparisons: a duplicate refers to the same layout, string table and font,
    // so a change made in place through one descriptor shows in the other.
    EXPECT_EQ(copy->GetLayout(), source->GetLayout());
    EXPECT_EQ(copy->GetStringTable(), source->GetStringTable());
    EXPECT_EQ(copy->GetFont(), source->GetFont());
    // The skin descriptor is the part that is copied, since it carries the identifier of the
    // control it belongs to. The sub-control list inside it remains shared.
    EXPECT_NE(copy->GetSkinDescriptor(), source->GetSkinDescriptor());
    EXPECT_EQ(copy->GetSkinDescriptor()->GetControlIdentifier(), copy->GetIdentifier());
    EXPECT_EQ(copy->GetSkinDescriptor()->GetSubControls(), source->GetSkinDescriptor()->GetSubControls());
    // An empty name means that the duplicate keeps the source's identifier.
    EXPECT_EQ(source->Duplicate(WideString())->GetIdentifier(), source->GetIdentifier());

    RCPtr<LControlDescriptor> child = Descriptor(u"Framework.Label", u"caption", u"Elsewhere", u"Skin");
    // Adding through the copy changes the shared list, which is why the source has one sub-control
    // afterwards.
    EXPECT_GE(copy->AddSubControl(child), 0);
    ASSERT_EQ(source->GetSkinDescriptor()->GetSubControls()->GetCount(), 1u);
    // An identifier reads as owner class, owner skin and name. AddSubControl files the child under
    // its new owner, so "Elsewhere:Skin" becomes "Framework.Panel:Plain", and it does this on a
    // duplicate, leaving the given child alone.
    EXPECT_EQ(SubAt(*source, 0).GetIdentifier()->GetText(), WideString(u"Framework.Panel:Plain:caption"));
    EXPECT_NE(&SubAt(*source, 0), child.Get());
}

TEST(ControlDescriptor, ReparentingKeepsTheSourceListAndFilesCopiesUnderTheTarget)
{
    // The skin is made without an owner or a control name, so it is not tied to any one control.
    RCPtr<LSkinDescriptor> source = MakeSkinDescriptor(WideString(u"Fancy"), WideString(u"Framework.Dialog"),
        WideString(), WideString(), WideString());
    // The holder has no identifier either, so it takes the skin as it is. Sub-controls inserted
    // through it therefore end up in the source's own list, as the count below confirms.
    RCPtr<LControlDescriptor> holder(new LControlDescriptor(WideString(u"Framework.Dialog"), WideString(u"holder"), WideString(), WideString()));
    holder->SetSkinDescriptor(source);
    for (const char16_t* name : {u"ok", u"cancel"})
        holder->InsertSubControl(Descriptor(u"Framework.Button", name, u"Old.Owner", u"Elsewhere", 1));
    ASSERT_EQ(source->GetSubControls()->GetCount(), 2u);

    RCPtr<LControlDescriptor> target = Descriptor(u"Framework.Dialog", u"about", u"", u"App");
    // The target has an identifier that differs from the skin's, so it gets a copy of the skin
    // bound to itself, with a new list of duplicated sub-controls.
    EXPECT_EQ(target->SetSkinDescriptor(source), S_OK);
    EXPECT_EQ(source->GetSubControls()->GetCount(), 2u);
    EXPECT_EQ(NameAt(*holder, 0), WideString(u"cancel"));
    const LSkinDescriptor& skin = *target->GetSkinDescriptor();
    EXPECT_NE(&skin, source.Get());
    EXPECT_EQ(skin.GetSkinName(), WideString(u"Fancy"));
    EXPECT_EQ(skin.GetControlIdentifier(), target->GetIdentifier());
    ASSERT_EQ(skin.GetSubControls()->GetCount(), 2u);
    EXPECT_NE(skin.GetSubControls(), source->GetSubControls());
    // The copies are filed under the target's class and the skin's name, giving
    // "Framework.Dialog:Fancy".
    EXPECT_EQ(SubAt(*target, 0).GetIdentifier()->GetText(), WideString(u"Framework.Dialog:Fancy:cancel"));
    EXPECT_NE(&SubAt(*target, 0), source->GetSubControls()->GetAt(0)->Get());
    // The source's entries still carry their first owner. This also shows that InsertSubControl,
    // unlike AddSubControl, stores the descriptor it is given without filing it anew.
    EXPECT_EQ(SubAt(*holder, 0).GetIdentifier()->GetText(), WideString(u"Old.Owner:Elsewhere:cancel"));
}

TEST(ControlDescriptor, SkinBoundToTheDescriptorIsShared)
{
    // Owner, owner skin and name are the same three as in the descriptor below, so the skin counts
    // as belonging to it and no copy is needed.
    RCPtr<LSkinDescriptor> bound = MakeSkinDescriptor(WideString(u"Plain"), WideString(u"Framework.Label"),
        WideString(u"Owner"), WideString(u"Skin"), WideString(u"title"));
    RCPtr<LControlDescriptor> title(
        new LControlDescriptor(WideString(u"Other.Class"), WideString(u"title"), WideString(u"Owner"), WideString(u"Skin")));
    title->SetSkinDescriptor(bound);
    EXPECT_EQ(title->GetSkinDescriptor(), bound);
    // The class name follows the skin that was set, so the "Other.Class" given to the constructor
    // no longer shows.
    EXPECT_EQ(title->GetClassName(), WideString(u"Framework.Label"));
}

TEST(ControlDescriptor, SubstituteLookEmptiesDuplicatedLookLists)
{
    RCPtr<LSkinDescriptor> skin = MakeSkinDescriptor(WideString(u"Plain"), WideString(u"Framework.Button"),
        WideString(), WideString(), WideString());
    // The middle entry is null on purpose: look lists may have gaps, and duplicating has to pass
    // over them.
    skin->SetLookList(Looks({new TestLookContent(u"up"), nullptr, new TestLookContent(u"down")}));
    // Without a substitute look the duplicate still has its contents, here the third entry.
    EXPECT_EQ((*skin->Duplicate(WideString(), true)->GetLookList()->GetAt(2))->GetContent()->GetName(), WideString(u"down"));
    // The substitute is global state that Duplicate consults while it is set.
    SubstituteLook() = new LLookDescriptor(new TestLookContent(u"reading"));
    RCPtr<LSkinDescriptor> copy = skin->Duplicate(WideString(u"Other"), false);
    // Reset before the checks, because a failed ASSERT leaves the function early and would carry
    // the substitute into later tests.
    SubstituteLook() = nullptr;
    // The list keeps its length of 3 and each entry is null, so positions still correspond to the
    // source's.
    ASSERT_EQ(copy->GetLookList()->GetCount(), 3u);
    for (uint32_t index = 0; index < 3; ++index)
        EXPECT_FALSE(*copy->GetLookList()->GetAt(index));
    EXPECT_EQ(copy->GetSkinName(), WideString(u"Other"));
}

TEST(ControlDescriptor, LookOverridesCopyToEverySecondEntry)
{
    RCPtr<LSkinDescriptor> skin = MakeSkinDescriptor(WideString(u"Plain"), WideString(u"Framework.Button"),
        WideString(), WideString(), WideString());
    RCPtr<LLookDescriptorBase> look(new TestLookContent(u"look"));
    // The three entries share one content object, but overrides are set on the entry, so each can
    // differ.
    skin->SetLookList(Looks({look, look, look}));
    // One entry shorter than the target, so that target index 2 has no counterpart here.
    RCPtr<LookList> overrides = Looks({look, look});
    const RCPtr<LDockedPart> part(new TestDockedPart());
    for (uint32_t index = 0; index < 2; ++index)
        (*overrides->GetAt(index))->SetOverrides(part, nullptr, nullptr);
    (*skin->GetLookList()->GetAt(2))->SetOverrides(part, nullptr, nullptr);
    EXPECT_EQ(skin->CopyLookOverrides(nullptr), E_INVALIDARG);
    // Just the even indices are written. Entry 0 takes the part from override 0, entry 1 is
    // skipped although override 1 has a part, and entry 2 loses the part set above because the
    // override list ends at index 1.
    EXPECT_EQ(skin->CopyLookOverrides(overrides), S_OK);
    EXPECT_EQ((*skin->GetLookList()->GetAt(0))->GetClientPartOverride(), part);
    EXPECT_FALSE((*skin->GetLookList()->GetAt(1))->GetClientPartOverride());
    EXPECT_FALSE((*skin->GetLookList()->GetAt(2))->GetClientPartOverride());
}

TEST(ControlDescriptor, EqualityGoesByIdentityOfContentsAndSubControls)
{
    RCPtr<LControlDescriptor> left = Descriptor(u"Framework.Button", u"ok", u"Owner", u"Skin");
    // The empty name keeps the identifier, so both sides start out equal.
    RCPtr<LControlDescriptor> right = left->Duplicate(WideString());
    EXPECT_TRUE(left->IsEqual(*right));

    left->GetSkinDescriptor()->SetLookList(Looks({new TestLookContent(u"same")}));
    // The same name in a separate content object: looks are compared by address, so this makes the
    // descriptors unequal.
    right->GetSkinDescriptor()->SetLookList(Looks({new TestLookContent(u"same")}));
    EXPECT_FALSE(left->IsEqual(*right));
    // Wraps the left side's own content object in a new list. Equality returns, so the list itself
    // need not be shared.
    right->GetSkinDescriptor()->SetLookList(Looks({(*left->GetSkinDescriptor()->GetLookList()->GetAt(0))->GetContent()}));
    EXPECT_TRUE(left->IsEqual(*right));

    // The duplicate still shares the left side's sub-control list. Without a list of its own, both
    // insertions below would go into the same one and the sides would remain equal.
    right->GetSkinDescriptor()->SetSubControlList(SubControlList::Create());
    left->InsertSubControl(Descriptor(u"Framework.Label", u"x", u"Framework.Button", u"Plain"));
    right->InsertSubControl(Descriptor(u"Framework.Label", u"x", u"Framework.Button", u"Plain"));
    EXPECT_TRUE(SubAt(*left, 0).IsEqual(SubAt(*right, 0)));
    // The two sub-controls are equal when compared with each other, but they are different
    // objects, and the owners compare their lists by address.
    EXPECT_FALSE(left->IsEqual(*right));

    RCPtr<LControlDescriptor> anonymous(new LControlDescriptor(WideString(u"Framework.Button"), WideString(), WideString(), WideString()));
    EXPECT_FALSE(left->IsEqual(*anonymous));
}

TEST(ControlDescriptor, SetLayoutKeepsAnEqualLayout)
{
    RCPtr<LControlDescriptor> descriptor = Descriptor(u"Framework.Button", u"ok", u"Owner", u"Skin", 3);
    const RCPtr<LLayoutDescriptor> present = descriptor->GetLayout();
    // A null layout is refused; the checks below find the present one still in place.
    EXPECT_EQ(descriptor->SetLayout(nullptr), E_INVALIDARG);
    // A layout with equal values is not taken over: S_FALSE reports no change and the old object
    // stays, so whoever holds it keeps seeing the descriptor's layout.
    EXPECT_EQ(descriptor->SetLayout(Layout(3)), S_FALSE);
    EXPECT_EQ(descriptor->GetLayout(), present);
    EXPECT_EQ(descriptor->SetLayout(Layout(4)), S_OK);
    EXPECT_NE(descriptor->GetLayout(), present);
}

TEST(ControlDescriptor, CreateFontScalesTheDefaultAndAbsoluteSizes)
{
    // Held until the end of the test, as the scale factor and the fonts are worked out while an
    // application is alive.
    RCPtr<LFrameworkApp> app(new TestApp());
    RCPtr<LRootWindow> root(new TestRootWindow(1.5));
    RCPtr<LControlDescriptor> descriptor = Descriptor(u"Framework.Label", u"text", u"Owner", u"Skin");
    // The default size here is 9, scaled by 1.5 to 13.5. An absolute 0.5 and a relative 0 both
    // fall back to it; an absolute 12 gives 12 * 1.5 = 18; a relative 2 multiplies the default, 2
    // * 9 * 1.5 = 27.
    struct Case {
        float size;
        bool relative;
        float expected;
    } cases[] = {{0.5f, false, 13.5f}, {0.0f, true, 13.5f}, {12.0f, false, 18.0f}, {2.0f, true, 27.0f}};
    for (const Case& c : cases) {
        // Changes the descriptor's font in place, so each round must set both the size and the
        // flag.
        descriptor->GetFont()->size = c.size;
        descriptor->GetFont()->sizeIsRelative = c.relative;
        const ConstRCPtr<LFont> font = descriptor->CreateFont(root);
        EXPECT_FLOAT_EQ(font->GetSize(), c.expected) << c.size;
        EXPECT_EQ(font->GetFace(), WideString(u"DejaVu Sans"));
    }
    descriptor->GetFont()->family = WideString(u"DejaVu Serif");
    descriptor->GetFont()->style = 2;
    descriptor->GetFont()->size = 12.0f;
    descriptor->GetFont()->sizeIsRelative = false;
    // Without a root window no scale is applied, so 12 stays 12.
    const ConstRCPtr<LFont> unscaled = descriptor->CreateFont(nullptr);
    EXPECT_FLOAT_EQ(unscaled->GetSize(), 12.0f);
    EXPECT_EQ(unscaled->GetStyle(), 2);
    // An equal request returns the same shared font object.
    EXPECT_EQ(descriptor->CreateFont(nullptr), unscaled);
}

TEST(ControlDescriptor, OwnerLookupsGoThroughTheApplicationsSkins)
{
    RCPtr<TestApp> app(new TestApp());
    // Starts with an owner skin that no application skin has, to show that filing it below
    // replaces the name.
    RCPtr<LControlDescriptor> dialog = Descriptor(u"Framework.Dialog", u"about", u"", u"Unfiled");
    RCPtr<LAppSkin> skin = AppSkin(u"Velmora", {dialog}, {u"HighDef"});
    app->GetControlFactory()->SetApplicationDescriptor(Application({skin}));
    // Building the application skin renamed the owner skin to the skin's name and its variant,
    // joined by two hyphens.
    EXPECT_EQ(dialog->GetOwnerSkinName(), WideString(u"Velmora--HighDef"));
    EXPECT_EQ(dialog->FindAppSkin(), skin);
    EXPECT_EQ(dialog->FindStoredDescriptor(), dialog);

    // Names the dialog's class and its skin "Plain" as owner, but is in no list yet, so neither
    // lookup finds anything.
    RCPtr<LControlDescriptor> probe = Descriptor(u"Framework.Button", u"ok", u"Framework.Dialog", u"Plain");
    EXPECT_FALSE(probe->FindAppSkin());
    EXPECT_FALSE(probe->FindStoredDescriptor());
    // A duplicate goes into the dialog, so the stored descriptor and the probe are separate
    // objects with the same identifier.
    dialog->InsertSubControl(probe->Duplicate(WideString()));
    EXPECT_EQ(probe->FindOwnerDescriptor(), dialog);
    // The lookup goes by identifier through the owner and returns the stored object, not the probe
    // it was called on.
    EXPECT_EQ(probe->FindStoredDescriptor().Get(), &SubAt(*dialog, 0));
    EXPECT_EQ(dialog->FindByIdentifier(probe->GetIdentifier().Get()).Get(), &SubAt(*dialog, 0));
    // The class matches but the dialog's skin is not "Fancy"; both must fit.
    EXPECT_FALSE(dialog->FindDescriptorOfSkin(WideString(u"Framework.Dialog"), WideString(u"Fancy")));
}

TEST(ControlDescriptor, SetLanguagesReachesEveryTableDownTheTree)
{
    RCPtr<LControlDescriptor> owner = Descriptor(u"Framework.Panel", u"panel", u"", u"App");
    RCPtr<LControlDescriptor> child = Descriptor(u"Framework.Label", u"label", u"Framework.Panel", u"Plain");
    // The child's table stays reachable through this pointer, because inserting keeps the
    // descriptor itself and not a copy.
    child->SetStringTable(Table(u"LABEL", u"Label"));
    owner->InsertSubControl(child);
    owner->SetStringTable(Table(u"TITLE", u"Title"));
    // One call on the owner sets both languages in its own table and in those of its sub-controls,
    // so the child needs no call of its own.
    owner->SetLanguages(7, 12);
    EXPECT_EQ(child->GetStringTable()->currentLanguage, 7);
    EXPECT_EQ(child->GetStringTable()->secondLanguage, 12);
    EXPECT_EQ(owner->GetStringTable()->currentLanguage, 7);
}

} // namespace
} // namespace KX
