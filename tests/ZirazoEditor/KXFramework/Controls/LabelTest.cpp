// The label: look texts from its own string table, never focused, the whole text as tool tip
// when it is cut off.

#include "BasicControlsTestSupport.h"

#include "KXFramework/Controls/Label.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Builds labels through the application's control factory and checks their text, active look,
// focus and tool tip through their public methods. SetUp registers the label class first, because
// MakeLabel asks the factory for it by that name. Each test passes MakeLabel a string table, or an
// empty pointer for none, and then works on the label it returns.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app->GetControlFactory()->RegisterControlClass(WideString(LLabel::kSkinClassName), &CreateControlInstance<LLabel>);
    }
    RCPtr<LLabel> MakeLabel(const RCPtr<LStringTable>& table, double width = 200, int32_t looks = 2)
    {
        const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(
            Described(LLabel::kSkinClassName, u"label", FixedLayout(0, 0, width, 20), TextLooks(0xFFFFFFFF, 0xFF000000, looks),
                table),
            RCPtr<LControl>());
        // The cast gives null when the factory returns nothing or a control of another class, so a
        // caller can test the result before using it.
        RCPtr<LLabel> label(dynamic_cast<LLabel*>(control.Get()));
        // A top-level control outside a window is not laid out; it is given its rectangle.
        if (label)
            label->SetRect({0, 0, width, 20});
        return label;
    }

    // Members are built in this order and destroyed in reverse, so the renderer is in place before
    // the application is constructed and outlives it.
    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockDrivenApp> app{new ClockDrivenApp()};
};

TEST_F(LabelTest, LookTextsFollowTheShownLook)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows;
        int32_t look;
        const char* text;
    };
    // The ids ending in 01 and 1 both name look 1, and the later one supplies B. In the last row
    // creation has already replaced Start with Off, so look 1, which has no entry, leaves Off and
    // not Start.
    const Case cases[] = {
        {"look 1", {{u"LABEL", u"Start"}, {u"LABEL.LOOK.0", u"Off"}, {u"LABEL.LOOK.1", u"On"}}, 1, "On"},
        {"look 0", {{u"LABEL", u"Start"}, {u"LABEL.LOOK.0", u"Off"}, {u"LABEL.LOOK.1", u"On"}}, 0, "Off"},
        {"not a number reads as look 0", {{u"LABEL", u"Start"}, {u"LABEL.LOOK.x", u"Zero"}}, 0, "Zero"},
        {"blanks and a sign", {{u"LABEL", u"Start"}, {u"LABEL.LOOK. +1", u"Plus"}}, 1, "Plus"},
        {"the last id in order wins", {{u"LABEL", u"Start"}, {u"LABEL.LOOK.01", u"A"}, {u"LABEL.LOOK.1", u"B"}}, 1, "B"},
        {"creation shows look 0 with its text", {{u"LABEL", u"Start"}, {u"LABEL.LOOK.0", u"Off"}}, 0, "Off"},
        {"no entry for the look keeps the text", {{u"LABEL", u"Start"}, {u"LABEL.LOOK.0", u"Off"}}, 1, "Off"},
    };
    for (const Case& test : cases) {
        const RCPtr<LLabel> label = MakeLabel(Strings(test.rows));
        ASSERT_TRUE(label) << test.what;
        EXPECT_EQ(label->ShowLook(test.look), S_OK) << test.what;
        EXPECT_EQ(Narrow(label->GetText()), test.text) << test.what;
        EXPECT_EQ(label->GetActiveLookIndex(), test.look) << test.what;
    }
}

TEST_F(LabelTest, ALookIndexWithoutALookChangesNeitherLookNorText)
{
    // MakeLabel gives two looks by default, 0 and 1, so index 5 has a text in the table but no
    // look to show.
    const RCPtr<LLabel> label = MakeLabel(Strings({{u"LABEL", u"Start"}, {u"LABEL.LOOK.5", u"Five"}}));
    // Leaving look 0 first lets the last check tell a kept look from one reset to 0.
    label->ShowLook(1);
    EXPECT_EQ(label->ShowLook(5), E_INVALIDARG);
    EXPECT_EQ(Narrow(label->GetText()), "Start");
    EXPECT_EQ(label->GetActiveLookIndex(), 1);
}

TEST_F(LabelTest, WithoutItsOwnStringTableOnlyTheLookChanges)
{
    const RCPtr<LLabel> label = MakeLabel(RCPtr<LStringTable>());
    label->SetText(WideString(u"Kept"));
    EXPECT_EQ(label->ShowLook(1), S_OK);
    EXPECT_EQ(Narrow(label->GetText()), "Kept");
}

TEST_F(LabelTest, NeverTakesTheFocus)
{
    const RCPtr<LLabel> label = MakeLabel(Strings({{u"LABEL", u"Start"}}));
    EXPECT_TRUE(label->IsNotFocusable(false));
    EXPECT_FALSE(label->CanTakeFocus());
}

TEST_F(LabelTest, AClippedTextIsItsOwnToolTip)
{
    // The recording renderer measures each character as charWidth wide.
    const double narrow = 4 + 5 * renderer.renderer->charWidth;
    struct Case {
        const char* what;
        double width;
        const char16_t* text;
        const char* toolTip;
    };
    const Case cases[] = {
        {"fits", 400, u"Filter cutoff", "Cutoff of the filter"},
        {"cut off", narrow, u"Filter cutoff", "Filter cutoff"},
    };
    for (const Case& test : cases) {
        const RCPtr<LLabel> label =
            MakeLabel(Strings({{u"LABEL", test.text}, {u"TOOLTIP", u"Cutoff of the filter"}}), test.width, 1);
        label->ShowLook(0);
        // The exact comparison of doubles works because the width in the case is an unchanged copy
        // of narrow.
        EXPECT_EQ(label->IsTextClipped(), test.width == narrow) << test.what;
        EXPECT_EQ(Narrow(label->GetToolTipText()), test.toolTip) << test.what;
    }
}

} // namespace
} // namespace KX::Testing
