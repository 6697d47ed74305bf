/*
 * Checks that non-client lists are interned: asking for the same set of parts gives the same
 * object, whatever the order of the request, as long as somebody still holds it. Lists are reached
 * either by their parts or by a name, and an anonymous list gets a name made of "*" and its text.
 * The table of lists is shared by the whole process, so each test uses part names and sizes of its
 * own and keeps its handles alive while it looks lists up.
 */
#include "KXFramework/ControlBase/Looks/NonClientList.h"

#include "tests/ZirazoEditor/KXFramework/ControlBase/LookTestSupport.h"

#include <gtest/gtest.h>

using KX::ConstRCPtr;
using KX::DockedPartList;
using KX::LDockedPart;
using KX::LNonClientList;
using KX::WideString;
using KXTest::ColorPart;
using KXTest::Docked;
using KXTest::Listed;
using KXTest::Offsets;

namespace {

// One docked part for each anchor set, all of the same part and offsets 0.
DockedPartList PartsWithAnchors(const ConstRCPtr<KX::LVisualPartDescriptor>& part, std::initializer_list<int32_t> anchors)
{
    // The parts differ in their anchors alone, so the anchor number by itself decides how they
    // sort and whether two of them are the same.
    DockedPartList parts;
    for (int32_t set : anchors) {
        KX::DockedPartPlacement placement;
        placement.anchors = set;
        parts.push_back(LDockedPart::Create(part, placement));
    }
    return parts;
}

// Passes true for the anonymous names through Listed, so both kinds of list are found.
bool HasList(const WideString& name) { return Listed(&LNonClientList::GetListNames, name); }

} // namespace

TEST(NonClientList, TextIsThePartsInTextOrder)
{
    const auto part = ColorPart(u"List.Edge", 2, 2);
    const auto list = LNonClientList::GetAnonymousList(PartsWithAnchors(part, {3, 4, 6, 7, 9, 11, 12, 13, 14}));
    // The pieces are sorted as strings, not as numbers: "11:" comes before "3:" because the
    // character 1 sorts before 3. Each piece is the anchors, the four offsets and the part name,
    // with nothing between one piece and the next.
    const WideString text(u"11:0:0:0:0:List.Edge12:0:0:0:0:List.Edge13:0:0:0:0:List.Edge14:0:0:0:0:List.Edge"
                          u"3:0:0:0:0:List.Edge4:0:0:0:0:List.Edge6:0:0:0:0:List.Edge7:0:0:0:0:List.Edge"
                          u"9:0:0:0:0:List.Edge");
    EXPECT_EQ(text, list->ToString());
    EXPECT_EQ(WideString(u"*") + text, list->GetName());
    // The parts themselves are kept in docked-part order: anchors as numbers.
    EXPECT_EQ(3, list->GetPart(0)->GetPlacement().anchors);
    // Nine parts went in, so index 8 is the last one and holds the highest anchors, although its
    // text stands fourth in the string above.
    EXPECT_EQ(14, list->GetPart(8)->GetPlacement().anchors);
}

TEST(NonClientList, OneObjectWhateverTheOrderOfItsParts)
{
    const auto part = ColorPart(u"List.Order", 3, 3);
    const DockedPartList forward = PartsWithAnchors(part, {1, 2, 4, 8});
    const DockedPartList backward(forward.rbegin(), forward.rend());
    // The same four parts shuffled, with two nulls between them. The nulls have to be dropped
    // before the lookup, or the count would be 6 and a second list would be made.
    DockedPartList withNulls = {nullptr, forward[2], forward[0], nullptr, forward[3], forward[1]};
    const auto list = LNonClientList::GetAnonymousList(forward);
    EXPECT_EQ(list.Get(), LNonClientList::GetAnonymousList(backward).Get());
    EXPECT_EQ(list.Get(), LNonClientList::GetAnonymousList(withNulls).Get());
    EXPECT_EQ(4u, list->GetCount());
    EXPECT_TRUE(list->HasSameParts(LNonClientList::GetAnonymousList(backward).Get()));
    EXPECT_FALSE(list->HasSameParts(nullptr));
}

