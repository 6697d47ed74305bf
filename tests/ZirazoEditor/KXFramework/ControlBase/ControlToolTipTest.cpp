// The control's side of tool tips: a tool tip made from the skin's "toolTip" as the child
// "toolTip" with the control's text, after every sibling; hidden, it goes at the next idle step;
// the root window climbs to the parent for a control that uses its parent's tool tip; and whether
// a control's own text is cut off by its look.

#include "tests/ZirazoEditor/KXFramework/Controls/BasicControlsTestSupport.h"

#include "KXFramework/ControlBase/Looks/FontText.h"
#include "KXFramework/Controls/ToolTip.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

#include <climits>

namespace KX::Testing {
namespace {

// Shows and hides tool tips on controls made from a skin, and checks the child that results, which
// control the window picks for a tip, and when text counts as cut off. UseSkin installs an
// application descriptor with or without a "toolTip" entry, and Child creates a probe with its own
// tip text or the flag to use its parent's. ShowToolTip then makes the tip from the current skin,
// and ToolTipOf finds it among the children by name. Hiding takes effect in two steps: the state
// changes at once, the child goes with RunIdleStep.
class ControlToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(u"Test.Probe"), &CreateControlInstance<ProbeControl>);
        factory->RegisterControlClass(WideString(LToolTip::kSkinClassName), &CreateControlInstance<LToolTip>);
        // The classes are registered and the skin is in place before the first control is created,
        // since the factory works from both.
        UseSkin(true);
        top = factory->CreateControl(Described(u"Test.Probe", u"top", FixedLayout(0, 0, 400, 300)), {});
        LControl::SetRootWindow(top, RCPtr<LRootWindow>(window.Get()));
        // The time belongs to the class, not to one tool tip, so a value left by an earlier test
        // would carry over into this one.
        LToolTip::SetLastHiddenTime(0);
    }
    // Takes the window from the controls while both still exist.
    void TearDown() override { LControl::SetRootWindow(top, RCPtr<LRootWindow>()); }

    // May be called again in the middle of a test. It replaces the whole application descriptor
    // and then selects its only skin, index 0.
    void UseSkin(bool withToolTip)
    {
        // The order of 3 is deliberately not the one a shown tool tip gets. A test reads it back
        // to show that the skin's descriptor was not altered.
        RCPtr<LControlDescriptor> toolTip = Described(
            LToolTip::kSkinClassName, u"toolTip", FixedLayout(0, 0, 120, 20, 3), TextLooks(0xFFFFFFE0, 0xFF000000));
        app->GetControlFactory()->SetApplicationDescriptor(
            Application({withToolTip ? AppSkin(u"Velmora", {toolTip}) : AppSkin(u"Velmora", {})}));
        app->GetControlFactory()->SetCurrentSkin(0);
    }
    // A null toolTip leaves the control without a string table. That differs from useParent, which
    // adds a parameter and can be combined with a text of its own.
    RCPtr<LControl> Child(const RCPtr<LControl>& parent, const char16_t* name, const char16_t* toolTip,
        bool useParent = false)
    {
        RCPtr<LControlDescriptor> descriptor = Described(u"Test.Probe", name, FixedLayout(10, 10, 48, 48), {},
            toolTip ? Strings({{u"TOOLTIP", toolTip}}) : RCPtr<LStringTable>());
        if (useParent)
            descriptor = WithParams(descriptor, {{u"USE_PARENT_TOOLTIP", u"true"}});
        return app->GetControlFactory()->CreateControl(descriptor, parent);
    }
    // Gives null when there is no such child and also when the child is of another class, so a
    // test can check either case by the pointer.
    static RCPtr<LToolTip> ToolTipOf(const RCPtr<LControl>& control)
    {
        return RCPtr<LToolTip>(dynamic_cast<LToolTip*>(control->GetChildControl(WideString(u"toolTip")).Get()));
    }

    // Declared first, so it is there before the app and the controls are made and goes after them.
    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockDrivenApp> app{new ClockDrivenApp()};
    RCPtr<MouseWindow> window{new MouseWindow(400, 300)};
    RCPtr<LControl> top;
};

TEST_F(ControlToolTipTest, AShownToolTipIsTheChildToolTipWithTheTextAfterEverySibling)
{
    const RCPtr<LControl> knob = Child(top, u"knob", u"Cutoff of the filter");
    // Gives the knob another child, without which the check for the last place would hold
    // trivially.
    Child(knob, u"inner", nullptr);
    knob->ShowToolTip(true);
    const RCPtr<LToolTip> tip = ToolTipOf(knob);
    ASSERT_TRUE(tip);
    EXPECT_EQ(Narrow(tip->GetText()), "Cutoff of the filter");
    // The largest possible order is what puts the tool tip behind its siblings in the list, and so
    // last in paint order.
    EXPECT_EQ(tip->GetLayout()->layoutOrder, INT_MAX);
    EXPECT_EQ(knob->GetChildAt(knob->GetChildCount() - 1, LControl::kPaintOrder), RCPtr<LControl>(tip.Get()));
    EXPECT_EQ(tip->GetState(), LToolTip::kWaiting) << "it appears after its delay";
    // The skin's own descriptor keeps its order.
    EXPECT_EQ(app->GetControlFactory()->FindControlDescriptor(WideString(u"toolTip"), {})->GetLayout()->layoutOrder, 3);
}

