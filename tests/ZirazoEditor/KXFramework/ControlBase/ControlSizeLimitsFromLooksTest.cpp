// Sizes that the looks set: a frame around the children a panel is sized by, the text a label or a
// tool tip grows to, the text size following the control's scale, and the scales flag of a
// descriptor's layout.

#include "DescriptorTestSupport.h"
#include "LookFixtures.h"

#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "tests/support/Screenshot.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace KX::Testing {
namespace {

using LookTesting::CentredText;
using LookTesting::ClientPart;
using LookTesting::ColorPart;

// Builds controls from descriptors in code, lays them out under an 800 x 600 top control, and
// compares their sizes, fonts and scale factors with what their looks and flags should give. A
// test settles the descriptor first, through Placed, GiveLook and edits to the layout or font, and
// only then creates the control. Rects are read after UpdateLayout, because that is where the
// minimum sizes from children and text take effect. The descriptors start with small fixed sizes,
// so a larger result can only come from the rule under test.
constexpr uint32_t kFrame = 0xFF303030u;
constexpr uint32_t kInk = 0xFF000000u;

// The last number of each axis is the plain offset or size in units, and the zero factors before
// it add nothing. A control made from this is therefore exactly width by height until a limit, a
// text or a scale changes it. It lies at x from the left and at the top.
RCPtr<LControlDescriptor> Placed(const char16_t* name, double x, double width, double height)
{
    RCPtr<LControlDescriptor> descriptor = Descriptor(u"Test.Plain", name, u"Test.Owner", u"Plain");
    const RCPtr<LLayoutDescriptor>& layout = descriptor->GetLayout();
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, 0.0};
    layout->xSize = {kSizeSelf, {}, 0.0f, width};
    layout->ySize = {kSizeSelf, {}, 0.0f, height};
    return descriptor;
}

// One look: a client part inset by the frame on every edge, with centred text when asked.
void GiveLook(LControlDescriptor& descriptor, int32_t frame, bool text)
{
    // Insets count from the near edge when positive and from the far edge when negative. A frame
    // of 10 in a control 70 wide gives a client part from 10 to 60, which is 50 wide. The typed
    // null pointer gives both branches of the choice one type.
    descriptor.GetSkinDescriptor()->SetLookList(Looks({LLookDescriptorBase::GetAnonymousLook(
        ClientPart(kFrame, frame, frame, -frame, -frame), {}, text ? CentredText(kInk) : ConstRCPtr<LLookTextDescriptor>())}));
}

class SizeFromLooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Placed names this class in its descriptors, so it has to be registered before the first
        // CreateControl below.
        factory().RegisterControlClass(WideString(u"Test.Plain"), &CreateControlInstance<TestControl>);
        // Text is measured through the application's renderer.
        SetApplicationRendererSource([measuring = measuring] { return RCPtr<LRenderer>(measuring); });
        top = factory().CreateControl(Placed(u"top", 0, 800, 600), {});
    }
    LControlFactory& factory() { return *app->GetControlFactory(); }
    RCPtr<LControl> Create(const RCPtr<LControlDescriptor>& descriptor, const RCPtr<LControl>& parent)
    {
        return factory().CreateControl(descriptor, parent);
    }

    // Declared first, so the fixture lets go of the app last, after the controls and the renderer.
    RCPtr<TestApp> app{new TestApp()};
    // The renderer source set in SetUp captures its own counted copy of this pointer, not the
    // fixture, so it stays callable after the fixture is gone.
    RCPtr<LGDIRenderer> measuring{new LGDIRenderer()};
    RCPtr<LControl> top;
};

TEST_F(SizeFromLooksTest, APanelSizedByItsChildrenHoldsThemInsideItsFrame)
{
    RCPtr<LControlDescriptor> descriptor = Placed(u"framed", 0, 20, 20);
    GiveLook(*descriptor, 10, false);
    // Without this limit the panel would stay at its own 20. With it the width may not fall below
    // what the children need.
    descriptor->GetLayout()->xMinSize = {kLimitNamed, WideString(u"Children"), 1.0f, 0.0};
    const RCPtr<LControl> panel = Create(descriptor, top);
    const RCPtr<LControl> child = Create(Placed(u"child", 0, 50, 10), panel);
    ASSERT_GE(panel->UpdateLayout(), 0);

    EXPECT_EQ(panel->GetRect().width, 70) << "the child's 50 and a frame of 10 on either side";
    // The panel's 70 less two insets of 10 leaves 50, so a child from 0 to 50 just fits and one
    // unit less would fail.
    const RectT<double> client = panel->GetVisualPartRect(-1);
    EXPECT_GE(client.width, child->GetRect().x + child->GetRect().width) << "the child is not clipped";
}

