// Look-list entries: duplication, the effective values a look draws, equality of descriptors
// by the identity of their look contents.

#include "KXFramework/ControlBase/Looks/LookDescriptor.h"

#include "DescriptorTestSupport.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/LookTestSupport.h"

#include <gtest/gtest.h>

namespace KX {
namespace {
using KXTest::Client;
using KXTest::ColorPart;
using KXTest::Docked;

// Owns one content and one override of each kind. The tests compare raw pointers taken from these
// members, so the struct has to live as long as the comparisons.
struct EntryValues {
    ConstRCPtr<LLookDescriptorBase> content;
    ConstRCPtr<LDockedPart> clientOverride;
    ConstRCPtr<LNonClientList> listOverride;
    ConstRCPtr<LLookTextDescriptor> textOverride;
};

// A content with all three values and overrides different from each.
EntryValues Values()
{
    // Two calls with different alignments give two texts of different value, so a content's text
    // and its override can't be confused.
    const auto text = [](float alignment) {
        TextPlacement placement;
        placement.x.alignment = alignment;
        return ConstRCPtr<LLookTextDescriptor>(new LLookTextDescriptor(placement, ColorPart(u"Entry.Ink", 2, 2), nullptr));
    };
    // The two lists hold the same coloured part, docked left in one and right in the other, which
    // is enough to make them different lists.
    const auto frame = LNonClientList::GetAnonymousList({Docked(ColorPart(u"Entry.Frame", 1, 1), {.left = 0})});
    const auto other = LNonClientList::GetAnonymousList({Docked(ColorPart(u"Entry.Frame", 1, 1), {.right = 0})});
    EntryValues values;
    values.content = LLookDescriptorBase::GetAnonymousLook(Client(ColorPart(u"Entry.Client", 3, 3)), frame, text(0.5f));
    values.clientOverride = Client(ColorPart(u"Entry.Client", 3, 3), 1, 1, -1, -1);
    values.listOverride = other;
    values.textOverride = text(1.0f);
    return values;
}

// Without overrides the entry is left with just its content, as SetOverrides is not called at all.
RCPtr<LLookDescriptor> Entry(const EntryValues& values, bool withOverrides)
{
    RCPtr<LLookDescriptor> entry(new LLookDescriptor(values.content));
    if (withOverrides)
        entry->SetOverrides(values.clientOverride, values.listOverride, values.textOverride);
    return entry;
}

} // namespace

// The flag passed to Duplicate drops the overrides when true and keeps them when false. In both
// cases the copy is a new entry that refers to the same content object.
TEST(LookDescriptor, DuplicateSharesTheContentsAndKeepsOverridesWhenAsked)
{
    const EntryValues values = Values();
    const RCPtr<LLookDescriptor> entry = Entry(values, true);
    const RCPtr<LLookDescriptor> kept = entry->Duplicate(false);
    ASSERT_TRUE(kept);
    EXPECT_NE(kept.Get(), entry.Get());
    EXPECT_EQ(kept->GetContent(), values.content);
    EXPECT_EQ(kept->GetClientPartOverride(), values.clientOverride);
    EXPECT_EQ(kept->GetNonClientListOverride(), values.listOverride);
    EXPECT_EQ(kept->GetTextOverride(), values.textOverride);
    const RCPtr<LLookDescriptor> plain = entry->Duplicate(true);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetContent(), values.content);
    EXPECT_FALSE(plain->GetClientPartOverride());
    EXPECT_FALSE(plain->GetNonClientListOverride());
    EXPECT_FALSE(plain->GetTextOverride());
    // The entry has three overrides and still gives the text of its content, so overrides don't
    // show in ToString.
    EXPECT_EQ(entry->ToString(), values.content->ToString());
}

