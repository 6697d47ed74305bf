// The editor button: its help text in the status bar while hovered, its value as its tool tip,
// and the momentary Enter key of the on-screen keyboard.

#include "BasicControlsTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/EditorButton.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/StatusBar.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

using namespace ControlConditions;

// Tests editor buttons made by the control factory of a StatusBarApp, whose status bar holds one
// label. Hover reports a change of conditions straight to a button, which posts its help text; the
// bar takes the text over in OnIdle, so StatusAfterIdle runs that before reading. Enter builds key
// events for OnKeyHook, where the result depends on the name of the panel the button sits in.
constexpr WideChar kEditorButtonClass[] = u"Test.EditorButton";

// The bar is a plain field because the factory that makes it belongs to the application: SetUp
// fills it afterwards and TearDown empties it. Until then GetStatusBar gives null.
class StatusBarApp : public ClockDrivenApp {
public:
    RCPtr<LControl> GetStatusBar() override { return statusBar; }
    RCPtr<LControl> statusBar;
};

class EditorButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        // A descriptor names its class only by a string, so the classes have to be registered
        // before the first CreateControl below.
        factory->RegisterControlClass(WideString(LLabel::kSkinClassName), &CreateControlInstance<LLabel>);
        factory->RegisterControlClass(WideString(LStatusBar::kSkinClassName), &CreateControlInstance<LStatusBar>);
        factory->RegisterControlClass(WideString(kEditorButtonClass), &CreateControlInstance<LEditorButton>);
        factory->RegisterControlClass(WideString(kPanelClassName), &CreateControlInstance<LPanel>);
        RCPtr<LControlDescriptor> descriptor = Described(LStatusBar::kSkinClassName, u"statusBar",
            FixedLayout(0, 580, 800, 20), TextLooks(0xFF303030, 0));
        // The bar's text is that of this label, so "Ready" is what has to come back when the
        // pointer leaves a button.
        WithChildren(descriptor, {Described(LLabel::kSkinClassName, u"label1", FixedLayout(4, 0, 600, 20),
                                     TextLooks(0xFF303030, 0xFFE0E0E0), Strings({{u"LABEL", u"Ready"}}))});
        const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(descriptor, RCPtr<LControl>());
        bar = RCPtr<LStatusBar>(dynamic_cast<LStatusBar*>(control.Get()));
        ASSERT_TRUE(bar);
        app->statusBar = control;
        app->AddRootWindow(RCPtr<LRootWindow>(new MouseWindow(800, 600)));
    }
    void TearDown() override
    {
        app->statusBar = RCPtr<LControl>();
        // The bar is null if SetUp stopped at its assertion, and TearDown runs even then.
        if (bar)
            bar->ReleaseInternalReferences();
    }
    // Without a table the button has no texts of its own, and without a parent it stands alone.
    // The result is null if the factory gives no editor button.
    RCPtr<LEditorButton> Make(const char16_t* name, const RCPtr<LStringTable>& table = {}, const RCPtr<LControl>& parent = {})
    {
        const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(
            Described(kEditorButtonClass, name, FixedLayout(0, 0, 40, 40), TextLooks(0xFF202020, 0, 14), table), parent);
        return RCPtr<LEditorButton>(dynamic_cast<LEditorButton*>(control.Get()));
    }
    // The pointer comes onto the button or leaves it, as the control base reports it.
    static void Hover(LControl& control, bool over)
    {
        // The record carries the full set of conditions before and after. Coming onto the button
        // adds the two hover bits to enabled and displayed, and leaving swaps the two sets, so
        // nothing but hovering changes.
        const RCPtr<LConditionsParam> record(new LConditionsParam());
        const uint32_t idle = kEnabled | kDisplayed;
        record->m_previousConditions = int32_t(over ? idle : idle | kHover | kHoverOrHot);
        record->m_currentConditions = int32_t(over ? idle | kHover | kHoverOrHot : idle);
        control.OnConditionsChanged(record);
    }
    std::string StatusAfterIdle()
    {
        bar->OnIdle();
        return Narrow(bar->GetStatusText());
    }
    static RCPtr<LKeyParam> Enter(bool down, uint32_t modifiers = 0)
    {
        return RCPtr<LKeyParam>(new LKeyParam(KeyCode::FromKey(0x0D, down, false, modifiers), 1));
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<StatusBarApp> app{new StatusBarApp()};
    RCPtr<LStatusBar> bar;
};