// The same on screen: a panel sized by its child both ways draws the child whole inside its face,
// in build/screenshots/fid-1/framed-panel-child-whole.png.
TEST_F(SizeFromLooksTest, AFramedPanelDrawsItsChildWhole)
{
    constexpr uint32_t kChild = 0xFF2080E0u;
    RCPtr<LControlDescriptor> descriptor = Placed(u"framed", 0, 20, 20);
    GiveLook(*descriptor, 10, false);
    descriptor->GetLayout()->xMinSize = {kLimitNamed, WideString(u"Children"), 1.0f, 0.0};
    descriptor->GetLayout()->yMinSize = {kLimitNamed, WideString(u"Children"), 1.0f, 0.0};
    const RCPtr<LControl> panel = Create(descriptor, top);
    RCPtr<LControlDescriptor> childDescriptor = Placed(u"child", 0, 50, 30);
    // No insets are passed here, so the fill has to reach the child's own edges. The corner probes
    // below depend on that.
    childDescriptor->GetSkinDescriptor()->SetLookList(Looks({LLookDescriptorBase::GetAnonymousLook(ClientPart(kChild), {}, {})}));
    const RCPtr<LControl> child = Create(childDescriptor, panel);
    ASSERT_GE(panel->UpdateLayout(), 0);
    ASSERT_EQ(panel->GetRect().width, 70);
    ASSERT_EQ(panel->GetRect().height, 50);
    SizeLooks(*panel);
    // The screenshot's name contains a subfolder, which is made beforehand. An existing folder is
    // no error for create_directories.
    std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "fid-1");
    // The canvas is 20 units larger than the 70 x 50 panel both ways, so there is room to see
    // anything drawn past its edges.
    const RCPtr<LGDIRenderContextInfo> shot = RenderScreenshot("fid-1/framed-panel-child-whole", 90, 70, [&](LGDIRenderer& renderer) {
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, 90, 70});
        panel->Paint(renderer, dirty, nullptr, false);
    });
    // The alpha byte is forced to full, so that the comparison with the opaque constants rests on
    // the colour alone.
    const auto pixel = [&shot](int32_t x, int32_t y) { return shot->GetGraphics().ReadRows(x, y, 1, 1).front() | 0xFF000000u; };
    // The child starts at 10, 10 inside the frame and is 50 x 30, so its last pixels are 10 + 50 -
    // 1 = 59 across and 10 + 30 - 1 = 39 down.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{59, 10}, std::pair{10, 39}, std::pair{59, 39}})
        EXPECT_EQ(pixel(x, y), kChild) << "the child's corner at " << x << ", " << y;
    // Column 60 is the first one right of the child, and row 20 lies within its height, so only
    // the right edge is being tested.
    EXPECT_NE(pixel(60, 20), kChild) << "the child ends at its own edge";
}

TEST_F(SizeFromLooksTest, TextThatExpandsSetsTheMinimumThroughTheRenderer)
{
    RCPtr<LControlDescriptor> descriptor = Placed(u"tip", 0, 10, 4);
    GiveLook(*descriptor, 2, true);
    RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
    // Both directions have to expand. The box is only 10 x 4, too small for the text either way.
    font->xOverflow = LFontDescriptor::kOverflowExpand;
    font->yOverflow = LFontDescriptor::kOverflowExpand;
    descriptor->SetFont(font);
    const RCPtr<LControl> tip = Create(descriptor, top);
    tip->SetText(WideString(u"A tool tip a good deal wider than its box"));
    ASSERT_GE(tip->UpdateLayout(), 0);

    const RCPtr<LLook>& look = tip->GetLook(-1);
    ASSERT_TRUE(look && look->GetText());
    const int32_t measured = look->GetText()->GetMaxLineWidth();
    EXPECT_GT(measured, 100);
    // The look converts a text width into the width of a control that holds it. The next check
    // goes the other way, from the control's size back to the text area.
    EXPECT_EQ(tip->GetRect().width, look->GetWidthForTextWidth(float(measured)));
    const RectT<float> box = look->GetTextRect(float(tip->GetRect().width), float(tip->GetRect().height));
    EXPECT_GE(box.width, float(measured)) << "the text fits across";
    // The height is asked for the width the text really gets, as the number of lines can depend on
    // it.
    EXPECT_GE(box.height, float(look->GetText()->GetTextHeight(int32_t(box.width)))) << "and down";
}

