#pragma once
// KX::LScrollbar: the bar of the scroll views. Its position in [0, 1] is the scroll position and
// the owner turns it into an offset; the thumb's length shows the visible share of the content.
// The thumb is dragged, presses on the channel before or after it page (repeating while held),
// the "dec" and "inc" buttons step by lines through their auto-repeat, and the navigation keys of
// the focused sibling reach it as sibling keys. It reports only NID_VALUE_CHANGE.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Regions/PixelRect.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/RepeatCountdown.h"

#include <optional>

namespace KX {

inline constexpr WideChar kScrollBarClassName[] = u"Framework.ScrollBar";

class LScrollbar : public LViewWithHandler<LScrollbar, LControl> {
public:
    static constexpr int32_t kHorizontal = 0;
    static constexpr int32_t kVertical = 1;
    // Paging zones of the channel: before the thumb (toward 0) and after it (toward 1).
    static constexpr int32_t kNoZone = 0;
    static constexpr int32_t kZoneBefore = 1;
    static constexpr int32_t kZoneAfter = 2;

    LScrollbar(LControl* parent, const Text& name);

    // The thumb's length from the channel and the proportion, then its place.
    HRESULT UpdateThumbSize();
    // Puts the thumb where the position says; nothing while it is dragged.
    HRESULT PositionThumb();
    // The paging zone of a point in the channel's client coordinates.
    int32_t HitTestChannel(PointT<double> point) const;

    // ------------------------------------------------------------ control operations
    // A position set while the thumb is dragged is held back and applied when the drag ends.
    double SetNormalizedValue(double value) override;
    // Keeps the value in range units across the change.
    HRESULT SetRange(double minimum, double maximum, int32_t scale) override;
    void UpdateRenderCache() override;
    void OnIdle() override;
    HRESULT Initialize() override;
    void PostInitialize() override;
    HRESULT ReleaseInternalReferences() override;

    int32_t GetAxis() const noexcept { return m_axis; }
    double GetThumbLength() const noexcept { return m_thumbLength; }
    double GetMinThumbLength() const noexcept { return m_minThumbLength; }
    double GetChannelStart() const noexcept { return m_channelStart; }
    double GetChannelEnd() const noexcept { return m_channelEnd; }
    bool IsDragging() const noexcept { return m_dragging; }
    int32_t GetPagingZone() const noexcept { return m_pagingZone; }
    double GetPendingPosition() const noexcept { return m_pendingPosition; }
    const RCPtr<LControl>& GetChannel() const noexcept { return m_channel; }
    const RCPtr<LButton>& GetThumb() const noexcept { return m_thumb; }
    // The bar's own handling of a navigation key passed to it: whether the shown bar moved for it.
    bool MoveForKey(uint32_t code);

    // Written by the owner, which then calls UpdateThumbSize.
    double m_lineStep = 0.02;
    double m_pageStep = 0.2;
    double m_thumbProportion = 0.1;
    double m_repeatInterval = 0.2;
    double m_initialRepeatDelay = 0.4;

protected:
    ~LScrollbar() override;

private:
    using Handler = int (LScrollbar::*)(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);

    // Initialize's steps.
    void BindChannelAndThumb();
    void BindStepButtons();
    void FollowStepButtonsAxis();
    void TakeThumbThickness();
    void Register(const RCPtr<LControl>& source, const WideChar* name, Handler handler);

    // The position through the control base, clamped; NID_VALUE_CHANGE on change.
    void ApplyPosition(double position);
    double TravelLength() const;
    double AxisOf(PointT<double> point) const { return m_axis == kHorizontal ? point.x : point.y; }
    // Reads or writes the absolute offset of the thumb's position or size placement on the axis.
    void SetThumbOffset(double offset);
    void SetThumbLength(double length);

    // The thumb drag.
    int OnThumbDragCondition(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnThumbMouseMove(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void BeginThumbDrag(const LConditionsParam& conditions);
    void EndThumbDrag();

    // Paging by the channel.
    int OnChannelPressCondition(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnChannelHoverCondition(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void BeginPaging(const LConditionsParam& conditions);
    void EndPaging();
    void PageInZone();
    // The paging look over the part between the thumb and the end it pages to, or the normal look.
    void RefreshPagingLook();
    void RestoreChannelLook();
    PixelRect PagingRect() const;
    // The zone under the root window's mouse, in the channel's client coordinates.
    int32_t ZoneUnderMouse() const;
    PointT<double> ChannelClientOrigin() const;

    // Line steps and keys.
    int OnStepButtonRepeat(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSiblingKeyOffered(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // The new position for a navigation key; none for a key left to the sibling.
    std::optional<double> PositionForKey(uint32_t code) const;

    RCPtr<LButton> m_dec;
    RCPtr<LButton> m_inc;
    RCPtr<LControl> m_channel;
    RCPtr<LButton> m_thumb;

    int32_t m_axis = kVertical;
    double m_minThumbLength = 10.0;
    double m_thumbLength = 0.0;
    double m_channelStart = 0.0;
    double m_channelEnd = 0.0;
    double m_channelOffset = 0.0;
    bool m_dragging = false;
    PointT<int32_t> m_grabOffset;
    int32_t m_pagingZone = kNoZone;
    RepeatCountdown m_repeat;
    double m_pendingPosition = -1.0;
    bool m_siblingKeysRegistered = false;
};

} // namespace KX
