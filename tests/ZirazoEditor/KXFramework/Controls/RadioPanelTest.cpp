// The radio button panel: the group in tab order, the first button on at start without a report,
// one NID_SELECTION_CHANGE per change, the index operations and children that are no buttons.

#include "ButtonTestSupport.h"

#include "KXFramework/Controls/MultiStateButton.h"
#include "KXFramework/Controls/RadioPanel.h"
#include "KXFramework/ObjectBase/Holder.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// The indexes the panel reported, in order.
class SelectionLog : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        // A payload of another type is logged as -2, which can be neither a button's index nor the
        // -1 that stands for no selection.
        const auto* index = dynamic_cast<const LHolder<unsigned int>*>(notification->GetPayload().Get());
        indexes.push_back(index ? int64_t(**index) : -2);
    }
    std::vector<int64_t> indexes;
};

class RadioPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Descriptors name their class, so both classes must be registered before a test calls
        // Make.
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(kRadioButtonPanelClassName), &LControl::Create<LRadioButtonPanel>);
        factory->RegisterControlClass(WideString(kMultiStateButtonClassName), &LControl::Create<LMultiStateButton>);
    }
    static RCPtr<LControlDescriptor> Child(const char16_t* className, const char16_t* name, int32_t tabStop, double x)
    {
        ControlSpec spec;
        spec.className = className;
        spec.name = name;
        spec.place = {x, 0, 40, 20};
        spec.tabStop = tabStop;
        spec.lookCount = className == kPanelClassName ? 1 : LButton::kLookCount;
        return MakeDescriptor(spec);
    }
    RCPtr<LRadioButtonPanel> Make(std::vector<RCPtr<LControlDescriptor>> children)
    {
        ControlSpec spec;
        spec.className = kRadioButtonPanelClassName;
        spec.name = u"selector";
        spec.place = {0, 0, 300, 40};
        spec.children = std::move(children);
        RCPtr<LRadioButtonPanel> panel = CreateAs<LRadioButtonPanel>(*app, spec);
        // The log starts to listen only after creation has returned, so it holds what was sent
        // from then on.
        if (panel)
            log->RegisterNotification(RCPtr<LNotificationDistributor>(panel.Get()), LRadioButtonPanel::kSelectionChange);
        return panel;
    }
    // Three buttons whose insertion order is not their tab order, with a label-like panel between.
    RCPtr<LRadioButtonPanel> MakeThree()
    {
        // The caption has the lowest tab stop, 5, so it would be index 0 if panels counted. The
        // buttons at 10, 20 and 30 become indexes 0, 1 and 2, although c was inserted first.
        return Make({Child(kButtonClassName, u"c", 30, 160), Child(kPanelClassName, u"caption", 5, 0),
            Child(kButtonClassName, u"a", 10, 40), Child(kButtonClassName, u"b", 20, 100)});
    }
    // Calls the click handler directly, without a window or a separate press and release. The
    // point (4, 4) lies inside the 40 x 20 button.
    static void Click(LButton& button) { button.OnLeftClick(LMouseButtonParam::Create(MouseButtons::kLeft, {4, 4}, 0, 0, 0, 0)); }
    static std::string Name(const LRadioButtonPanel& panel, uint32_t index) { return Narrow(panel.GetButtonAt(index)->GetName()); }

    RCPtr<ClockedApp> app{new ClockedApp()};
    RCPtr<SelectionLog> log{new SelectionLog()};
};

TEST_F(RadioPanelTest, TheGroupIsTheButtonsInTabOrderWithTheFirstOn)
{
    const RCPtr<LRadioButtonPanel> panel = MakeThree();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->GetButtonCount(), 3u);
    EXPECT_EQ(Name(*panel, 0), "a");
    EXPECT_EQ(Name(*panel, 1), "b");
    EXPECT_EQ(Name(*panel, 2), "c");
    EXPECT_EQ(panel->GetSelectedIndex(), 0);
    EXPECT_TRUE(panel->GetButtonAt(0)->IsChecked());
    EXPECT_FALSE(panel->GetButtonAt(1)->IsChecked());
    EXPECT_FALSE(panel->GetButtonAt(2)->IsChecked());
    for (uint32_t index = 0; index < 3; ++index) {
        // Child asks for neither setting, so both come from the panel having taken the button into
        // its group.
        EXPECT_TRUE(panel->GetButtonAt(index)->GetIsRadio());
        EXPECT_TRUE(panel->GetButtonAt(index)->GetAutoValueSet());
    }
    EXPECT_TRUE(log->indexes.empty());
}

TEST_F(RadioPanelTest, AClickReportsOnceAndAClickOnTheSelectedButtonNotAtAll)
{
    const RCPtr<LRadioButtonPanel> panel = MakeThree();
    Click(*panel->GetButtonAt(2));
    // Switching to c also switches a off, but the log gets one entry, the index of the new button,
    // and none for the button that went off.
    EXPECT_EQ(log->indexes, (std::vector<int64_t>{2}));
    EXPECT_FALSE(panel->GetButtonAt(0)->IsChecked());
    Click(*panel->GetButtonAt(2));
    EXPECT_EQ(log->indexes, (std::vector<int64_t>{2}));
    EXPECT_EQ(panel->GetSelectedIndex(), 2);
}

TEST_F(RadioPanelTest, SetSelectedIndexSwitchesOverAndRefusesIndexesPastTheGroup)
{
    const RCPtr<LRadioButtonPanel> panel = MakeThree();
    EXPECT_EQ(panel->SetSelectedIndex(1), S_OK);
    EXPECT_EQ(log->indexes, (std::vector<int64_t>{1}));
    EXPECT_EQ(panel->GetSelectedIndex(), 1);
    // With three buttons the last index is 2, so 3 is the first one refused. A refused call keeps
    // the selection at 1 and adds nothing to the log, which the last two checks confirm.
    EXPECT_EQ(panel->SetSelectedIndex(3), E_FAIL);
    EXPECT_EQ(panel->SetSelectedIndex(-1), E_FAIL);
    EXPECT_EQ(panel->GetSelectedIndex(), 1);
    EXPECT_EQ(log->indexes.size(), 1u);
}

TEST_F(RadioPanelTest, WithoutButtonsNothingIsSelected)
{
    const RCPtr<LRadioButtonPanel> panel = Make({Child(kPanelClassName, u"caption", 0, 0)});
    ASSERT_TRUE(panel);
    // The panel is still created with only a caption in it. Its selection is then -1, and even
    // index 0 is past the end of the empty group.
    EXPECT_EQ(panel->GetSelectedIndex(), -1);
    EXPECT_EQ(panel->SetSelectedIndex(0), E_FAIL);
}

TEST_F(RadioPanelTest, AMultiStateButtonJoinsButIsNoRadioButton)
{
    // The plain button comes first in tab order and is on from the start, so the group already has
    // its selection when the other button is switched on.
    const RCPtr<LRadioButtonPanel> panel =
        Make({Child(kButtonClassName, u"a", 0, 0), Child(kMultiStateButtonClassName, u"mode", 1, 50)});
    ASSERT_EQ(panel->GetButtonCount(), 2u);
    EXPECT_FALSE(panel->GetButtonAt(1)->GetIsRadio());
    panel->GetButtonAt(1)->SetChecked(true);
    // It is not switched off by the others, nor does it switch them off.
    EXPECT_TRUE(panel->GetButtonAt(0)->IsChecked());
    // Switching on button 1 is still reported, but the report carries 0, the index of the button
    // that remains selected, and not 1.
    EXPECT_EQ(log->indexes, (std::vector<int64_t>{0}));
}

} // namespace
} // namespace KX::Testing
