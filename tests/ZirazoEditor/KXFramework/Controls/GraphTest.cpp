// The graph: lines from point to point drawn over the children, NID_GRAPH_POINT_MOVED for every
// child whose rectangle changes, the point template and the controls that take its skin, and the
// anchor offset of a graph that has no template yet.

#include "LevelMeterTestSupport.h"

#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Keeps the payload of every notification of the name that the source sends.
class PayloadLog : public LNotificationClient {
public:
    // Runs for whatever name the log was registered for and does not look at the name itself. A
    // test that registers one log for two names could not tell their payloads apart.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        payloads.push_back(notification->GetPayload().Get());
    }
    // Plain pointers that hold no reference. They serve only to compare identity with a control
    // that the test itself keeps alive.
    std::vector<const LRefCountedObject*> payloads;

protected:
    // Protected because the object is reference counted: it is created with new, held in an RCPtr,
    // and cannot be put on the stack.
    ~PayloadLog() override = default;
};

// A template whose points attach at their centres: anchors 0.5 of 10 x 10.
RCPtr<LControlDescriptor> PointTemplate()
{
    RCPtr<LControlDescriptor> descriptor = MakeDescriptor(Spec(kPanelClassName, u"pointTemplate", {0, 0, 10, 10}));
    descriptor->GetLayout()->xPosition.anchor = 0.5f;
    descriptor->GetLayout()->yPosition.anchor = 0.5f;
    return descriptor;
}

// Each test hangs one 400 x 300 panel in the window and builds its graph inside it. The rectangles
// given to the graph are relative to that panel, those of the points to the graph.
class GraphTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // The anchor offset belongs to the LGraph class and not to one graph, so an offset left by
        // an earlier test could still apply here. The test without a template expects zero and
        // depends on this call.
        LGraph::ForgetAnchorOffset();
        const RCPtr<LControl> top = Create(*app, Spec(kPanelClassName, u"top", {0, 0, 400, 300}));
        top->SetRect({0, 0, 400, 300});
        Hang(top);
    }
    // The template goes in as a child descriptor of the graph, so the graph meets it while it is
    // being created. The graph covers x 20 to 220 and y 30 to 180, which the repaint test relies
    // on.
    RCPtr<LGraph> MakeGraph(bool withTemplate = true)
    {
        ControlSpec spec = Spec(kGraphClassName, u"graph", {20, 30, 200, 150});
        if (withTemplate)
            spec.children.push_back(PointTemplate());
        return CreateAs<LGraph>(*app, spec, m_top);
    }
    // Points at the corners given, each 10 x 10, added in that order.
    void AddPoints(const RCPtr<LGraph>& graph, std::initializer_list<PointT<double>> corners)
    {
        for (const PointT<double>& corner : corners) {
            // The number of points so far gives the names p0, p1 and so on, which keeps them
            // unique and lets a test fetch a point by name.
            const WideString name = WideString::Format(u"p%u", unsigned(graph->GetPoints().GetCount()));
            // The control is created as a child of the graph first, because AddPoint refuses a
            // control that is not one.
            const RCPtr<LControl> point = Create(*app, Spec(kPanelClassName, name.GetConstBuffer(), {corner.x, corner.y, 10, 10}),
                RCPtr<LControl>(graph.Get()));
            // AddPoint gives a negative value on failure. The assertion leaves this helper only,
            // and the calling test goes on with the points added so far.
            ASSERT_GE(graph->AddPoint(point), 0);
        }
    }
    // Calls the overlay drawing directly with a renderer that records, so no window has to paint.
    // Other drawing calls are filtered out.
    static std::vector<KXTest::RecordedCall> Lines(LGraph& graph)
    {
        const RCPtr<KXTest::RecordingRenderer> renderer = KXTest::RecordingRenderer::Make();
        EXPECT_EQ(graph.DrawOverlay(*renderer), S_OK);
        return renderer->CallsOf("DrawLine");
    }
};

