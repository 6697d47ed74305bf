// The device view's preset menu: its entries, the library-dependent "Save Zirazo", and where a
// chosen item points on the instrument.

#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "Panel/UI/ZirazoMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX {
namespace {

// A null item becomes "(none)", so a missing entry shows up as a label mismatch instead of a null
// dereference. The text is copied into the returned string while the temporary from ToNarrow() is
// still alive.
std::string Label(const RCPtr<LMenuItemDescriptor>& item)
{
    return item ? std::string(item->GetLabel().ToNarrow().GetConstBuffer()) : std::string("(none)");
}

std::vector<std::string> Labels(const LMenuDescriptor& menu)
{
    std::vector<std::string> labels;
    for (uint32_t i = 0; i < menu.GetItemCount(); ++i)
        labels.push_back(Label(menu.GetItem(i)));
    return labels;
}

// Owns one built menu for the length of a test. The destructor body runs before root is destroyed,
// so the tree is still there when its internal references are released. Send() and Receive() rely
// on fixed positions 1 and 2, which hold with or without "Save Zirazo" because that entry comes in
// at index 3.
struct MenuTree {
    explicit MenuTree(bool withSave) : root(BuildZirazoMenuTree(withSave)) {}
    ~MenuTree() { root->ReleaseInternalReferences(); }
    RCPtr<LMenuItemDescriptor> Send() const { return root->GetItem(1); }
    RCPtr<LMenuItemDescriptor> Receive() const { return root->GetItem(2); }
    RCPtr<LMenuDescriptor> root;
};

TEST(ZirazoMenuTest, TopLevelWithAndWithoutSaveZirazo)
{
    const std::vector<std::string> common{"INIT", "Send Zirazo To", "Receive Zirazo From"};
    const std::vector<std::string> tail{"Save As New Zirazo", "Export As File", "Load From File"};
    // Without the save entry the tail starts at index 3; with it, "Save Zirazo" takes index 3 and
    // the tail moves to 4.
    for (const bool withSave : {false, true}) {
        MenuTree tree(withSave);
        std::vector<std::string> expected = common;
        if (withSave)
            expected.push_back("Save Zirazo");
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(Labels(*tree.root), expected) << withSave;
    }
}

TEST(ZirazoMenuTest, SendHoldsTheCurrentSlotASeparatorAndSixteenBanksReceiveSixteen)
{
    MenuTree tree(false);
    // 18 is the current slot entry, the separator and 16 banks. The counts are asserted first
    // because the fixed indices below depend on them.
    ASSERT_EQ(tree.Send()->GetItemCount(), 18u);
    ASSERT_EQ(tree.Receive()->GetItemCount(), 16u);
    EXPECT_EQ(Label(tree.Send()->GetItem(0)), "Save To Current Zirazo Slot");
    EXPECT_EQ(tree.Send()->GetItem(0)->GetNotificationName(), WideString(SEND_ZIRAZO_TO_DEVICE_REQ));
    EXPECT_TRUE(tree.Send()->GetItem(1)->IsSeparator());
    EXPECT_EQ(Label(tree.Send()->GetItem(2)), "Bank 1");
    EXPECT_EQ(Label(tree.Send()->GetItem(17)), "Bank 16");
    EXPECT_EQ(Label(tree.Receive()->GetItem(15)), "Bank 16");
    // Both picks are Bank 8: the two leading entries of the send menu put it at index 9, while the
    // receive menu has it at 7.
    for (const auto& [bank, name] : {std::pair{tree.Send()->GetItem(9), SEND_ZIRAZO_TO_DEVICE_REQ},
                                     std::pair{tree.Receive()->GetItem(7), LOAD_ZIRAZO_FROM_DEVICE_REQ}}) {
        ASSERT_EQ(bank->GetItemCount(), 16u);
        EXPECT_EQ(Label(bank->GetItem(0)), "Zirazo 1");
        EXPECT_EQ(Label(bank->GetItem(15)), "Zirazo 16");
        EXPECT_EQ(bank->GetItem(4)->GetNotificationName(), WideString(name));
        EXPECT_TRUE(bank->GetNotificationName().IsEmpty());
    }
    EXPECT_EQ(tree.root->GetItem(0)->GetNotificationName(), WideString(NID_LOAD_INIT_ZIRAZO));
}

// The expected bank and slot count from zero, while the labels count from one.
struct TargetCase {
    const char* what;
    bool send;
    uint32_t menuIndex; // in "Send Zirazo To" or "Receive Zirazo From"; ~0u: that submenu itself
    int32_t item;
    ZirazoMenuTarget expected;
};

TEST(ZirazoMenuTest, AChosenItemPointsAtItsBankAndSlot)
{
    // Bank 3 is index 2 when receiving but 4 when sending, and both must give bank 2. Item 4 is
    // "Zirazo 5", so slot 4.
    const TargetCase cases[] = {
        {"Receive: Bank 3, Zirazo 5", false, 2, 4, {true, 2, 4}},
        {"Send: Bank 3, Zirazo 5", true, 4, 4, {true, 2, 4}},
        {"Receive: Bank 16, Zirazo 16", false, 15, 15, {true, 15, 15}},
        {"Send: Bank 16, Zirazo 16", true, 17, 15, {true, 15, 15}},
        {"Send: the current slot, chosen in the submenu itself", true, ~0u, 0, {true, 0xFF, 0}},
    };
    MenuTree tree(true);
    for (const TargetCase& row : cases) {
        SCOPED_TRACE(row.what);
        const RCPtr<LMenuItemDescriptor> submenu = row.send ? tree.Send() : tree.Receive();
        // The current slot entry sits directly in the submenu, with no bank menu between, and its
        // target carries bank 0xFF.
        const RCPtr<LMenuDescriptor> chosenIn(row.menuIndex == ~0u ? submenu.Get() : submenu->GetItem(row.menuIndex).Get());
        const RCPtr<LMenuActivationParam> activation = LMenuActivationParam::Create(chosenIn, row.item);
        const ZirazoMenuTarget target = row.send ? FindSendTarget(*activation) : FindReceiveTarget(*activation);
        EXPECT_EQ(target.found, row.expected.found);
        EXPECT_EQ(target.bank, row.expected.bank);
        EXPECT_EQ(target.slot, row.expected.slot);
    }
}

TEST(ZirazoMenuTest, AMenuWithoutParentPointsNowhere)
{
    MenuTree tree(false);
    // Index 4 is Bank 3, found in the test above with the same item, so only the lost parent makes
    // the difference.
    const RCPtr<LMenuDescriptor> copy = tree.Send()->GetItem(4)->Clone(); // a copy has no parent
    const RCPtr<LMenuActivationParam> activation = LMenuActivationParam::Create(copy, 4);
    EXPECT_FALSE(FindSendTarget(*activation).found);
    EXPECT_FALSE(FindReceiveTarget(*activation).found);
    const RCPtr<LMenuActivationParam> none = LMenuActivationParam::Create(RCPtr<LMenuDescriptor>(), 4);
    EXPECT_FALSE(FindSendTarget(*none).found);
    // The copy is outside the tree that MenuTree releases, so it is released here.
    copy->ReleaseInternalReferences();
}

} // namespace
} // namespace KX
