#pragma once
// KX::LScrollView ("Framework.ScrollView"): the scrolling container of the control library.
// Its content (its children) may be larger than what it shows; it keeps the size of that
// content (the client extent), shows a horizontal bar, a vertical bar and a corner piece (its
// children "hBar", "vBar" and "corner") when the content does not fit, keeps the bars and the
// scroll offset in step, turns wheel notches into bar movements, and can take the extent from
// its children's positions. Panels, dialogs, text boxes and list boxes are scroll views.
//
// The scroll offset itself and the moving of children are the control base's; the view decides
// the extent, the bars and the offset's limits.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

namespace KX {

class LScrollbar;

inline constexpr WideChar NID_CLIENT_EXTENT_CHANGE[] = u"NID_CLIENT_EXTENT_CHANGE";

// The view follows its bars from the making of its map on: its own Initialize lays them out, and
// what they report then already moves the offset.
class LScrollView : public LViewWithHandler<LScrollView, LControl, HandlerDispatch::FromCreateHandler> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ScrollView";
    // How the class names itself in the texts of its framework errors.
    static constexpr char kQualifiedClassName[] = "KX::LScrollView";
    // The range of an axis without an extent: unbounded, as far as any room lays out.
    static constexpr double kUnboundedRange = kLargestExtent;

    // Automatic-extent modes: bit 0 x, bit 1 y.
    static constexpr int32_t kAutoExtentX = 1;
    static constexpr int32_t kAutoExtentY = 2;

    LScrollView(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ control operations
    // The start of a change of the view's own rectangle.
    RectT<double> GetActiveLookRect() const override;
    // The end of that change: the extent and the bars follow the new size.
    void UpdateRenderCache() override;
    // The bars follow a new scroll offset without moving it back.
    HRESULT ScrollRenderCache(PointT<double> oldOffset, PointT<double> newOffset) override;
    // A child's rectangle changed.
    void UpdateRenderCacheDirty(LControl* child) override;
    // An absolute maximum size, or the children's extent when the maximum names a control.
    double GetMaximumSize(int32_t axis) override;
    using LControl::GetMaximumSize;
    HRESULT SetScrollOffset(PointT<double> offset) override;
    // The allowed scroll offsets {0, 0, max x, max y}.
    RectT<double> GetClientInsets() const override;
    // The showing look's client rectangle less the room the shown bars take.
    RectT<double> GetClientSize() const override;
    void OnChildRemoved(const RCPtr<LControl>& child, uint32_t formerPosition) override;
    HRESULT ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor) override;
    // 1 (to the parent) when no bar is shown.
    HRESULT OnMouseWheelHook(const RCPtr<LMouseWheelParam>& wheel) override;
    HRESULT OnMouseHWheelHook(const RCPtr<LMouseWheelParam>& wheel) override;
    [[nodiscard]] HRESULT Initialize() override;
    // AUTO_CLIENT_EXTENT_X and AUTO_CLIENT_EXTENT_Y after the control base's parameters.
    HRESULT ApplyCreateParams() override;
    // The visible part of the content.
    RectT<double> GetBoundsRect() const override;

    // ------------------------------------------------------------ the view's own slots
    virtual HRESULT UpdateScrollLayout();
    // Called when LayoutScrollBars changed the client rectangle.
    virtual void OnClientSizeChanged();
    // Called with 0 (horizontal) or 1 (vertical) when that bar appeared or disappeared.
    virtual void OnScrollBarVisibilityChanged(int32_t axis);

    // ------------------------------------------------------------ extent and bars
    // Mode 0 off, 1 x, 2 y, 3 both; the margins are added to the children's extent. 0.
    HRESULT SetAutoClientExtent(int32_t mode, int32_t marginX, int32_t marginY);
    // 1 and nothing else when the size is the current one; else 0 after the bars were laid out
    // and NID_CLIENT_EXTENT_CHANGE was sent.
    HRESULT SetClientExtent(PointT<double> size);
    PointT<double> GetClientExtent() const noexcept { return m_clientExtent; }
    // Ranges both bars for the extent and the client size.
    void UpdateScrollBars();
    // The room the bars take: the corner's size, else the vertical bar's width and the
    // horizontal bar's height.
    PointT<double> GetScrollBarSize() const;
    // The far edges of the children that are not docked on each axis, in whole units.
    PointT<int32_t> GetChildrenExtent() const;
    using LControl::GetChildrenExtent;
    // Axis 0 the horizontal bar, 1 the vertical one.
    void ShowScrollBar(int32_t axis, bool show);
    // 1 when already running; else decides which bars are needed, shows them and ranges them.
    HRESULT LayoutScrollBars();
    // 1 when the mode is off; else the result of SetClientExtent with the computed extent.
    HRESULT UpdateAutoClientExtent();

    const RCPtr<LScrollbar>& GetHorizontalBar() const noexcept { return m_hBar; }
    const RCPtr<LScrollbar>& GetVerticalBar() const noexcept { return m_vBar; }
    const RCPtr<LControl>& GetCorner() const noexcept { return m_corner; }
    // The unscaled bar thickness: {vertical bar's width, horizontal bar's height}.
    PointT<double> GetBarThickness() const noexcept { return m_scrollBarSize; }
    int32_t GetAutoClientExtent() const noexcept { return m_autoClientExtent; }
    // Whether the bar exists, is visible and has a size on both axes.
    static bool IsBarShown(const LControl* bar);

protected:
    ~LScrollView() override;

    // The axis (0 x, 1 y) counts whole steps of the given size; a step of 0 or less ranges the
    // axis continuously. List boxes step by their item height.
    void SetStepScroll(int32_t axis, bool stepped, int32_t step);

private:
    void DockScrollBars();
    HRESULT AttachScrollBars();
    // The handler of NID_VALUE_CHANGE from either bar.
    int OnScrollBarValueChange(const RCPtr<LNotificationDistributor>& distributor,
        const RCPtr<LNotification>& notification);
    bool IsStepped(int32_t axis) const;
    void RangeContinuousAxis(LScrollbar& bar, int32_t axis);
    void RangeSteppedAxis(LScrollbar& bar, int32_t axis);
    // The bar's normalized value for an offset, with the bar's own echo switched off.
    void MoveBarToOffset(const RCPtr<LScrollbar>& bar, int32_t axis, double offset);
    HRESULT WheelStep(LScrollbar& bar, int32_t modifiers, bool towardsEnd);
    // Whether there is room on the axis for the bar: the corner's or the bar's size across it.
    bool HasBarRoom(int32_t axis) const;
    PointT<double> ComputeAutoExtent() const;
    // The bar's thumb share and its page and line steps (fractions of its normalized range).
    static void SetBarSteps(LScrollbar& bar, double page, double large, double small);
    static double GetBarStep(const LScrollbar& bar, bool large);

    bool m_inScrollLayout = false;
    bool m_inSetScrollOffset = false;
    mutable bool m_inRectChange = false;
    RCPtr<LScrollbar> m_hBar;
    RCPtr<LScrollbar> m_vBar;
    RCPtr<LControl> m_corner;
    PointT<double> m_clientExtent;
    PointT<double> m_scrollBarSize;
    int32_t m_stepScroll[2] = {0, 0};
    int32_t m_scrollStep[2] = {0, 0};
    int32_t m_autoClientExtent = 0;
    int32_t m_autoExtentMargin[2] = {0, 0};
    bool m_applyingDescriptor = false;
};

} // namespace KX