// The template's anchor of 0.5 on a 10 x 10 point gives an offset of 5 both ways. The corners (10,
// 20), (50, 60) and (90, 20) so become the line ends (15, 25), (55, 65) and (95, 25).
TEST_F(GraphTest, LinesJoinThePointsAtTheTemplatesAnchor)
{
    const RCPtr<LGraph> graph = MakeGraph();
    AddPoints(graph, {{10, 20}, {50, 60}, {90, 20}});
    graph->SetLineColor(ColorF().SetARGB(0xFF2080FFu));
    graph->SetLineWidth(2.0f);
    const std::vector<KXTest::RecordedCall> lines = Lines(*graph);
    // An assertion, since both lines are indexed below.
    ASSERT_EQ(lines.size(), 2u) << "three points, two lines";
    EXPECT_EQ(lines[0].point.x, 15);
    EXPECT_EQ(lines[0].point.y, 25);
    EXPECT_EQ(lines[0].point2.x, 55);
    EXPECT_EQ(lines[0].point2.y, 65);
    EXPECT_EQ(lines[1].point.x, 55);
    EXPECT_EQ(lines[1].point2.x, 95);
    EXPECT_EQ(lines[1].point2.y, 25);
    EXPECT_EQ(lines[1].color.ToARGB(), 0xFF2080FFu);
    EXPECT_EQ(lines[1].lineWidth, 2.0f);
}

// One graph goes through the states in turn. With three points two lines would be drawn, so the
// last empty result comes from the switch and not from a lack of points.
TEST_F(GraphTest, OnePointOrLinesSwitchedOffDrawNothing)
{
    const RCPtr<LGraph> graph = MakeGraph();
    EXPECT_TRUE(Lines(*graph).empty()) << "no points";
    AddPoints(graph, {{10, 20}});
    EXPECT_TRUE(Lines(*graph).empty()) << "one point";
    AddPoints(graph, {{50, 60}, {90, 20}});
    graph->SetDrawLines(false);
    EXPECT_TRUE(Lines(*graph).empty()) << "lines switched off";
    EXPECT_EQ(graph->GetLineColor().ToARGB(), 0xFF000000u) << "opaque black by default";
    EXPECT_EQ(graph->GetLineWidth(), 1.0f);
}

TEST_F(GraphTest, AMovedChildIsReportedOnceAndTheWholeGraphRepaints)
{
    const RCPtr<LGraph> graph = MakeGraph();
    AddPoints(graph, {{10, 20}, {50, 60}});
    const RCPtr<LControl> moved = graph->GetChildControl(WideString(u"p1"));
    const RCPtr<PayloadLog> log(new PayloadLog());
    // Registered after the points have been added, so that placing them for the first time is not
    // in the log.
    log->RegisterNotification(RCPtr<LNotificationDistributor>(graph.Get()), NID_GRAPH_POINT_MOVED, 0);
    // Adding the points invalidates too. Clearing the records leaves only what the move causes.
    services.ClearRecords();
    PositionPlacement position;
    SizePlacement size;
    // Reads the whole placement, changes one offset from 50 to 70 and writes it all back, so the
    // size and the rest of the position stay as they were.
    moved->GetPlacement(0, position, size);
    position.absOffset = 70;
    moved->SetPlacement(0, position, size);
    ASSERT_EQ(log->payloads.size(), 1u);
    EXPECT_EQ(log->payloads[0], static_cast<const LRefCountedObject*>(moved.Get()));
    bool wholeGraph = false;
    // One rectangle has to cover the graph from (20, 30) to (220, 180). The area of the moved
    // point alone is not enough, because the lines to its neighbours move with it.
    for (const RectT<int32_t>& rect : services.invalidatedRects)
        wholeGraph = wholeGraph || (rect.x <= 20 && rect.y <= 30 && rect.x + rect.width >= 220 && rect.y + rect.height >= 180);
    EXPECT_TRUE(wholeGraph || services.invalidateAllCount > 0) << "the whole graph is invalidated";
    log->UnregisterAll();
}

TEST_F(GraphTest, TheTemplateChildIsHiddenAndItsDescriptorKept)
{
    const RCPtr<LGraph> graph = MakeGraph();
    const RCPtr<LControl> templateChild = graph->GetChildControl(WideString(u"pointTemplate"));
    // Either outcome is accepted: no control was made for the template, or one was made and is
    // hidden.
    EXPECT_TRUE(!templateChild || !Shown(templateChild)) << "no template shows";
    ASSERT_TRUE(graph->GetPointTemplate());
    EXPECT_EQ(graph->GetPointTemplate()->GetControlName(), WideString(u"pointTemplate"));
}

