/*
 * Checks the tree a menu descriptor forms with its items: the menu holds references to its items,
 * and the items point back to it as their parent. A successful insertion returns the index used, a
 * refused one a negative value. The link is followed in both directions through insertion, removal
 * and the end of the menu, with the reference counts as witnesses.
 */
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"

#include <gtest/gtest.h>

namespace KX {
namespace {

TEST(MenuDescriptorTest, ItemsGoWhereTheIndexSaysAndKnowTheirMenu)
{
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    EXPECT_EQ(menu->GetItemCount(), 0u);
    EXPECT_EQ(menu->InsertItem(0, u"Copy", u"NID_EDIT_COPY_REQ", 1, 0), 0);
    // Index 0 again pushes Copy to position 1, so the final order is Cut, Copy, separator. The
    // last argument, 1 here and 0 for Copy, is what IsChecked reports.
    EXPECT_EQ(menu->InsertItem(0, u"Cut", u"NID_EDIT_CUT_REQ", 1, 1), 0);
    EXPECT_EQ(menu->InsertSeparator(2), 2);
    ASSERT_EQ(menu->GetItemCount(), 3u);

    EXPECT_EQ(menu->GetItem(0)->GetLabel(), WideString(u"Cut"));
    EXPECT_TRUE(menu->GetItem(0)->IsChecked());
    EXPECT_EQ(menu->GetItem(1)->GetNotificationName(), WideString(u"NID_EDIT_COPY_REQ"));
    EXPECT_TRUE(menu->GetItem(2)->IsSeparator());
    EXPECT_TRUE(menu->GetItem(2)->IsEnabled());
    EXPECT_TRUE(menu->GetItem(2)->GetLabel().IsEmpty());
    for (uint32_t index = 0; index < 3; ++index)
        EXPECT_EQ(menu->GetItem(index)->GetParent().Get(), menu.Get());
    EXPECT_EQ(menu->GetItem(0)->ToString(), WideString(u"Cut"));
}

TEST(MenuDescriptorTest, AnIndexPastTheEndIsRefused)
{
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    // An empty menu takes only index 0, the end of the list; 1 and 5 would leave a gap.
    EXPECT_LT(menu->InsertItem(1, u"Cut", u"NID_EDIT_CUT_REQ", 1, 0), 0);
    EXPECT_LT(menu->InsertSeparator(5), 0);
    EXPECT_EQ(menu->InsertMenuItem(0, RCPtr<LMenuItemDescriptor>()), E_INVALIDARG);
    EXPECT_EQ(menu->GetItemCount(), 0u);
}

TEST(MenuDescriptorTest, AnInsertedItemBecomesASubmenuHolder)
{
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    RCPtr<LMenuItemDescriptor> sub(new LMenuItemDescriptor(u"More", {}, true, false, false));
    EXPECT_EQ(sub->InsertItem(0, u"Paste", u"NID_EDIT_PASTE_REQ", 1, 0), 0);
    EXPECT_EQ(menu->InsertMenuItem(0, sub), 0);
    EXPECT_EQ(sub->GetParent().Get(), menu.Get());
    EXPECT_EQ(sub->GetItem(0)->GetParent().Get(), sub.Get());
    // The child's link to its parent shows up as one internal reference on the menu.
    EXPECT_EQ(menu->GetInternalReferenceCount(), 1);

    MenuItemInfo info;
    EXPECT_EQ(menu->GetItemInfo(0, info), 0);
    EXPECT_TRUE(info.enabled);
    EXPECT_EQ(info.label, WideString(u"More"));
    // Set beforehand, so that the false below proves the failed call resets the flag.
    info.enabled = true;
    EXPECT_EQ(menu->GetItemInfo(1, info), E_INVALIDARG);
    EXPECT_FALSE(info.enabled);
}

TEST(MenuDescriptorTest, RemovingAllItemsCutsTheLinksBothWays)
{
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    menu->InsertItem(0, u"Cut", u"NID_EDIT_CUT_REQ", 1, 0);
    // This handle keeps the item alive after the removal, so its parent can still be asked for.
    RCPtr<LMenuItemDescriptor> item = menu->GetItem(0);
    EXPECT_EQ(menu->RemoveAllItems(), 0);
    EXPECT_EQ(menu->GetItemCount(), 0u);
    EXPECT_FALSE(item->GetParent());
    EXPECT_EQ(menu->GetInternalReferenceCount(), 0);
}

TEST(MenuDescriptorTest, TheLastOutsideReleaseFreesTheWholeTree)
{
    RCPtr<LMenuItemDescriptor> kept;
    {
        RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
        menu->InsertItem(0, u"Cut", u"NID_EDIT_CUT_REQ", 1, 0);
        menu->InsertSeparator(1);
        kept = menu->GetItem(0);
        // One reference is the menu's, the other is kept.
        EXPECT_EQ(kept->GetReferenceCount(), 2);
    }
    // The menu went; it took its items along and let go of the one still held outside.
    EXPECT_EQ(kept->GetReferenceCount(), 1);
    EXPECT_FALSE(kept->GetParent());
}

} // namespace
} // namespace KX