TEST(LookDescriptor, DuplicateGivesNullWhileALookIsReadOrWithoutContents)
{
    const RCPtr<LLookDescriptor> entry = Entry(Values(), true);
    // SubstituteLook is global state that marks a look as being read. Any entry in it blocks
    // duplication, even this one without contents.
    SubstituteLook() = new LLookDescriptor(ConstRCPtr<LLookDescriptorBase>());
    EXPECT_FALSE(entry->Duplicate(false));
    EXPECT_FALSE(entry->Duplicate(true));
    // Has to be reset before the test ends, or Duplicate would go on returning null in the tests
    // that run after it. The next line shows that the same entry can be duplicated again.
    SubstituteLook() = nullptr;
    EXPECT_TRUE(entry->Duplicate(true));
    // An entry without contents has nothing to share, so the result is null even though no look is
    // being read.
    EXPECT_FALSE(RCPtr<LLookDescriptor>(new LLookDescriptor(nullptr))->Duplicate(false));
}

// A null override leaves the content's value in effect, while a marker object replaces it with
// nothing. Without the markers an entry could not say "no list" or "no text".
TEST(LookDescriptor, EffectiveValues)
{
    const EntryValues values = Values();
    struct Case {
        const char* label;
        ConstRCPtr<LDockedPart> client;
        ConstRCPtr<LNonClientList> list;
        ConstRCPtr<LLookTextDescriptor> text;
        // Raw pointers suffice for the expectations, since values owns the objects throughout the
        // test. They check identity and not just equal values.
        const LDockedPart* expectedClient;
        const LNonClientList* expectedList;
        const LLookTextDescriptor* expectedText;
    };
    const Case cases[] = {
        {"no overrides", nullptr, nullptr, nullptr, values.content->GetClientPart().Get(),
            values.content->GetNonClientList().Get(), values.content->GetText().Get()},
        {"all overridden", values.clientOverride, values.listOverride, values.textOverride, values.clientOverride.Get(),
            values.listOverride.Get(), values.textOverride.Get()},
        {"markers say none", nullptr, EmptyNonClientList(), NoLookTextDescriptor(),
            values.content->GetClientPart().Get(), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RCPtr<LLookDescriptor> entry(new LLookDescriptor(values.content));
        entry->SetOverrides(c.client, c.list, c.text);
        EXPECT_EQ(c.expectedClient, entry->GetEffectiveClientPart().Get());
        EXPECT_EQ(c.expectedList, entry->GetEffectiveNonClientList().Get());
        EXPECT_EQ(c.expectedText, entry->GetEffectiveText().Get());
    }
    // With neither contents nor overrides, the getters give null and don't fail.
    RCPtr<LLookDescriptor> empty(new LLookDescriptor(nullptr));
    EXPECT_FALSE(empty->GetEffectiveClientPart());
    EXPECT_FALSE(empty->GetEffectiveNonClientList());
    EXPECT_FALSE(empty->GetEffectiveText());
}

// Equality of control descriptors goes by the identity of the look contents. Comparing their texts
// would wrongly match these twins, which differ only in name.
TEST(LookDescriptor, DescriptorsWithDistinctContentsOfEqualTextAreNotEqual)
{
    const auto client = Client(ColorPart(u"Entry.Twin", 3, 3), 0, 0, 0, -1);
    const auto first = LLookDescriptorBase::Create(u"Entry.TwinOne", client, nullptr, nullptr);
    const auto second = LLookDescriptorBase::Create(u"Entry.TwinTwo", client, nullptr, nullptr);
    ASSERT_TRUE(first && second);
    // Guards the premise: if the two texts differed, the inequality below would prove nothing
    // about identity.
    ASSERT_EQ(first->ToString(), second->ToString());
    RCPtr<LControlDescriptor> left = Testing::Descriptor(u"Framework.Button", u"ok", u"Owner", u"Skin");
    // The right side starts as a duplicate of the left, so the look lists set next are the only
    // difference between them.
    RCPtr<LControlDescriptor> right = left->Duplicate(WideString());
    left->GetSkinDescriptor()->SetLookList(Testing::Looks({first}));
    right->GetSkinDescriptor()->SetLookList(Testing::Looks({second}));
    EXPECT_FALSE(left->IsEqual(*right));
    // Giving both sides the same content makes them equal again, which proves that the look list
    // alone caused the inequality above.
    right->GetSkinDescriptor()->SetLookList(Testing::Looks({first}));
    EXPECT_TRUE(left->IsEqual(*right));
}

} // namespace KX
