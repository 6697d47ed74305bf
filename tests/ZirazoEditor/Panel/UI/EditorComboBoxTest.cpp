// The editor combo box of a modulation slot as the shipped descriptor makes it: its 31
// destinations, no selection before a value comes, its help text and its value tool tip.

#include "EditorPanelsTestSupport.h"

namespace KX::Testing {
namespace {

// Holds the nine modulation slots and the destination box of the first. The assertions in SetUp
// are fatal, and GoogleTest then skips the test body, so the tests use combo without checking it
// again.
class EditorComboBoxTest : public EditorPanelsFixture {
protected:
    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        slots = MakeModulations();
        ASSERT_EQ(slots.size(), 9u);
        ASSERT_TRUE(slots[0]);
        // The cast gives null if the slot was built with another kind of combo box, which the next
        // assertion reports.
        combo = RCPtr<LEditorComboBox>(dynamic_cast<LEditorComboBox*>(slots[0]->GetDestinationComboBox().Get()));
        ASSERT_TRUE(combo) << "the slot's destination is an editor combo box";
    }

    std::vector<RCPtr<LEditorModulationSourcePanel>> slots;
    RCPtr<LEditorComboBox> combo;
};

TEST_F(EditorComboBoxTest, TheDestinationsAreTheThirtyOneItemsInTheInstrumentsOrder)
{
    const RCPtr<LListBox> list = combo->GetListBox();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetItemCount(), 31);
    // The samples include the first and last index, 0 and 30. With the count fixed at 31, an item
    // added in one place and dropped in another shifts the samples between them.
    const std::pair<int32_t, const char*> samples[] = {{0, "None"}, {4, "OSC 2 Wave Shape"}, {11, "FB/Ext In"},
        {14, "OSC2 To Cutoff"}, {21, "Mod Wheel"}, {29, "VCF Release"}, {30, "Glide"}};
    for (const auto& [index, text] : samples)
        EXPECT_EQ(Text8(list->GetItemText(index)), text) << index;
}

TEST_F(EditorComboBoxTest, NoSlotHasASelectionBeforeAValueComes)
{
    for (const auto& slot : slots) {
        EXPECT_EQ(slot->GetDestinationComboBox()->GetSelectedIndex(), -1) << Text8(slot->GetName());
        // Reports a selection change while the index is still -1; the slot must not turn that into
        // a request.
        slot->OnComboBoxSelectionChangedNotification({}, {});
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(EditorComboBoxTest, HoverShowsItsHelpText)
{
    MakeStatusBar();
    combo->OnConditionsChanged(HoverChange(true));
    // The status text is read after idle handling, since hovering does not change the bar at once.
    EXPECT_EQ(StatusAfterIdle(), "Chooses the destination this modulation slot drives.");
    combo->OnConditionsChanged(HoverChange(false));
    EXPECT_EQ(StatusAfterIdle(), "Ready");
}

TEST_F(EditorComboBoxTest, TheToolTipFollowsTheControlValue)
{
    // The tip shows the normalized value with three decimals, not the name of a destination.
    combo->SetNormalizedValue(0.25);
    EXPECT_EQ(Text8(combo->GetToolTipText()), "0.250");
    combo->SetNormalizedValue(1.0);
    EXPECT_EQ(Text8(combo->GetToolTipText()), "1.000");
}

} // namespace
} // namespace KX::Testing

namespace KX::Testing {
namespace {

// The editor's toggle button as its shipped skin makes it: the button's fourteen looks, the on
// group while it is on, its value as its tool tip.
TEST_F(EditorPanelsFixture, TheToggleButtonSkinShowsTheOnGroupWhenOn)
{
    const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Find(
        LSkinIdentifier::Intern(WideString(u"ZirazoEditor.EditorButton"), WideString(u"ZirazoEditor.Varn.Brevandel.ToggleButton")).Get());
    ASSERT_TRUE(skin);
    RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(u"ZirazoEditor.EditorButton"), WideString(u"toggle"),
        WideString(u"Test.Owner"), WideString(u"Plain")));
    // The button is created from this descriptor, so skin and layout have to be in place before
    // CreateControl.
    descriptor->SetSkinDescriptor(skin);
    descriptor->SetLayout(FixedLayout(0, 0, 112, 24));
    const RCPtr<LEditorButton> button(dynamic_cast<LEditorButton*>(
        factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(root.Get())).Get()));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetLookCount(), LButton::kLookCount);
    button->SetChecked(true);
    // kOnGroup is where the looks of the on state begin, so the test accepts an index from there
    // upwards when checked and one below it when not.
    EXPECT_GE(button->GetActiveLookIndex(), LButton::kOnGroup);
    EXPECT_EQ(Text8(button->GetToolTipText()), "1.000");
    button->SetChecked(false);
    EXPECT_LT(button->GetActiveLookIndex(), LButton::kOnGroup);
    EXPECT_EQ(Text8(button->GetToolTipText()), "0.000");
}

} // namespace
} // namespace KX::Testing
