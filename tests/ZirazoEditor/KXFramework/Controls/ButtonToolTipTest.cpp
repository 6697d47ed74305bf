// The button's tool tip: its own tip while the caption fits, the whole caption when the button
// cuts it off (most shipped buttons have no tip of their own).

#include "BasicControlsTestSupport.h"

#include "KXFramework/Controls/Button.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

class ButtonToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app->GetControlFactory()->RegisterControlClass(WideString(u"Framework.Button"), &CreateControlInstance<LButton>);
    }
    RCPtr<LButton> MakeButton(const RCPtr<LStringTable>& table, double width)
    {
        const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(
            Described(u"Framework.Button", u"button", FixedLayout(0, 0, width, 20), TextLooks(0xFF303030, 0xFFFFFFFF, 14),
                table),
            RCPtr<LControl>());
        RCPtr<LButton> button(dynamic_cast<LButton*>(control.Get()));
        // A top-level control outside a window is not laid out; it is given its rectangle.
        if (button)
            button->SetRect({0, 0, width, 20});
        return button;
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockDrivenApp> app{new ClockDrivenApp()};
};

TEST_F(ButtonToolTipTest, ACutCaptionIsTheTip)
{
    // The recording renderer measures each character as charWidth wide.
    const double narrow = 4 + 5 * renderer.renderer->charWidth;
    struct Case {
        const char* what;
        double width;
        const char16_t* tip;
        const char* shown;
    };
    const Case cases[] = {
        {"fits, with a tip", 400, u"Sends the pack", "Sends the pack"},
        {"fits, without a tip", 400, nullptr, ""},
        {"cut, with a tip", narrow, u"Sends the pack", "Load On Hardware"},
        {"cut, without a tip", narrow, nullptr, "Load On Hardware"},
    };
    for (const Case& test : cases) {
        const RCPtr<LButton> button = MakeButton(test.tip ? Strings({{u"LABEL", u"Load On Hardware"}, {u"TOOLTIP", test.tip}})
                                                          : Strings({{u"LABEL", u"Load On Hardware"}}),
            test.width);
        ASSERT_TRUE(button) << test.what;
        button->UpdateButtonLook();
        EXPECT_EQ(Narrow(button->GetToolTipText()), test.shown) << test.what;
    }
}

} // namespace
} // namespace KX::Testing