// Without a control, the graph accepts a descriptor only under the exact name pointTemplate. It
// keeps that descriptor and creates no child from it; other names give E_FAIL.
TEST_F(GraphTest, OnlyTheTemplatesDescriptorIsTakenWithoutAControl)
{
    const RCPtr<LGraph> graph = MakeGraph(false);
    EXPECT_FALSE(graph->GetPointTemplate());
    const uint32_t children = graph->GetChildCount();
    EXPECT_EQ(graph->CreateChildControl({}, MakeDescriptor(Spec(kPanelClassName, u"handle", {0, 0, 10, 10}))), E_FAIL);
    EXPECT_EQ(graph->CreateChildControl({}, MakeDescriptor(Spec(kPanelClassName, u"PointTemplate", {0, 0, 10, 10}))), E_FAIL)
        << "the name is compared case by case";
    const RCPtr<LControlDescriptor> pointTemplate = PointTemplate();
    EXPECT_EQ(graph->CreateChildControl({}, pointTemplate), S_OK);
    // The very same descriptor object is kept, not a copy.
    EXPECT_EQ(graph->GetPointTemplate().Get(), pointTemplate.Get());
    EXPECT_EQ(graph->GetChildCount(), children) << "no control is made";
}

// The opposite call to the one above: a control and no descriptor. The graph becomes its parent
// and gives it a descriptor based on the template, while position 60 and width 12 stay its own and
// do not become the template's 0 and 10.
TEST_F(GraphTest, AControlAttachedWithoutADescriptorTakesTheTemplatesSkinAndKeepsItsLayout)
{
    const RCPtr<LGraph> graph = MakeGraph();
    const RCPtr<LControl> handle = Create(*app, Spec(kPanelClassName, u"handle", {60, 70, 12, 12}));
    EXPECT_EQ(graph->CreateChildControl(handle, {}), S_OK);
    EXPECT_EQ(handle->GetParent(), graph.Get());
    ASSERT_TRUE(handle->GetDescriptor());
    EXPECT_EQ(handle->GetDescriptor()->GetClassName(), graph->GetPointTemplate()->GetClassName());
    EXPECT_EQ(handle->GetPosition().x, 60) << "its own layout";
    EXPECT_EQ(handle->GetSize().x, 12);
    EXPECT_GE(graph->AddPoint(handle), 0);
}

TEST_F(GraphTest, AddingAPointTakesOnlyTheGraphsOwnChildren)
{
    const RCPtr<LGraph> graph = MakeGraph();
    // A sibling of the graph, created under the same panel, so it is a valid control with the
    // wrong parent.
    const RCPtr<LControl> stranger = Create(*app, Spec(kPanelClassName, u"stranger", {0, 0, 10, 10}), m_top);
    EXPECT_EQ(graph->AddPoint(stranger), E_INVALIDARG);
    EXPECT_EQ(graph->AddPoint({}), E_INVALIDARG);
    EXPECT_EQ(graph->GetPoints().GetCount(), 0u);
}

TEST_F(GraphTest, TheClientRectReplacesTheBasesOnlyWithAnArea)
{
    const RCPtr<LGraph> graph = MakeGraph();
    const RectT<double> base = graph->GetClientSize();
    EXPECT_EQ(base.width, 200);
    // A height alone is not an area, so the base's rectangle stays in force.
    graph->SetClientRect({0, 0, 0, 40});
    EXPECT_EQ(graph->GetClientSize().width, 200) << "no width";
    graph->SetClientRect({5, 5, 50, 40});
    EXPECT_EQ(graph->GetClientSize().width, 50);
    EXPECT_EQ(graph->GetClientSize().x, 5);
}

// A graph without a template attaches lines at the points' corners and reads the anchor once a
// template exists.
TEST_F(GraphTest, AGraphWithoutATemplateUsesAZeroAnchorUntilOneExists)
{
    const RCPtr<LGraph> graph = MakeGraph(false);
    AddPoints(graph, {{10, 20}, {50, 60}});
    // With a zero offset the line runs from corner to corner, (10, 20) to (50, 60).
    std::vector<KXTest::RecordedCall> lines = Lines(*graph);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].point.x, 10);
    EXPECT_EQ(lines[0].point2.y, 60);
    ASSERT_EQ(graph->CreateChildControl({}, PointTemplate()), S_OK);
    // The points have not moved. Only the template is new, and the next drawing adds its offset of
    // 5, so the anchor must not be fixed at the first drawing.
    lines = Lines(*graph);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].point.x, 15);
    EXPECT_EQ(lines[0].point2.y, 65);
}

} // namespace
} // namespace KX::Testing
