/*
 * Exercises the table that interns looks: a request made of a client part, an optional list of
 * docked parts and an optional text comes back as an existing object when one fits, so the tests
 * compare raw pointers as well as names and values. The table is reached through static functions
 * and outlives a single test, which is why the tests that make looks use part names or offsets of
 * their own. The references held in locals keep those looks in the table until they go out of
 * scope. Order of creation matters, because naming a look can take over an anonymous one that is
 * still referenced.
 */
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"

#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/LookTestSupport.h"

#include <gtest/gtest.h>

using KX::ConstRCPtr;
using KX::LDockedPart;
using KX::LLookDescriptorBase;
using KX::LLookTextDescriptor;
using KX::LNonClientList;
using KX::LVisualPartDescriptor;
using KX::TextPlacement;
using KX::WideString;
using KXTest::Client;
using KXTest::ColorPart;
using KXTest::Docked;
using KXTest::Listed;

namespace {

// Text spanning the whole control, centred both ways, painted by an anonymous 4 × 4 part.
ConstRCPtr<LLookTextDescriptor> CentredSmokeText()
{
    const auto smoke = KXTest::Solid(0xFFF5F5F5, u"WhiteSmoke");
    const auto part = LVisualPartDescriptor::GetAnonymousColorPart(smoke, {4, 4}, KX::ResizeType::Stretch, 1.0f, {});
    return ConstRCPtr<LLookTextDescriptor>(new LLookTextDescriptor(TextPlacement{}, part, nullptr));
}

// Asks through the list of names and returns only a bool, so the check itself leaves no reference
// behind that could keep a look alive.
bool HasLook(const WideString& name) { return Listed(&LLookDescriptorBase::GetLookNames, name); }

} // namespace

TEST(LookDescriptorBase, AnonymousNamesAreRebuiltFromTheirValues)
{
    // The name starts with a star, then the edge mask 15 = 1 + 2 + 4 + 8 for all four edges, then
    // the offsets left, top, right and bottom, then the part's name. A null list and a null text
    // add nothing after it.
    const auto plain = LLookDescriptorBase::GetAnonymousLook(
        Client(ColorPart(u"SolidColor.Transparent", 1, 1, 0x00FFFFFF), 0, 0, 0, -1), nullptr, nullptr);
    EXPECT_EQ(WideString(u"*15:0:0:0:-1:SolidColor.Transparent"), plain->GetName());

    // Docked on left, right and bottom, the mask is 1 + 4 + 8 = 13, and the fixed height of 2
    // shows up as H2 in the name below.
    const auto underline = LNonClientList::GetAnonymousList(
        {Docked(ColorPart(u"SolidColor.WhiteSmoke", 1, 1, 0xFFF5F5F5), {.left = 0, .right = 0, .bottom = 0, .height = 2})});
    const auto full = LLookDescriptorBase::GetAnonymousLook(
        Client(ColorPart(u"AlmostTransparent", 1, 1, 0x01FFFFFF), 0, 0, 0, -2), underline, CentredSmokeText());
    EXPECT_EQ(WideString(u"*15:0:0:0:-2:AlmostTransparent:*13:0:0:0:0:H2:SolidColor.WhiteSmoke:"
                         u"AAAAAAAAAAAAAIA/AAAAAAAAAD8AAAAAAAAAAAAAgD8AAAAAAAAAPw==:*:0:0:0:0:4:4:0:WhiteSmoke:1::0:0:0:0"),
        full->GetName());
    // The anonymous name is the value text with a star in front, so a change to the format of
    // ToString also changes the key of every anonymous look.
    EXPECT_EQ(full->GetName(), WideString(u"*") + full->ToString());
}

TEST(LookDescriptorBase, CentredBlockInBase64)
{
    // The same block stands inside the full name tested above, so a changed default placement or
    // field layout breaks both expectations.
    EXPECT_EQ(WideString(u"AAAAAAAAAAAAAIA/AAAAAAAAAD8AAAAAAAAAAAAAgD8AAAAAAAAAPw=="), TextPlacement{}.ToBase64());
}

