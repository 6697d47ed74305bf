// The panel as a scroll view: a panel of the skin with the bars and the automatic extent scrolls
// over children taller than itself, hides its bars when they fit, and leaves the wheel to its
// parent then.

#include "ScrollViewTestSupport.h"

#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Controls/Panel.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

class PanelScrollingTest : public ScrollViewFixture {
protected:
    // A 200 x 100 panel with the bars, the automatic vertical extent and one child of that height.
    RCPtr<LControl> MakePanel(double contentHeight)
    {
        RCPtr<LControlDescriptor> descriptor =
            ScrollViewDescriptor(kPanelClassName, 200, 100, {ContentChild(u"content", {0, 0, 150, contentHeight}, 1)});
        CreateParamEntries entries;
        entries[WideString(u"AUTO_CLIENT_EXTENT_Y")] = {WideString(u"True"), WideString(u"bool")};
        descriptor->SetCreateParams(LCreateParamTable::Create(entries));
        return app->GetControlFactory()->CreateControl(descriptor, top);
    }
};

bool BarShown(const LControl& panel, const char16_t* name)
{
    return LScrollView::IsBarShown(panel.GetChildControl(WideString(name)).Get());
}

TEST_F(PanelScrollingTest, APanelScrollsOverChildrenTallerThanItself)
{
    const RCPtr<LControl> panel = MakePanel(500);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(BarShown(*panel, u"vBar"));
    EXPECT_FALSE(BarShown(*panel, u"hBar")) << "the content is narrower than the panel";
    const RCPtr<LMouseWheelParam> wheel = LMouseWheelParam::Create({10, 10}, int32_t(KeyModifiers::kShift),
        WheelDirections::kTowardUser);
    EXPECT_EQ(panel->OnMouseWheelHook(wheel), S_OK) << "the panel takes the wheel";
    EXPECT_GT(panel->GetScrollOffset().y, 0.0);
    EXPECT_LE(panel->GetScrollOffset().y, 400.0) << "no further than the content's end";
}

TEST_F(PanelScrollingTest, APanelWhoseChildrenFitHidesItsBarsAndPassesTheWheelOn)
{
    const RCPtr<LControl> panel = MakePanel(60);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(BarShown(*panel, u"vBar"));
    EXPECT_FALSE(BarShown(*panel, u"hBar"));
    const RCPtr<LMouseWheelParam> wheel = LMouseWheelParam::Create({10, 10}, 0, WheelDirections::kTowardUser);
    EXPECT_EQ(panel->OnMouseWheelHook(wheel), S_FALSE) << "to the parent";
    EXPECT_EQ(panel->GetScrollOffset().y, 0.0);
}

} // namespace
} // namespace KX::Testing
