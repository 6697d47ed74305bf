// Menus built from (key, text) pairs, deep copies, and the release of whole menu trees.

#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX {
namespace {

std::string Narrow(const WideString& text)
{
    // The buffer is copied into the result within this one expression, while the narrow text that
    // owns it still exists.
    return std::string(text.ToNarrow().GetConstBuffer());
}

// Keeps the rows in the order written, which matters because an entry is judged by the items that
// are already there when it arrives.
MenuStringPairs Pairs(std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows)
{
    MenuStringPairs pairs;
    for (const auto& [key, text] : rows)
        pairs.Add(MenuStringPair{WideString(key), WideString(text)});
    return pairs;
}

// One line per item: label, then "=NAME", "-" for a separator, "{...}" for the items of a submenu.
std::string Outline(const LMenuDescriptor& menu)
{
    std::string text;
    for (uint32_t index = 0; index < menu.GetItemCount(); ++index) {
        const RCPtr<LMenuItemDescriptor> item = menu.GetItem(index);
        // The comma goes in front of an item unless it is the first at its level. The recursion
        // starts with an empty text, so a submenu begins without one.
        if (!text.empty())
            text += ",";
        // A separator is written as "-" alone, so a text or name given with it would not show in
        // the outline.
        if (item->IsSeparator()) {
            text += "-";
            continue;
        }
        text += Narrow(item->GetLabel());
        if (!item->GetNotificationName().IsEmpty())
            text += "=" + Narrow(item->GetNotificationName());
        // An item is a menu too, so the same function writes its items: "Edit{X=X,-}". Without
        // items there are no braces, and a submenu cut at a cycle looks like a plain label.
        if (item->HasItems())
            text += "{" + Outline(*item) + "}";
    }
    return text;
}

// The rows are listed in the order they are fed in. The description appears in failure messages
// only; as it contains blanks, which test names don't allow, the cases are named Case0, Case1 and
// so on.
struct StringsCase {
    const char* what;
    std::vector<std::pair<const char16_t*, const char16_t*>> rows;
    const char* outline;
};

class MenuFromStringsTest : public ::testing::TestWithParam<StringsCase> {};

TEST_P(MenuFromStringsTest, BuildsTheOutline)
{
    MenuStringPairs pairs;
    for (const auto& [key, text] : GetParam().rows)
        pairs.Add(MenuStringPair{WideString(key), WideString(text)});
    const RCPtr<LMenuDescriptor> menu = BuildMenuFromStrings(pairs);
    // An empty pointer stops the case here, since the next line reads through it.
    ASSERT_TRUE(menu) << GetParam().what;
    EXPECT_EQ(Outline(*menu), GetParam().outline) << GetParam().what;
}

// A key's number has to equal the count of items already at its level. In the first case A and B
// make two, so 10 is dropped and 2 is taken; with 3 after B nothing matches. A trailing dot, as in
// "0.Edit.", refers to the submenu whose own keys start with "Edit.". In the last case A is met
// again inside B: it stays as a label without items, and X after it is still read.
INSTANTIATE_TEST_SUITE_P(Keys, MenuFromStringsTest, ::testing::Values(
    StringsCase{"10 arrives when two items are there and is dropped",
        {{u"0.A", u"A"}, {u"1.B", u"B"}, {u"10.K", u"K"}, {u"2.C", u"C"}}, "A=A,B=B,C=C"},
    StringsCase{"numbers of equal width arrive in order",
        {{u"00.A", u"A"}, {u"01.B", u"B"}, {u"02.C", u"C"}, {u"03.K", u"K"}}, "A=A,B=B,C=C,K=K"},
    StringsCase{"a gap drops the rest of its level", {{u"0.A", u"A"}, {u"1.B", u"B"}, {u"3.C", u"C"}}, "A=A,B=B"},
    StringsCase{"a one-word key and an empty first field are ignored",
        {{u"LABEL", u"Menu"}, {u".0.A", u"A"}, {u"0.B", u"B"}}, "B=B"},
    StringsCase{"a separator's text does not matter", {{u"0.A", u"A"}, {u"1.-", u"whatever"}}, "A=A,-"},
    StringsCase{"a submenu with an item and a separator",
        {{u"0.Edit.", u"Edit"}, {u"Edit.0.X", u"X"}, {u"Edit.1.-", u""}}, "Edit{X=X,-}"},
    StringsCase{"a submenu key without a third field gives a label without notification",
        {{u"0.SUB.", u"More"}, {u"SUB.0", u"Plain"}}, "More{Plain}"},
    StringsCase{"a reference to a submenu without entries adds nothing", {{u"0.Edit.", u"Edit"}, {u"1.A", u"A"}}, "A=A"},
    StringsCase{"a submenu that names itself is cut where it repeats",
        {{u"0.SUB.", u"SUB"}, {u"SUB.0.SUB.", u"SUB"}}, "SUB{SUB}"},
    StringsCase{"a cycle through two submenus is cut where it repeats",
        {{u"0.A.", u"A"}, {u"A.0.B.", u"B"}, {u"B.0.A.", u"A"}, {u"B.1.X", u"X"}}, "A{B{A,X=X}}"}),
    [](const ::testing::TestParamInfo<StringsCase>& info) { return "Case" + std::to_string(info.index); });

TEST(MenuFromStringsHelpTest, HelpTextsFollowTheFirstBar)
{
    // The text is cut once, at the first bar. "Save|" therefore has an empty help text, and
    // "Close|one|two" keeps its second bar inside the help.
    const RCPtr<LMenuDescriptor> menu = BuildMenuFromStrings(Pairs({{u"0.A", u"Open|Opens a file"},
        {u"1.B", u"Save|"}, {u"2.C", u"Close|one|two"}, {u"3.SUB.", u"More|Further commands"}, {u"SUB.0.X", u"X"}}));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetItemCount(), 4u);
    EXPECT_EQ(Narrow(menu->GetItem(0)->GetLabel()), "Open");
    EXPECT_EQ(Narrow(menu->GetItem(0)->GetHelpText()), "Opens a file");
    EXPECT_EQ(Narrow(menu->GetItem(1)->GetLabel()), "Save");
    EXPECT_TRUE(menu->GetItem(1)->GetHelpText().IsEmpty());
    EXPECT_EQ(Narrow(menu->GetItem(2)->GetHelpText()), "one|two");
    EXPECT_EQ(Narrow(menu->GetItem(3)->GetHelpText()), "Further commands");
    // The strings carry no states, so items start enabled, unchecked and without a hot key, and
    // refer to the menu that holds them.
    for (uint32_t index = 0; index < 4; ++index) {
        EXPECT_TRUE(menu->GetItem(index)->IsEnabled());
        EXPECT_FALSE(menu->GetItem(index)->IsChecked());
        EXPECT_TRUE(menu->GetItem(index)->GetHotKeyText().IsEmpty());
        EXPECT_EQ(menu->GetItem(index)->GetParent().Get(), menu.Get());
    }
    // An item inside a submenu has the submenu's item as its parent, not the top menu.
    EXPECT_EQ(menu->GetItem(3)->GetItem(0)->GetParent().Get(), menu->GetItem(3).Get());
}