TEST_F(ControlToolTipTest, EmptyTextOrASkinWithoutToolTipShowsNothing)
{
    const RCPtr<LControl> silent = Child(top, u"silent", nullptr);
    silent->ShowToolTip(true);
    EXPECT_FALSE(ToolTipOf(silent));
    EXPECT_EQ(silent->GetChildCount(), 0u);

    // The skin is changed before the knob is made. The knob has a text this time, so the missing
    // skin entry is the only reason for nothing to appear.
    UseSkin(false);
    const RCPtr<LControl> knob = Child(top, u"knob", u"Cutoff");
    knob->ShowToolTip(true);
    EXPECT_EQ(knob->GetChildCount(), 0u);
}

TEST_F(ControlToolTipTest, HidingRemovesTheToolTipAtTheNextIdleStep)
{
    const RCPtr<LControl> knob = Child(top, u"knob", u"Cutoff");
    knob->ShowToolTip(true);
    // This reference keeps the object alive, so its state can be read whether or not it is still a
    // child.
    const RCPtr<LToolTip> tip = ToolTipOf(knob);
    ASSERT_TRUE(tip);
    knob->ShowToolTip(false);
    EXPECT_EQ(tip->GetState(), LToolTip::kHidden);
    EXPECT_FALSE(tip->GetLayout()->visible);
    EXPECT_TRUE(ToolTipOf(knob)) << "still a child until the idle step";
    // The idle step is run by hand, so the test need not wait for the application to become idle.
    knob->RunIdleStep();
    EXPECT_FALSE(ToolTipOf(knob));
    EXPECT_EQ(knob->GetChildCount(), 0u);
    // Hiding again with no tool tip is harmless.
    knob->ShowToolTip(false);
}

TEST_F(ControlToolTipTest, TheToolTipControlClimbsParentsThatUseTheirParentsToolTip)
{
    const RCPtr<LControl> panel = Child(top, u"panel", u"Filter section");
    const RCPtr<LControl> borrowing = Child(panel, u"borrowing", nullptr, true);
    // Two steps up: from here to borrowing, which has no text either, and on to the panel.
    const RCPtr<LControl> deeper = Child(borrowing, u"deeper", nullptr, true);
    // Has the flag and a text of its own. The text wins and the climb ends at once.
    const RCPtr<LControl> own = Child(panel, u"own", u"Resonance", true);
    // Without the flag there is no climb, even though this control has no text to show.
    const RCPtr<LControl> plain = Child(panel, u"plain", nullptr);
    EXPECT_EQ(window->GetToolTipControl(borrowing), panel);
    EXPECT_EQ(window->GetToolTipControl(deeper), panel);
    EXPECT_EQ(window->GetToolTipControl(own), own);
    EXPECT_EQ(window->GetToolTipControl(plain), plain);
}

// One look whose text area leaves four units on each side.
RCPtr<LookList> InsetTextLook()
{
    RCPtr<LookList> looks = LookList::Create();
    // Each axis pairs a fraction of the size with an offset for either end. Across, the area runs
    // from 0 + 4 to the width - 4, so a control 400 wide leaves 392 for the text.
    looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(
        LookTesting::ClientPart(0xFFFFFFFF), {},
        LookTesting::Text(LookTesting::Axis(0, 4, 1, -4, 0.0f), LookTesting::Axis(0, 0, 1, 0, 0.5f),
            LookTesting::ColorPart(0xFF000000))))));
    return looks;
}

TEST_F(ControlToolTipTest, TextIsClippedWhenItsFirstLineIsWiderThanTheTextArea)
{
    const RCPtr<LControl> label = app->GetControlFactory()->CreateControl(
        Described(u"Test.Probe", u"label", FixedLayout(0, 0, 400, 20), InsetTextLook()), top);
    label->ShowLook(0);
    label->ApplyText(WideString(u"Cutoff frequency"), false);
    const RCPtr<LFontText>& text = label->GetLook(-1)->GetText();
    ASSERT_TRUE(text);
    ASSERT_GT(text->GetLineCount(), 0);
    // The cases below are built from the measured width, so they hold whatever font is in use.
    const double width = text->GetLine(0).width;
    ASSERT_GT(width, 10.0) << Narrow(text->GetRawText()) << " " << text->GetTextSize().x;
    EXPECT_FALSE(label->IsTextClipped());
    const struct {
        double controlWidth;
        // The 8 is the two insets of 4. At width + 8 the area equals the line exactly, which is
        // not clipped, while one unit less is. A control of 20 leaves only 12.
        bool clipped;
    } cases[] = {{width + 8.0 + 1.0, false}, {width + 8.0, false}, {width + 8.0 - 1.0, true}, {20.0, true}};
    for (const auto& c : cases) {
        label->SetRect({0, 0, c.controlWidth, 20});
        EXPECT_EQ(label->IsTextClipped(), c.clipped) << c.controlWidth << " for a text of " << width;
    }
}

TEST_F(ControlToolTipTest, WithoutTextLayoutAnyTextCountsAsClippedAndWithoutLookNothingDoes)
{
    const RCPtr<LControl> plain = app->GetControlFactory()->CreateControl(
        Described(u"Test.Probe", u"plain", FixedLayout(0, 0, 400, 20), TextLooks(0xFF808080, 0)), top);
    EXPECT_FALSE(plain->IsTextClipped());
    // A single letter in a box 400 wide would fit easily. It counts as clipped because the look
    // has no text layout to show it.
    plain->SetText(WideString(u"x"));
    EXPECT_TRUE(plain->IsTextClipped());

    // Child passes no looks at all, so there is nothing that could cut the text off and the answer
    // stays false.
    const RCPtr<LControl> bare = Child(top, u"bare", nullptr);
    bare->SetText(WideString(u"Some text"));
    EXPECT_FALSE(bare->IsTextClipped());
}

} // namespace
} // namespace KX::Testing