TEST(LookDescriptorBase, NamedRequests)
{
    // The anonymous look and the holder both keep referring to the object while it gets its name,
    // so the test can see whether they follow the change.
    const auto client = Client(ColorPart(u"Look.Named", 3, 3), 1, 1, -1, -1);
    const auto anonymous = LLookDescriptorBase::GetAnonymousLook(client, nullptr, nullptr);
    const KX::RCPtr<KX::LLookDescriptor> holder(new KX::LLookDescriptor(anonymous));
    // A new name on the values of an anonymous look takes that very object over.
    const auto named = LLookDescriptorBase::Create(u"Look.Button", client, nullptr, nullptr);
    EXPECT_EQ(anonymous.Get(), named.Get());
    // The entry was made before the name existed and still sees it, because the object is renamed
    // in place and not replaced.
    EXPECT_EQ(WideString(u"Look.Button"), holder->GetContent()->GetName());
    // Asking again with the same name and the same values is no conflict and gives the existing
    // object.
    EXPECT_EQ(named.Get(), LLookDescriptorBase::Create(u"Look.Button", client, nullptr, nullptr).Get());
    EXPECT_EQ(named.Get(), LLookDescriptorBase::GetNamedLook(u"Look.Button", true).Get());
    // Names are case-sensitive, so the lower-case spelling finds nothing.
    EXPECT_FALSE(LLookDescriptorBase::GetNamedLook(u"look.button", false));
    // Refused: other values under the name, no client part, an empty or "*" name.
    EXPECT_FALSE(LLookDescriptorBase::Create(u"Look.Button", client, nullptr, CentredSmokeText()));
    EXPECT_FALSE(LLookDescriptorBase::Create(u"Look.NoClient", nullptr, nullptr, nullptr));
    EXPECT_FALSE(LLookDescriptorBase::Create(u"", client, nullptr, nullptr));
    EXPECT_FALSE(LLookDescriptorBase::Create(u"*Look.Button", client, nullptr, nullptr));
    EXPECT_FALSE(LLookDescriptorBase::GetAnonymousLook(nullptr, nullptr, nullptr));
}

TEST(LookDescriptorBase, AnonymousRequestFindsTheFirstNamedEqual)
{
    // The twins are created in reverse order of their names, which separates "first by name" from
    // "first created".
    const auto client = Client(ColorPart(u"Look.Twins", 3, 3), 2, 2, -2, -2);
    const auto second = LLookDescriptorBase::Create(u"Look.TwinB", client, nullptr, nullptr);
    // The values already belong to a named look, so there is no anonymous object to take over and
    // a second object is made beside it.
    const auto first = LLookDescriptorBase::Create(u"Look.TwinA", client, nullptr, nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Get(), second.Get());
    // Look.TwinA wins although it was created last. An anonymous request thus can return a look
    // whose name has no star.
    EXPECT_EQ(first.Get(), LLookDescriptorBase::GetAnonymousLook(client, nullptr, nullptr).Get());
    EXPECT_TRUE(first->HasEqualValues(second.Get()));
    // The name is not part of the value text, so two different objects can give the same string.
    // Code that needs identity has to compare pointers.
    EXPECT_EQ(first->ToString(), second->ToString());
}

TEST(LookDescriptorBase, EqualValues)
{
    const auto client = Client(ColorPart(u"Look.Values", 3, 3));
    const auto docked = Docked(ColorPart(u"Look.ValuesFrame", 2, 2), {.left = 0});
    // Both lists hold the very same docked part, so the name is the only difference between them.
    const auto frameA = LNonClientList::Create(u"Look.FrameA", {docked});
    const auto frameB = LNonClientList::Create(u"Look.FrameB", {docked});
    ASSERT_TRUE(frameA && frameB);
    const auto withA = LLookDescriptorBase::GetAnonymousLook(client, frameA, nullptr);
    const auto withB = LLookDescriptorBase::GetAnonymousLook(client, frameB, nullptr);
    // The same parts under another name is another list.
    EXPECT_NE(withA.Get(), withB.Get());
    EXPECT_FALSE(withA->HasEqualValues(withB.Get()));
    // Texts compare by value: a second text object of the same values is the same look.
    const auto texted = LLookDescriptorBase::GetAnonymousLook(client, nullptr, CentredSmokeText());
    EXPECT_EQ(texted.Get(), LLookDescriptorBase::GetAnonymousLook(client, nullptr, CentredSmokeText()).Get());
    const auto bare = LLookDescriptorBase::GetAnonymousLook(client, nullptr, nullptr);
    // A text on one side and none on the other makes the values unequal, and a null argument below
    // is answered with false.
    EXPECT_FALSE(texted->HasEqualValues(bare.Get()));
    EXPECT_FALSE(bare->HasEqualValues(nullptr));
}

// The comparison stops at the first value that differs. Each pair below differs in such a way that
// a later value would give another answer or none.
TEST(LookDescriptorBase, OrderIsClientThenListThenTextThenName)
{
    const auto client = Client(ColorPart(u"Look.Order", 3, 3));
    const auto later = Client(ColorPart(u"Look.OrderLarger", 9, 9));
    const auto list = LNonClientList::GetAnonymousList({Docked(ColorPart(u"Look.OrderEdge", 1, 1), {.top = 0})});
    const auto bare = LLookDescriptorBase::GetAnonymousLook(client, nullptr, nullptr);
    const auto listed = LLookDescriptorBase::GetAnonymousLook(client, list, nullptr);
    const auto texted = LLookDescriptorBase::GetAnonymousLook(client, nullptr, CentredSmokeText());
    const auto larger = LLookDescriptorBase::GetAnonymousLook(later, nullptr, nullptr);
    // With equal client parts, a missing list or text sorts before a present one.
    EXPECT_TRUE(*bare < listed.Get());
    EXPECT_TRUE(*bare < texted.Get());
    // The list decides before the text is looked at: the look with a text has no list, so it comes
    // first.
    EXPECT_TRUE(*texted < listed.Get());
    // The client part decides alone here, although the look with the larger part has neither list
    // nor text.
    EXPECT_TRUE(*listed < larger.Get());
    EXPECT_FALSE(*larger < bare.Get());
    // A look is not less than itself, which a sorted container needs to recognise an equal key.
    EXPECT_FALSE(*bare < bare.Get());
    const auto named = LLookDescriptorBase::Create(u"Look.OrderNamed", client, nullptr, nullptr);
    EXPECT_EQ(bare.Get(), named.Get());
}