TEST(MenuFromStringsHelpTest, NoTopMenuKeyGivesNoMenu)
{
    // The entry of SUB is well formed, but nothing at the top level refers to it. The result is
    // then an empty pointer and not an empty menu, so callers have to test it.
    EXPECT_FALSE(BuildMenuFromStrings(Pairs({{u"LABEL", u"Menu"}, {u"SUB.0.X", u"X"}})));
    EXPECT_FALSE(BuildMenuFromStrings(MenuStringPairs()));
}

TEST(MenuCloneTest, ACloneIsANewTreeSharingTheTag)
{
    const RCPtr<LMenuDescriptor> menu = BuildMenuFromStrings(Pairs({{u"0.A", u"A|help"}, {u"1.Edit.", u"Edit"},
        {u"Edit.0.X", u"X"}}));
    ASSERT_TRUE(menu);
    const RCPtr<LRefCountedObject> tag(new LTaggableObject());
    menu->SetTag(tag);
    // Hot key and check mark can't come from the strings, so they are set here to show that a
    // clone copies the item's state as well as its texts.
    menu->GetItem(0)->SetHotKeyText(u"Ctrl+A");
    menu->GetItem(0)->SetChecked(true);

    const RCPtr<LMenuDescriptor> copy = menu->Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(Outline(*copy), Outline(*menu));
    // The outlines alone would also match if both trees shared their items, so identity is
    // compared at the top level and inside the submenu.
    EXPECT_NE(copy->GetItem(0).Get(), menu->GetItem(0).Get());
    EXPECT_NE(copy->GetItem(1)->GetItem(0).Get(), menu->GetItem(1)->GetItem(0).Get());
    EXPECT_EQ(copy->GetTag().Get(), tag.Get());
    // The copy is a root of its own, and the parents below it point into the new tree. A parent
    // left pointing at the original would tie the two trees together.
    EXPECT_FALSE(copy->GetParent());
    EXPECT_EQ(copy->GetItem(1)->GetParent().Get(), copy.Get());
    EXPECT_EQ(copy->GetItem(1)->GetItem(0)->GetParent().Get(), copy->GetItem(1).Get());
    EXPECT_EQ(Narrow(copy->GetItem(0)->GetHotKeyText()), "Ctrl+A");
    EXPECT_EQ(Narrow(copy->GetItem(0)->GetHelpText()), "help");
    EXPECT_TRUE(copy->GetItem(0)->IsChecked());

    // Changes the deepest item of the copy, where a shallow clone would have altered the original
    // too.
    copy->GetItem(1)->GetItem(0)->SetLabel(u"Changed");
    EXPECT_EQ(Narrow(menu->GetItem(1)->GetItem(0)->GetLabel()), "X");

    // An item cloned on its own is an item again, without the parent.
    const RCPtr<LMenuDescriptor> item = menu->GetItem(1)->Clone();
    // Clone is declared to return the base type, so the cast is needed to show that the copied
    // object is really an item.
    ASSERT_TRUE(dynamic_cast<LMenuItemDescriptor*>(item.Get()));
    EXPECT_FALSE(item->GetParent());
    EXPECT_EQ(item->GetItemCount(), 1u);
}

