#pragma once
// KX::LGraph ("Framework.Graph"): a control whose points are child controls (draggable handles,
// for example) joined by straight lines drawn over them. The descriptor's sub-control
// "pointTemplate" is the skin of the points: a control attached without a descriptor of its own
// takes it. Whenever a child's rectangle changes the graph reports it with NID_GRAPH_POINT_MOVED
// and redraws.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Utilities/Storage/ColorF.h"

namespace KX {

inline constexpr WideChar kGraphClassName[] = u"Framework.Graph";
// Payload: the child whose rectangle changed.
inline constexpr WideChar NID_GRAPH_POINT_MOVED[] = u"NID_GRAPH_POINT_MOVED";

class LGraph : public LViewWithHandler<LGraph, LControl> {
public:
    LGraph(LControl* parent, const Text& name);

    // Any child's rectangle change: NID_GRAPH_POINT_MOVED with the child, then the whole graph redraws.
    void UpdateRenderCacheDirty(LControl* child) override;
    // The client rectangle set with SetClientRect while it has an area, else the base's.
    RectT<double> GetClientSize() const override;
    // The lines from point to point, over the children.
    HRESULT DrawOverlay(LRenderer& renderer) override;
    // Takes the "pointTemplate" child's descriptor and closes the child.
    HRESULT Initialize() override;
    // An existing control without a descriptor becomes a point with the template's skin and keeps
    // its layout; without a control only the template's descriptor is taken (E_FAIL for others).
    HRESULT CreateChildControl(const RCPtr<LControl>& existing, const ConstRCPtr<LControlDescriptor>& descriptor) override;

    // Appends a child to the points in line order: its index, or E_INVALIDARG for a control that
    // is not a child of the graph.
    HRESULT AddPoint(const RCPtr<LControl>& point);
    const RCPtrArray<LControl>& GetPoints() const noexcept { return m_points; }
    const ConstRCPtr<LControlDescriptor>& GetPointTemplate() const noexcept { return m_pointTemplate; }

    bool GetDrawLines() const noexcept { return m_drawLines; }
    void SetDrawLines(bool draw);
    const ColorF& GetLineColor() const noexcept { return m_lineColor; }
    void SetLineColor(const ColorF& color);
    float GetLineWidth() const noexcept { return m_lineWidth; }
    void SetLineWidth(float width);
    void SetClientRect(const RectT<double>& rect) { m_clientRect = rect; }

    // Where lines attach inside every point: the template's anchors times its absolute sizes.
    // Read once a template exists, then kept for the process; (0, 0) until then.
    PointT<double> AnchorOffset() const;
    // The offset is read again from the next template, as after a change of skin.
    static void ForgetAnchorOffset();

protected:
    ~LGraph() override;

private:
    void InvalidateGraph();
    PointT<float> AttachPoint(const LControl& point, PointT<double> origin, PointT<double> anchor) const;

    ConstRCPtr<LControlDescriptor> m_pointTemplate;
    RCPtrArray<LControl> m_points;
    bool m_drawLines = true;
    ColorF m_lineColor = ColorF().SetARGB(0xFF000000u);
    float m_lineWidth = 1.0f;
    RectT<double> m_clientRect;
};

} // namespace KX