// Text descriptors are compared by their fields, so separate objects can be equal.
TEST(LookTextDescriptor, EqualityAndOrder)
{
    const auto a = CentredSmokeText();
    TextPlacement left;
    left.x.alignment = 0.0f;
    // Shares the part and the font argument with the centred text, so only the alignment of 0 can
    // make it unequal and sort it first.
    const ConstRCPtr<LLookTextDescriptor> leftText(new LLookTextDescriptor(left, a->GetTextPart(), nullptr));
    EXPECT_TRUE(a->IsEqual(CentredSmokeText().Get()));
    EXPECT_FALSE(a->IsEqual(leftText.Get()));
    EXPECT_TRUE(leftText->IsLess(a.Get()));
    EXPECT_FALSE(a->IsLess(leftText.Get()));
    EXPECT_FALSE(a->IsLess(a.Get()));
    // A NaN field orders neither way.
    TextPlacement odd;
    // An ordered comparison with NaN is false in both directions, so neither text counts as less
    // than the other.
    odd.y.alignment = std::numeric_limits<float>::quiet_NaN();
    const ConstRCPtr<LLookTextDescriptor> nan(new LLookTextDescriptor(odd, a->GetTextPart(), nullptr));
    EXPECT_FALSE(nan->IsLess(a.Get()));
    EXPECT_FALSE(a->IsLess(nan.Get()));
    // The marker of "no text": an all-zero block, no part, the default font.
    EXPECT_FALSE(KX::NoLookTextDescriptor()->GetTextPart());
    // A default placement spans the whole control, so the far offset of 0 tells this marker from a
    // default-constructed block.
    EXPECT_EQ(0.0f, KX::NoLookTextDescriptor()->GetPlacement().x.relOffset1);
    EXPECT_TRUE(KX::NoLookTextDescriptor()->GetFont()->IsEqual(&KX::LFontDescriptor::GetDefault()));
}

TEST(LookDescriptorBase, Rename)
{
    const auto first = LLookDescriptorBase::Create(u"Look.RenameFirst", Client(ColorPart(u"Look.R1", 3, 3)), nullptr, nullptr);
    const auto second = LLookDescriptorBase::Create(u"Look.RenameSecond", Client(ColorPart(u"Look.R2", 3, 3)), nullptr, nullptr);
    ASSERT_TRUE(first && second);
    // A new name is refused when it starts with a star, is empty or is already taken. The refusals
    // leave the look under its old name, since the valid rename further down still finds it.
    EXPECT_EQ(KX::E_INVALIDARG, LLookDescriptorBase::Rename(u"Look.RenameFirst", u"*x"));
    EXPECT_EQ(KX::E_INVALIDARG, LLookDescriptorBase::Rename(u"Look.RenameFirst", u""));
    EXPECT_EQ(KX::E_INVALIDARG, LLookDescriptorBase::Rename(u"Look.RenameFirst", u"Look.RenameSecond"));
    // The new name is free here, so the different error code comes from the old name, which no
    // look has.
    EXPECT_EQ(KX::E_FAIL, LLookDescriptorBase::Rename(u"Look.Nowhere", u"Look.Free"));
    EXPECT_EQ(KX::S_OK, LLookDescriptorBase::Rename(u"Look.RenameFirst", u"Look.Renamed"));
    // The reference taken before the rename reports the new name: the object stays the same and
    // only its key changes.
    EXPECT_EQ(WideString(u"Look.Renamed"), first->GetName());
    EXPECT_FALSE(LLookDescriptorBase::GetNamedLook(u"Look.RenameFirst", false));
}

// The table does not keep a look alive, so dropping the last reference takes its name out.
TEST(LookDescriptorBase, LastReleaseLeavesTheTable)
{
    const auto client = Client(ColorPart(u"Look.Leaving", 3, 3), 5, 5, -5, -5);
    WideString name;
    {
        const auto look = LLookDescriptorBase::GetAnonymousLook(client, nullptr, nullptr);
        // Kept outside the block because the name is needed for the lookup after the look is gone.
        name = look->GetName();
        EXPECT_TRUE(HasLook(name));
    }
    EXPECT_FALSE(HasLook(name));
}