TEST(MenuCloneTest, ItemInfoPastTheEndIsTheDefault)
{
    const RCPtr<LMenuDescriptor> menu = BuildMenuFromStrings(Pairs({{u"0.A", u"A"}}));
    // The fields start with values other than the defaults, so the checks prove that the failing
    // call resets them and doesn't just leave them alone. Index 1 is the first one past the single
    // item.
    MenuItemInfo info{true, true, WideString(u"x")};
    EXPECT_EQ(menu->GetItemInfo(1, info), E_INVALIDARG);
    EXPECT_FALSE(info.enabled);
    EXPECT_FALSE(info.checked);
    EXPECT_TRUE(info.label.IsEmpty());
}

// Items that count themselves: the tree is freed although every item refers back to its menu.
class CountedItem : public LMenuItemDescriptor {
public:
    explicit CountedItem(const char16_t* label) : LMenuItemDescriptor(WideString(label), {}, true, false, false)
    {
        ++alive;
    }
    // One counter for all items, raised in the constructor and lowered in the destructor. It
    // outlives a single test, so a test has to set it to 0 before it counts.
    static inline int alive = 0;

protected:
    ~CountedItem() override { --alive; }
};

TEST(MenuTreeReleaseTest, TheLastOutsideReleaseFreesAWholeTree)
{
    // The block below ends the life of the local pointers, so the final count can be read after
    // the last of them has gone.
    CountedItem::alive = 0;
    {
        RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
        RCPtr<LMenuItemDescriptor> file(new CountedItem(u"File"));
        RCPtr<LMenuItemDescriptor> recent(new CountedItem(u"Recent"));
        menu->InsertMenuItem(0, file);
        file->InsertMenuItem(0, recent);
        recent->InsertMenuItem(0, RCPtr<LMenuItemDescriptor>(new CountedItem(u"One")));
        recent->InsertMenuItem(1, RCPtr<LMenuItemDescriptor>(new CountedItem(u"Two")));
        file->InsertMenuItem(1, RCPtr<LMenuItemDescriptor>(new CountedItem(u"Quit")));
        // File, Recent, One, Two and Quit make five; the menu at the top is of the base type and
        // isn't counted.
        EXPECT_EQ(CountedItem::alive, 5);
        // Drops the local references so that the menu is the only outside holder left. Any item
        // still held from here would survive the block.
        file = nullptr;
        recent = nullptr;
        EXPECT_EQ(CountedItem::alive, 5) << "the menu still holds its tree";
    }
    // Reaches 0 only if an item's link to its parent holds no counted reference. A counted one
    // would form a cycle in which menu and items keep each other alive.
    EXPECT_EQ(CountedItem::alive, 0);
}

} // namespace
} // namespace KX
