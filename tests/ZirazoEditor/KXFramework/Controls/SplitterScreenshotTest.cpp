// Splitters and a graph. Writes build/screenshots/std-4/splitters-graph.png: a list panel on the
// left, a vertical splitter held down in the middle of a drag (its pressed look) with the list
// grown by the movement, and on the right a panel over a horizontal splitter under the pointer
// (its hover look) and a graph whose four handles are joined by lines.

#include "LevelMeterScreenshotSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

constexpr uint32_t kPanel = 0xFF1B1D21u, kList = 0xFF25282Eu, kUpper = 0xFF202227u, kGraph = 0xFF131417u;
constexpr uint32_t kHandle = 0xFFE8C547u;
// normal, hover, pressed, focused, focused hover, focused pressed, disabled
constexpr std::initializer_list<uint32_t> kSplitterLooks = {0xFF2A2D33u, 0xFF3C414Au, 0xFFD8A66Au, 0xFF2A2D33u,
    0xFF3C414Au, 0xFFD8A66Au, 0xFF1F2125u};

// Placed at the far edge of the sibling on the axis; reaching to the parent's far edge when asked.
void Against(const RCPtr<LControlDescriptor>& descriptor, int32_t axis, const char16_t* sibling, bool toFarEdge)
{
    LLayoutDescriptor& layout = *descriptor->GetLayout();
    (axis == 0 ? layout.xPosition : layout.yPosition) = {0.0f, kPositionSibling, WideString(sibling), 1.0f, 0.0};
    if (toFarEdge)
        (axis == 0 ? layout.xSize : layout.ySize) = {kSizeParent, {}, 1.0f, 0.0};
}

class SplittersGraphScreenshot : public WindowFixture {};

TEST_F(SplittersGraphScreenshot, DraggedSplitterHoveredSplitterAndGraph)
{
    const ScopedGdiMeasuring measuring;
    const RCPtr<LControl> scene = app->GetControlFactory()->CreateControl(
        Dressed(MakeDescriptor(Spec(kPanelClassName, u"scene", {0, 0, 520, 280})), {kPanel}), {});
    scene->SetRect({0, 0, 520, 280});
    Hang(scene);
    RCPtr<LControlDescriptor> list = Dressed(Ordered(Spec(kPanelClassName, u"list", {0, 0, 150, 280}), 0), {kList});
    list->GetLayout()->xMinSize = {kLimitSelf, {}, 0.0f, 100};
    RCPtr<LControlDescriptor> vsplit = Dressed(Ordered(Spec(kSplitterVClassName, u"vsplit", {0, 0, 6, 280}, -1), 1), kSplitterLooks);
    Against(vsplit, 0, u"list", false);
    ControlSpec rightSpec = Spec(kPanelClassName, u"right", {0, 0, 10, 280});
    RCPtr<LControlDescriptor> upper = Dressed(Ordered(Spec(kPanelClassName, u"upper", {0, 0, 10, 90}), 0), {kUpper});
    upper->GetLayout()->xSize = {kSizeParent, {}, 1.0f, 0.0};
    RCPtr<LControlDescriptor> hsplit = Dressed(Ordered(Spec(kSplitterHClassName, u"hsplit", {0, 0, 10, 6}, -1), 1), kSplitterLooks);
    hsplit->GetLayout()->xSize = {kSizeParent, {}, 1.0f, 0.0};
    Against(hsplit, 1, u"upper", false);
    RCPtr<LControlDescriptor> graph = Dressed(Ordered(Spec(kGraphClassName, u"graph", {0, 0, 10, 10}), 2), {kGraph});
    graph->GetLayout()->xSize = {kSizeParent, {}, 1.0f, 0.0};
    Against(graph, 1, u"hsplit", true);
    rightSpec.children = {upper, hsplit, graph};
    RCPtr<LControlDescriptor> right = Dressed(Ordered(rightSpec, 2), {kPanel});
    Against(right, 0, u"vsplit", true);
    for (const RCPtr<LControlDescriptor>& descriptor : {list, vsplit, right})
        app->GetControlFactory()->CreateControl(descriptor, scene);

    const RCPtr<LSplitterV> vertical = ChildAs<LSplitterV>(*scene, u"vsplit");
    const RCPtr<LControl> rightPanel = scene->GetChildControl(WideString(u"right"));
    const RCPtr<LGraph> graphControl = ChildAs<LGraph>(*rightPanel, u"graph");
    const RCPtr<LSplitterH> horizontal = ChildAs<LSplitterH>(*rightPanel, u"hsplit");
    ASSERT_TRUE(vertical && graphControl && horizontal);
    const PointT<double> corners[] = {{20, 120}, {110, 30}, {200, 90}, {300, 20}};
    for (const PointT<double>& corner : corners) {
        const WideString name = WideString::Format(u"handle%u", unsigned(graphControl->GetPoints().GetCount()));
        const RCPtr<LControl> handle = app->GetControlFactory()->CreateControl(
            Dressed(MakeDescriptor(Spec(kPanelClassName, name.GetConstBuffer(), {corner.x, corner.y, 8, 8})), {kHandle}),
            RCPtr<LControl>(graphControl.Get()));
        graphControl->AddPoint(handle);
    }
    graphControl->SetLineColor(ColorF().SetARGB(0xFF3FC4CCu));
    graphControl->SetLineWidth(2.0f);

    Press(*vertical, {152, 140});
    MoveTo(*vertical, {182, 140});
    ASSERT_EQ(vertical->GetPosition().x, 180);
    ASSERT_EQ(scene->GetChildControl(WideString(u"list"))->GetSize().x, 180) << "the list follows the drag";
    ASSERT_EQ(vertical->GetActiveLookIndex(), 2) << "pressed, without the focus";
    horizontal->OnMouseEnter(LPointWithModifiersParam::Create({40, 3}, 0, 0));
    ASSERT_EQ(horizontal->GetActiveLookIndex(), 1) << "under the pointer";

    const RCPtr<LGDIRenderContextInfo> context = PaintScene("splitters-graph", *scene);
    EXPECT_EQ(PixelAt(context, 183, 20), 0xFFD8A66Au) << "the pressed splitter";
    EXPECT_EQ(PixelAt(context, 300, 93), 0xFF3C414Au) << "the hovered splitter";
    EXPECT_EQ(PixelAt(context, 170, 20), kList);
    EXPECT_EQ(PixelAt(context, 186 + 24, 96 + 124), kHandle) << "the first handle";
    Release(*vertical, {182, 140});
}

} // namespace
} // namespace KX::Testing
