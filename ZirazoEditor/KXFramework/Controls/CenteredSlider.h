#pragma once
// KX::LCenteredSlider ("Framework.CenteredSlider"): a slider with two bound panels,
// "lowRangeBounds" and "highRangeBounds", each holding a "fill". The panels follow the centre of
// the thumb along the track, so the skin (through their anchors, sizes and docking) can fill the
// track from a fixed point to the thumb. The panels and fills let the mouse through: a press on
// them reaches the slider's track.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Slider.h"

namespace KX {

inline constexpr WideChar kCenteredSliderClassName[] = u"Framework.CenteredSlider";

class LCenteredSlider : public LViewWithHandler<LCenteredSlider, LSlider> {
public:
    LCenteredSlider(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // The slider's operation, then the bound panels follow the thumb.
    double SetThumbValue(double position) override;
    // Moves the bound panels to the thumb's centre on a horizontal or vertical track; a slanted
    // track moves nothing. Throws when there is no thumb.
    virtual void SetBoundsPosFromThumbPos();

    HRESULT Initialize() override;
    HRESULT ReleaseInternalReferences() override;

    const RCPtr<LControl>& GetLowRangeBounds() const noexcept { return m_lowRangeBounds; }
    const RCPtr<LControl>& GetHighRangeBounds() const noexcept { return m_highRangeBounds; }

private:
    int OnThumbMouseMove(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // The bound panel's position on the axis: the thumb's offset plus half its size.
    void CentreOnThumb(LControl& bounds, int32_t axis) const;

    RCPtr<LControl> m_lowRangeBounds;
    RCPtr<LControl> m_highRangeBounds;
};

} // namespace KX