TEST_F(SizeFromLooksTest, TextThatIsClippedKeepsTheAbsoluteMinimum)
{
    // No font descriptor is given, so the overflow keeps its default and the long text must not
    // widen the box of 10.
    RCPtr<LControlDescriptor> descriptor = Placed(u"caption", 0, 10, 4);
    GiveLook(*descriptor, 0, true);
    const RCPtr<LControl> caption = Create(descriptor, top);
    caption->SetText(WideString(u"A caption a good deal wider than its box"));
    ASSERT_GE(caption->UpdateLayout(), 0);
    EXPECT_EQ(caption->GetRect().width, 10);
}

TEST_F(SizeFromLooksTest, ScalingAControlGivesItsLooksTheScaledFont)
{
    RCPtr<LControlDescriptor> descriptor = Placed(u"label", 0, 100, 20);
    GiveLook(*descriptor, 0, true);
    const RCPtr<LControl> label = Create(descriptor, top);
    label->SetText(WideString(u"Cutoff"));
    ASSERT_TRUE(label->GetFont());
    // Read before SetScale, since GetFont returns the scaled font afterwards.
    const float before = label->GetFont()->GetSize();
    // The first two factors stay at 1, so the doubled text size comes from the third alone.
    ASSERT_EQ(label->SetScale(1.0, 1.0, 2.0), S_OK);

    EXPECT_FLOAT_EQ(label->GetFont()->GetSize(), 2.0f * before);
    const RCPtr<LLook>& look = label->GetLook(0);
    ASSERT_TRUE(look && look->GetText() && look->GetText()->GetFont());
    EXPECT_FLOAT_EQ(look->GetText()->GetFont()->GetSize(), 2.0f * before) << "the look draws the text at the new size";
}

TEST_F(SizeFromLooksTest, TheScalesFlagOfTheDescriptorDecidesWhetherAControlScales)
{
    LControl::SetRootWindow(top, RCPtr<LRootWindow>(new TestRootWindow(2.0)));
    RCPtr<LControlDescriptor> fixed = Placed(u"fixed", 0, 50, 20);
    fixed->GetLayout()->scales = false;
    const RCPtr<LControl> unscaled = Create(fixed, top);
    // This control keeps its own scales flag. IsScalable(false) looks at that flag only, while
    // IsScalable(true) also asks the ancestors and so fails on the parent.
    const RCPtr<LControl> inside = Create(Placed(u"inside", 0, 10, 10), unscaled);
    const RCPtr<LControl> scaled = Create(Placed(u"scaled", 0, 50, 20), top);

    EXPECT_FALSE(unscaled->IsScalable(false));
    EXPECT_TRUE(inside->IsScalable(false));
    EXPECT_FALSE(inside->IsScalable(true)) << "an ancestor that does not scale";
    EXPECT_TRUE(scaled->IsScalable(true));
    EXPECT_EQ(unscaled->GetScaleFactor(), 1.0);
    EXPECT_EQ(inside->GetScaleFactor(), 1.0);
    EXPECT_EQ(scaled->GetScaleFactor(), 2.0);
    // The factors are known at once, but the rects follow with the layout: 50 x 1 = 50 for the
    // fixed control and 50 x 2 = 100 for the other.
    unscaled->UpdateLayout();
    scaled->UpdateLayout();
    EXPECT_EQ(unscaled->GetRect().width, 50);
    EXPECT_EQ(scaled->GetRect().width, 100);
    top->GetRootWindow()->ReleaseInternalReferences();
}

} // namespace
} // namespace KX::Testing
