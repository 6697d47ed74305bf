/*
 * Keeps an ordered list of child controls and draws straight lines between them. The skin template
 * arrives through CreateChildControl or as a child taken in Initialize, and controls attached
 * later without a descriptor get a copy of it. AddPoint puts a child in the line order;
 * DrawOverlay walks that order, adding the client origin and an anchor offset shared by the whole
 * process to each position. A child's rectangle change, a new point or a new line style
 * invalidates the whole graph.
 */
#include "KXFramework/Controls/Graph.h"

#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#include <algorithm>

namespace KX {

namespace {

constexpr float kCoordinateLimit = 8388608.0f;            // 2^23
constexpr char16_t kPointTemplateName[] = u"pointTemplate";

// One offset for every graph of the process, as the points of all graphs share the template's
// skin; negative until it has been read from a template.
PointT<double>& SharedAnchorOffset()
{
    static PointT<double> offset{-1.0, -1.0};
    return offset;
}

float ToRendererCoordinate(double value)
{
    // The clamp follows the narrowing to float, so 10000000.0 comes out as 8388608.
    return std::clamp(static_cast<float>(value), -kCoordinateLimit, kCoordinateLimit);
}

} // namespace

LGraph::LGraph(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

LGraph::~LGraph() = default;

// ---------------------------------------------------------------- creation

HRESULT LGraph::Initialize()
{
    const HRESULT result = LControl::Initialize();
    CreateHandler();
    // Handles a template that exists as a real child; a descriptor offered without a control is
    // stored by CreateChildControl and creates no child.
    if (const RCPtr<LControl>& templateChild = GetChildControl(Text(kPointTemplateName))) {
        m_pointTemplate = templateChild->GetDescriptor();
        templateChild->Close();
    }
    return result;
}

HRESULT LGraph::CreateChildControl(const RCPtr<LControl>& existing, const ConstRCPtr<LControlDescriptor>& descriptor)
{
    if (existing && descriptor)
        return LControl::CreateChildControl(existing, descriptor);
    if (existing) {
        if (!m_pointTemplate)
            return LControl::CreateChildControl(existing, descriptor);
        // The layout is replaced on a duplicate, because the template itself must stay unchanged
        // for the next point.
        const RCPtr<LControlDescriptor> skin = m_pointTemplate->Duplicate(Text());
        if (existing->GetLayout() && skin->GetLayout() && !skin->GetLayout()->IsEqual(*existing->GetLayout()))
            skin->SetLayout(existing->GetLayout()->Clone());
        return LControl::CreateChildControl(existing, ConstRCPtr<LControlDescriptor>(skin));
    }
    if (descriptor && descriptor->GetControlName() == Text(kPointTemplateName)) {
        m_pointTemplate = descriptor;
        return S_OK;
    }
    return E_FAIL;
}

// ---------------------------------------------------------------- notifications

void LGraph::UpdateRenderCacheDirty(LControl* child)
{
    // Only a null child reaches the base version. A child's change redraws the full area, since
    // its lines run outside its own rectangle.
    if (!child) {
        LControl::UpdateRenderCacheDirty(child);
        return;
    }
    SendControlNotification(NID_GRAPH_POINT_MOVED, ConstRCPtr<LRefCountedObject>(RCPtr<LControl>(child)));
    InvalidateGraph();
}

void LGraph::InvalidateGraph()
{
    const PointT<double> size = GetSize();
    Invalidate({0.0, 0.0, size.x, size.y}, GetLayout() ? GetLayout()->clip : true);
}

// ---------------------------------------------------------------- points and lines

HRESULT LGraph::AddPoint(const RCPtr<LControl>& point)
{
    if (!point || point->GetParent() != this)
        return E_INVALIDARG;
    // The index travels as the HRESULT, so the first point returns 0, the same value as S_OK.
    const HRESULT index = HRESULT(m_points.Add(point));
    InvalidateGraph();
    return index;
}

void LGraph::SetDrawLines(bool draw)
{
    m_drawLines = draw;
    InvalidateGraph();
}

void LGraph::SetLineColor(const ColorF& color)
{
    m_lineColor = color;
    InvalidateGraph();
}

void LGraph::SetLineWidth(float width)
{
    m_lineWidth = width;
    InvalidateGraph();
}

RectT<double> LGraph::GetClientSize() const
{
    if (m_clientRect.width > kEmptyExtent && m_clientRect.height > kEmptyExtent)
        return m_clientRect;
    return LControl::GetClientSize();
}

// Without a template there is nothing to read: the lines attach at the points' corners, and the
// offset is read once a template exists.
PointT<double> LGraph::AnchorOffset() const
{
    PointT<double>& shared = SharedAnchorOffset();
    if (shared.x >= 0.0 && shared.y >= 0.0)
        return shared;
    const RCPtr<LLayoutDescriptor> layout = m_pointTemplate ? m_pointTemplate->GetLayout() : RCPtr<LLayoutDescriptor>();
    if (!layout)
        return {0.0, 0.0};
    // Anchor 0.5 with an absolute size of 16 gives 8, the middle of the point. A negative product
    // still counts as unread, so the next call computes it again.
    shared = {layout->xPosition.anchor * layout->xSize.absOffset, layout->yPosition.anchor * layout->ySize.absOffset};
    return shared;
}

// Nothing is invalidated here, so lines already drawn keep the old offset until their graph next
// redraws.
void LGraph::ForgetAnchorOffset()
{
    SharedAnchorOffset() = {-1.0, -1.0};
}

PointT<float> LGraph::AttachPoint(const LControl& point, PointT<double> origin, PointT<double> anchor) const
{
    const PointT<double> position = point.GetPosition();
    return {ToRendererCoordinate(position.x + origin.x + anchor.x), ToRendererCoordinate(position.y + origin.y + anchor.y)};
}

// The points' positions are in the client area, which starts at the showing look's client origin.
HRESULT LGraph::DrawOverlay(LRenderer& renderer)
{
    if (!m_drawLines || m_points.GetCount() < 2)
        return S_OK;
    const PointT<double> anchor = AnchorOffset();
    const RectT<double> client = GetVisualPartRect(-1);
    const PointT<double> origin{client.x, client.y};
    PointT<float> previous = AttachPoint(**m_points.GetAt(0), origin, anchor);
    // Each line starts where the previous one ended: three points give two lines, and the last
    // point is not joined back to the first.
    for (uint32_t index = 1; index < m_points.GetCount(); ++index) {
        const PointT<float> next = AttachPoint(**m_points.GetAt(index), origin, anchor);
        renderer.DrawLine(previous, next, m_lineColor, m_lineWidth);
        previous = next;
    }
    return S_OK;
}

} // namespace KX