TEST(NonClientList, NamedRequests)
{
    const auto part = ColorPart(u"List.Named", 4, 4);
    const DockedPartList frame = PartsWithAnchors(part, {5, 10});
    // This handle has to stay alive: the named request below can only take over a list that is
    // still in the table.
    const auto anonymous = LNonClientList::GetAnonymousList(frame);
    // A new name on the parts of an anonymous list takes that very object over.
    const auto named = LNonClientList::Create(u"List.Frame", {frame[1], frame[0]});
    EXPECT_EQ(anonymous.Get(), named.Get());
    EXPECT_EQ(WideString(u"List.Frame"), anonymous->GetName());
    // Asking again with the same name and the same parts is not a conflict; it returns the
    // existing list. The parts alone also still lead to it, though it now has a name.
    EXPECT_EQ(named.Get(), LNonClientList::Create(u"List.Frame", frame).Get());
    EXPECT_EQ(named.Get(), LNonClientList::GetAnonymousList(frame).Get());
    EXPECT_EQ(named.Get(), LNonClientList::FindList(u"List.Frame", true).Get());
    // Lookup by name is case-sensitive, so the lower-case spelling finds nothing.
    EXPECT_FALSE(LNonClientList::FindList(u"list.frame", false));
    // Refused: other parts under the name, a "*" name, an empty name with parts.
    EXPECT_FALSE(LNonClientList::Create(u"List.Frame", {frame[0]}));
    EXPECT_FALSE(LNonClientList::Create(u"*List.Frame", frame));
    EXPECT_FALSE(LNonClientList::Create(u"", frame));
}

TEST(NonClientList, TheEmptyList)
{
    EXPECT_EQ(KX::EmptyNonClientList().Get(), LNonClientList::Create(u"", {}).Get());
    // The null is dropped first, which leaves no parts, and only then is an empty name acceptable.
    EXPECT_EQ(KX::EmptyNonClientList().Get(), LNonClientList::Create(u"", {nullptr}).Get());
    EXPECT_TRUE(KX::EmptyNonClientList()->GetName().IsEmpty());
    EXPECT_EQ(0u, KX::EmptyNonClientList()->GetCount());
    // The shared empty list is not reported among the names, even when anonymous lists are asked
    // for.
    EXPECT_FALSE(HasList(WideString()));
    // An anonymous list without parts is interned apart, named "*".
    const auto none = LNonClientList::GetAnonymousList({});
    EXPECT_NE(KX::EmptyNonClientList().Get(), none.Get());
    EXPECT_EQ(WideString(u"*"), none->GetName());
}

TEST(NonClientList, OrderIsCountThenPartsThenName)
{
    const auto part = ColorPart(u"List.Sorted", 5, 5);
    const DockedPartList parts = PartsWithAnchors(part, {1, 2, 4});
    // The single part has anchors 4, higher than the first part of the other two lists, yet this
    // list sorts first because its count of 1 is compared before any part.
    const auto one = LNonClientList::GetAnonymousList({parts[2]});
    const auto low = LNonClientList::GetAnonymousList({parts[0], parts[1]});
    // Both lists hold two parts and begin with anchors 1, so the second part decides: 2 in low
    // against 4 here.
    const auto high = LNonClientList::GetAnonymousList({parts[0], parts[2]});
    EXPECT_TRUE(*one < low.Get());
    EXPECT_TRUE(*low < high.Get());
    EXPECT_FALSE(*high < low.Get());
    EXPECT_FALSE(*low < low.Get());
    const auto alpha = LNonClientList::Create(u"List.Alpha", {parts[1]});
    // Alpha and beta have the same single part, so only the name is left to tell them apart and to
    // order them.
    const auto beta = LNonClientList::Create(u"list.beta", {parts[1]});
    ASSERT_TRUE(alpha && beta);
    EXPECT_NE(alpha.Get(), beta.Get());
    EXPECT_TRUE(*alpha < beta.Get());
    EXPECT_FALSE(alpha->IsEqual(beta.Get()));
    // Equal names ignoring case with the same parts are equal lists.
    EXPECT_TRUE(alpha->IsEqual(LNonClientList::Create(u"List.Alpha", {parts[1]}).Get()));
}

