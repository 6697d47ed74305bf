// Filling a combo box again with ComboItems::SetItems: whatever the combo held before, it ends as
// LComboBox::SetItems leaves it (items, selection, shown text, notifications), and a list that
// held the same texts keeps its item objects.

#include "tests/ZirazoEditor/KXFramework/Controls/ListBoxTestSupport.h"

#include "KXFramework/SkinEditor/ComboItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {
namespace {

// Only y varies, so several combos can be stacked in one window without sharing a position.
RCPtr<LControlDescriptor> ComboAt(const char16_t* name, double y)
{
    RCPtr<LControlDescriptor> combo = Described(LComboBox::kSkinClassName, name, FixedLayout(20, y, 150, 20),
        TextLooks(0xFF2A2D33u, 0xFFE8EAEDu, LComboBox::kLookCount));
    // The list starts at y 20, directly under the 20 high combo, since child positions are
    // relative to their parent.
    return WithChildren(combo, {ListDescriptor(u"listBox", {0, 20, 150, 100})});
}

std::vector<WideString> ComboTexts(std::initializer_list<const char16_t*> texts)
{
    std::vector<WideString> result;
    for (const char16_t* text : texts)
        result.emplace_back(text);
    return result;
}

// A combo without a list box gives the same empty result as one with an empty list, so tests that
// need the list assert it separately.
std::vector<std::string> ComboItemsOf(const LComboBox& combo)
{
    std::vector<std::string> items;
    if (const RCPtr<LListBox> list = combo.GetListBox())
        for (int32_t index = 0; index < list->GetItemCount(); ++index)
            items.push_back(WideString(list->GetItemText(index)).ToNarrow().GetConstBuffer());
    return items;
}

// One refill: both combos get the before texts and the selected index, where -1 means none, and
// are then filled with the after texts. The what text names the case in failure messages.
struct RefillCase {
    const char* what;
    std::vector<WideString> before;
    int32_t selected;
    std::vector<WideString> after;
};

class ComboItemsTest : public ListWindowFixture {};

// Two combos go through the same steps, and only the refill call differs. The plain one supplies
// the expected values, so no selection or notification is spelled out here.
TEST_F(ComboItemsTest, EndsAsSetItemsLeavesTheCombo)
{
    const RefillCase cases[] = {
        {"the same texts, one selected", ComboTexts({u"Alpha", u"Beta", u"Gamma"}), 1, ComboTexts({u"Alpha", u"Beta", u"Gamma"})},
        {"the same texts with an empty one", ComboTexts({u"Alpha", u"", u"Gamma"}), 2, ComboTexts({u"Alpha", u"", u"Gamma"})},
        {"the same texts, none selected", ComboTexts({u"Alpha", u"Beta"}), -1, ComboTexts({u"Alpha", u"Beta"})},
        {"other texts", ComboTexts({u"Alpha", u"Beta"}), 0, ComboTexts({u"Beta", u"Gamma", u"Delta"})},
        {"fewer texts", ComboTexts({u"Alpha", u"Beta", u"Gamma"}), 2, ComboTexts({u"Alpha", u"Beta"})},
        {"the same texts in another order", ComboTexts({u"Alpha", u"Beta"}), 1, ComboTexts({u"Beta", u"Alpha"})},
        {"from none", {}, -1, ComboTexts({u"Alpha"})},
        {"none to none", {}, -1, {}},
    };
    Build({ComboAt(u"plain", 20), ComboAt(u"kept", 60)});
    const RCPtr<LComboBox> plain = Child<LComboBox>(u"plain");
    const RCPtr<LComboBox> kept = Child<LComboBox>(u"kept");
    ASSERT_TRUE(plain && kept && kept->GetListBox());
    for (const RefillCase& c : cases) {
        for (const RCPtr<LComboBox>& combo : {plain, kept}) {
            combo->SetItems(c.before);
            combo->SetSelectedIndex(c.selected);
        }
        // These pointers own nothing and are only compared by address later, to tell a reused text
        // object from a new one with equal text.
        std::vector<const LRefCountedObject*> objects;
        for (int32_t index = 0; index < kept->GetListBox()->GetItemCount(); ++index)
            objects.push_back(kept->GetListBox()->GetItem(index).text.Get());
        // Logs are attached after the setup above, so they record only what the refill itself
        // sends.
        const RCPtr<ListLog> plainLog = MakeListLog(RCPtr<LControl>(plain));
        const RCPtr<ListLog> keptLog = MakeListLog(RCPtr<LControl>(kept));

        plain->SetItems(c.after);
        ComboItems::SetItems(*kept, c.after);

        EXPECT_EQ(ComboItemsOf(*kept), ComboItemsOf(*plain)) << c.what;
        EXPECT_EQ(kept->GetSelectedIndex(), plain->GetSelectedIndex()) << c.what;
        EXPECT_EQ(kept->GetText(), plain->GetText()) << c.what;
        EXPECT_EQ(keptLog->entries, plainLog->entries) << c.what;
        // The list now holds the after texts, so asking for the before texts must succeed exactly
        // when both are equal. In "fewer texts" the list holds Alpha and Beta but is asked for
        // three texts, so the answer is false.
        const bool same = c.before == c.after;
        EXPECT_EQ(ComboItems::HoldsTexts(kept->GetListBox(), c.before), same) << c.what;
        // With same false the loop ends at once, because objects then describes other items and
        // may be shorter than the new list, as in "other texts" with two before and three after.
        for (int32_t index = 0; same && index < kept->GetListBox()->GetItemCount(); ++index)
            EXPECT_EQ(kept->GetListBox()->GetItem(index).text.Get(), objects[size_t(index)]) << c.what << ": item kept";
        // Both combos are reused by the next case, whose setup must not reach these logs.
        plainLog->UnregisterAll();
        keptLog->UnregisterAll();
    }
}

TEST_F(ComboItemsTest, AnItemWithoutTextIsNotHeld)
{
    Build({ComboAt(u"combo", 20)});
    const RCPtr<LComboBox> combo = Child<LComboBox>(u"combo");
    ASSERT_TRUE(combo && combo->GetListBox());
    combo->SetItemCount(2);
    // Two items without text objects read as empty texts, yet only items of their own count.
    EXPECT_FALSE(ComboItems::HoldsTexts(combo->GetListBox(), ComboTexts({u"", u""})));
    // A null list does not even hold an empty set of texts.
    EXPECT_FALSE(ComboItems::HoldsTexts(RCPtr<LListBox>(), {}));
    // The refill may not skip its work here: it has to give both items text objects, which turns
    // the same question from false to true.
    ComboItems::SetItems(*combo, ComboTexts({u"", u""}));
    EXPECT_TRUE(ComboItems::HoldsTexts(combo->GetListBox(), ComboTexts({u"", u""})));
    EXPECT_EQ(combo->GetSelectedIndex(), 0) << "new items select their first empty one";
}

} // namespace
} // namespace KX::Testing
