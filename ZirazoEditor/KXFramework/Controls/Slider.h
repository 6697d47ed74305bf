#pragma once
// KX::LSlider ("Framework.Slider", "ZirazoEditor.EditorSlider"): the value control whose thumb
// slides along a straight track. The track is the segment between two hidden marker children,
// "thumbStart" (position 0) and "thumbEnd" (position 1), horizontal, vertical or slanted; the
// thumb is a copy of "thumbStart". The position follows the thumb dragged along the track, page
// steps toward a click or a held press on the track, the arrow keys and the wheel. Like the knob,
// it holds back positions set from outside while its thumb is dragged.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/RepeatCountdown.h"
#include "KXFramework/Notification/NotificationHandler.h"
#include "KXFramework/Utilities/Storage/RectT.h"

#include <cstdint>

namespace KX {

class LSlider : public LViewWithHandler<LSlider, LPanel> {
public:
    LSlider(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // --- the slider's own operations ---
    // The base SetNormalizedValue (clamp, store, NID_VALUE_CHANGE on change), then the thumb
    // follows; the position held.
    virtual double SetThumbValue(double position);
    // The position from where the thumb stands.
    virtual void UpdateValueFromThumb();
    // Moves the thumb to the track point of the position; nothing while dragging.
    virtual void PositionThumb();
    // The track point a pointer (in the slider's child coordinates) drags the thumb to.
    virtual PointT<int32_t> ProjectToTrack(PointT<int32_t> point) const;
    // The distance from "thumbStart" to the point over the track's length, unclamped; the
    // current position when the track has no length.
    virtual double PointToTrackValue(PointT<int32_t> point) const;

    // --- control operations ---
    double SetNormalizedValue(double value) override;
    void UpdateRenderCache() override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    HRESULT OnMouseWheelHook(const RCPtr<LMouseWheelParam>& wheel) override;
    HRESULT OnMouseHWheelHook(const RCPtr<LMouseWheelParam>& wheel) override;
    void OnLeftClickHook(const RCPtr<LMouseButtonParam>& release) override;
    // Arrow keys that the focused thumb (or another child) passes up; others go to the base.
    HRESULT OnKeyDown(const RCPtr<LKeyParam>& key) override;
    void OnIdle() override;
    HRESULT Initialize() override;
    void PostInitialize() override;
    HRESULT CreateChildControl(const RCPtr<LControl>& existing, const ConstRCPtr<LControlDescriptor>& descriptor) override;
    // Lets go of the thumb and the markers, so that the tree can go.
    HRESULT ReleaseInternalReferences() override;

    // One page step toward a point of the slider's child coordinates; never past it.
    void PageToward(PointT<int32_t> point);

    const RCPtr<LControl>& GetThumb() const noexcept { return m_thumb; }
    const RCPtr<LControl>& GetThumbStart() const noexcept { return m_thumbStart; }
    const RCPtr<LControl>& GetThumbEnd() const noexcept { return m_thumbEnd; }
    bool IsDragging() const noexcept { return m_dragging; }
    PointT<int32_t> GetGrabOffset() const noexcept { return m_grabOffset; }
    double GetPageStep() const noexcept { return m_pageStep; }
    bool IsTrackRepeating() const noexcept { return m_trackRepeating; }
    double GetPendingPosition() const noexcept { return m_pendingPosition; }
    bool IsArrowKeyHeld() const noexcept { return m_arrowKeyHeld; }
    PointT<int32_t> GetThumbHotPoint() const noexcept { return m_thumbHotPoint; }

    // Send NID_VALUE_CHANGE once more when a thumb drag ends; its owner writes it directly.
    bool notifyOnDragEnd = false;

    static constexpr int32_t kNormalLook = 0;
    static constexpr int32_t kFocusedLook = 1;
    static constexpr int32_t kDisabledLook = 2;

protected:
    // Both markers present and apart: the track has a length to measure positions by.
    bool HasTrack() const;
    // A child's position within the slider, in whole pixels.
    static PointT<int32_t> PixelPosition(const LControl& child);
    void MoveThumbTo(PointT<int32_t> target);

private:
    int OnThumbMouseMove(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnThumbDragCondition(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void BuildThumb(const ConstRCPtr<LControlDescriptor>& templateDescriptor);
    void ListenToThumb();
    void BeginThumbDrag(const LConditionsParam& conditions);
    void EndThumbDrag();
    void StartTrackRepeat();
    void StopTrackRepeat();
    void ShowConditionLook(const LConditionsParam& conditions);
    PointT<int32_t> ToChildCoordinates(PointT<int32_t> point) const;

    RCPtr<LControl> m_thumb;
    RCPtr<LControl> m_thumbStart;
    RCPtr<LControl> m_thumbEnd;
    bool m_dragging = false;
    PointT<int32_t> m_grabOffset{0, 0};
    double m_pageStep = 0.1;
    bool m_trackRepeating = false;
    RepeatCountdown m_repeat;
    double m_pendingPosition = -1.0;
    bool m_arrowKeyHeld = false;
    PointT<int32_t> m_thumbHotPoint{0, 0};
};

} // namespace KX