TEST(NonClientList, Rename)
{
    const auto part = ColorPart(u"List.Rename", 6, 6);
    const DockedPartList parts = PartsWithAnchors(part, {1, 2});
    const auto first = LNonClientList::Create(u"List.RenameFirst", {parts[0]});
    const auto second = LNonClientList::Create(u"List.RenameSecond", {parts[1]});
    ASSERT_TRUE(first && second);
    // The refusals come first, while the old name still exists: a "*" name, an empty name and a
    // name already taken are bad arguments, whereas an unknown old name is a plain failure.
    EXPECT_EQ(KX::E_INVALIDARG, LNonClientList::Rename(u"List.RenameFirst", u"*x"));
    EXPECT_EQ(KX::E_INVALIDARG, LNonClientList::Rename(u"List.RenameFirst", u""));
    EXPECT_EQ(KX::E_INVALIDARG, LNonClientList::Rename(u"List.RenameFirst", u"List.RenameSecond"));
    EXPECT_EQ(KX::E_FAIL, LNonClientList::Rename(u"List.Nowhere", u"List.Free"));
    EXPECT_EQ(KX::S_OK, LNonClientList::Rename(u"List.RenameFirst", u"List.Renamed"));
    // The handle taken before the rename sees the new name, so the object is changed in place and
    // not replaced.
    EXPECT_EQ(WideString(u"List.Renamed"), first->GetName());
    EXPECT_EQ(first.Get(), LNonClientList::FindList(u"List.Renamed", false).Get());
    EXPECT_FALSE(LNonClientList::FindList(u"List.RenameFirst", false));
}

TEST(NonClientList, NamesAreSortedAndAnonymousOnlyWhenAsked)
{
    const auto part = ColorPart(u"List.Names", 7, 7);
    const DockedPartList parts = PartsWithAnchors(part, {1, 2});
    const auto named = LNonClientList::Create(u"List.NamesB", {parts[0]});
    const auto anonymous = LNonClientList::GetAnonymousList({parts[1]});
    KX::StringArrayT<char16_t, char> names;
    // An entry left from before, to show that GetListNames clears the array and does not append to
    // it.
    names.Add(WideString(u"stale"));
    const uint32_t count = LNonClientList::GetListNames(names, false);
    EXPECT_EQ(count, names.GetCount());
    EXPECT_GE(names.Find(named->GetName(), true), 0);
    EXPECT_LT(names.Find(anonymous->GetName(), true), 0);
    EXPECT_LT(names.Find(WideString(u"stale"), true), 0);
    // Strictly less, so this checks for duplicates as well as for the order.
    for (uint32_t index = 1; index < names.GetCount(); ++index)
        EXPECT_LT(names.GetAt(index - 1)->Compare(*names.GetAt(index), true), 0);
    EXPECT_TRUE(HasList(anonymous->GetName()));
}

TEST(NonClientList, LastReleaseLeavesTheTable)
{
    const auto part = ColorPart(u"List.Leaving", 8, 8);
    const DockedPartList parts = PartsWithAnchors(part, {4});
    WideString name;
    {
        const auto list = LNonClientList::GetAnonymousList(parts);
        name = list->GetName();
        EXPECT_TRUE(HasList(name));
        // One internal reference is counted while the list is interned, but it does not keep the
        // list alive: once the handle goes at the end of the block, the name is gone too.
        EXPECT_EQ(1, list->GetInternalReferenceCount());
    }
    EXPECT_FALSE(HasList(name));
    // The same parts again make a new list of the same name.
    EXPECT_EQ(name, LNonClientList::GetAnonymousList(parts)->GetName());
}