TEST_F(EditorButtonTest, HelpTextComesFromTheOwnStringTableOrIsTheExample)
{
    const RCPtr<LEditorButton> plain = Make(u"plain");
    const RCPtr<LEditorButton> described = Make(u"cutoff", Strings({{u"HELP_TEXT_ENTRY", u"Filter cutoff frequency"}}));
    // A table without HELP_TEXT_ENTRY has to count the same as no table, so this button gives the
    // example sentence too.
    const RCPtr<LEditorButton> other = Make(u"other", Strings({{u"LABEL", u"Other"}}));
    EXPECT_EQ(Narrow(GetEditorControlHelpText(*plain)), "Example Description Helper Text");
    EXPECT_EQ(Narrow(GetEditorControlHelpText(*described)), "Filter cutoff frequency");
    EXPECT_EQ(Narrow(GetEditorControlHelpText(*other)), "Example Description Helper Text");
}

TEST_F(EditorButtonTest, HoverPostsTheHelpTextAndLeavingBringsBackTheBarsText)
{
    const RCPtr<LEditorButton> button = Make(u"plain");
    Hover(*button, true);
    // Read without an idle step on purpose: hovering alone must not change the bar yet.
    EXPECT_EQ(Narrow(bar->GetStatusText()), "Ready") << "the help text is posted";
    EXPECT_EQ(StatusAfterIdle(), "Example Description Helper Text");
    Hover(*button, false);
    EXPECT_EQ(StatusAfterIdle(), "Ready");
}

TEST_F(EditorButtonTest, FromOneButtonOntoAnotherTheSecondHelpTextShowsLast)
{
    const RCPtr<LEditorButton> first = Make(u"a", Strings({{u"HELP_TEXT_ENTRY", u"Oscillator pitch"}}));
    const RCPtr<LEditorButton> second = Make(u"b", Strings({{u"HELP_TEXT_ENTRY", u"Oscillator shape"}}));
    Hover(*first, true);
    // The root window leaves the old control before it enters the new one.
    Hover(*first, false);
    // Three changes now wait for one idle step: the first text, its withdrawal and the second
    // text. They have to take effect in that order, or the withdrawal would wipe out the text that
    // should stay.
    Hover(*second, true);
    EXPECT_EQ(StatusAfterIdle(), "Oscillator shape");
}

TEST_F(EditorButtonTest, TheToolTipShowsTheValueWithThreeDecimals)
{
    const RCPtr<LEditorButton> button = Make(u"level");
    // Three decimals are written even for whole values, and further ones are cut from the display:
    // 0.12345 reads 0.123.
    const std::pair<double, const char*> cases[] = {{0.5, "0.500"}, {1.0, "1.000"}, {0.0, "0.000"}, {0.12345, "0.123"}};
    for (const auto& [value, text] : cases) {
        // Going through 0.75 makes each value a real change. Otherwise a value equal to the
        // current one, such as a 0.0 on a fresh button, might not touch the tool tip.
        button->SetNormalizedValue(0.75);
        button->SetNormalizedValue(value);
        EXPECT_EQ(Narrow(button->GetToolTipText()), text);
    }
}

TEST_F(EditorButtonTest, OnTheVirtualKeyboardEnterIsAMomentaryKey)
{
    // The parent's name is what counts: the next test puts a button of the same name into a panel
    // of the same class called "keyboard" and gets other behaviour.
    const RCPtr<LControl> keyboard = app->GetControlFactory()->CreateControl(
        Described(kPanelClassName, u"virtualKeyboard", FixedLayout(0, 0, 400, 100)), RCPtr<LControl>());
    const RCPtr<LEditorButton> key = Make(u"c4", {}, keyboard);
    ASSERT_TRUE(key);
    // Shift on the press must not keep the key from being taken. The button is checked from the
    // press until the release, like a key held down.
    EXPECT_EQ(key->OnKeyHook(Enter(true, KeyCode::kShiftBit)), S_OK);
    EXPECT_TRUE(key->IsChecked());
    EXPECT_EQ(key->OnKeyHook(Enter(false)), S_OK);
    EXPECT_FALSE(key->IsChecked());
}

TEST_F(EditorButtonTest, ElsewhereEnterReleaseDoesNothingAndEnterPressSimulatesAClick)
{
    const RCPtr<LControl> panel = app->GetControlFactory()->CreateControl(
        Described(kPanelClassName, u"keyboard", FixedLayout(0, 0, 400, 100)), RCPtr<LControl>());
    const RCPtr<LEditorButton> key = Make(u"c4", {}, panel);
    // The release comes before any press, so it must be left unhandled and must not start a click.
    EXPECT_NE(key->OnKeyHook(Enter(false)), S_OK);
    EXPECT_FALSE(key->IsPressShowing());
    EXPECT_EQ(key->OnKeyHook(Enter(true)), S_OK);
    EXPECT_TRUE(key->IsPressShowing());
    // The simulated click shows as pressed but has not checked the button at this point, unlike on
    // the virtual keyboard.
    EXPECT_FALSE(key->IsChecked());
}

} // namespace
} // namespace KX::Testing
