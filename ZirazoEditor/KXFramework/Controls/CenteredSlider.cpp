/*
 * Extends a slider with two optional panels, a low and a high one, whose offset follows the middle
 * of the thumb. Initialize looks them up by name, and SetBoundsPosFromThumbPos then places them
 * after setup, after a thumb value is set and on mouse moves over the thumb. The thumb must exist
 * by then; the track's start and end controls decide which axis is followed.
 */
#include "KXFramework/Controls/CenteredSlider.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

namespace {

const LControl::Text kLowRangeBoundsName(u"lowRangeBounds");
const LControl::Text kHighRangeBoundsName(u"highRangeBounds");
const LControl::Text kFillName(u"fill");

// A bound panel and its fill let presses through to the slider under them.
void LetMouseThrough(LControl& bounds)
{
    bounds.SetIgnoredByHitTest(true);
    // The fill is optional; a panel without one is only made transparent to presses itself.
    if (const RCPtr<LControl>& fill = bounds.GetChildControl(kFillName))
        fill->SetIgnoredByHitTest(true);
}

} // namespace

HRESULT LCenteredSlider::Initialize()
{
    // The base class must succeed first; its error code is replaced by E_FAIL.
    if (LSlider::Initialize() < 0)
        return E_FAIL;
    CreateHandler();
    m_lowRangeBounds = GetChildControl(kLowRangeBoundsName);
    m_highRangeBounds = GetChildControl(kHighRangeBoundsName);
    for (const RCPtr<LControl>* bounds : {&m_lowRangeBounds, &m_highRangeBounds})
        if (*bounds)
            LetMouseThrough(**bounds);
    // Without a thumb no handler is registered, and the placement call below throws.
    if (GetThumb())
        m_handler->RegisterNotification(&LCenteredSlider::OnThumbMouseMove,
            RCPtr<LNotificationDistributor>(GetThumb().Get()), NID_MOUSE_MOVE);
    SetBoundsPosFromThumbPos();
    return S_OK;
}

double LCenteredSlider::SetThumbValue(double position)
{
    // The base class goes first, since the panels are placed from the thumb's new placement. Its
    // result, not the requested position, is returned.
    const double held = LSlider::SetThumbValue(position);
    SetBoundsPosFromThumbPos();
    return held;
}

void LCenteredSlider::SetBoundsPosFromThumbPos()
{
    if (!GetThumb())
        ThrowRuntimeError("Runtime Error : Null Pointer : Thumb Child was not created. : "
                          "KX::LCenteredSlider::SetBoundsPosFromThumbPos : "
                          "ZirazoEditor/KXFramework/Controls/CenteredSlider : Line 67");
    // Without both track ends no direction is known, so the panels stay where they are.
    if (!GetThumbStart() || !GetThumbEnd())
        return;
    const PointT<double> start = GetThumbStart()->GetPosition();
    const PointT<double> end = GetThumbEnd()->GetPosition();
    // A track whose two ends coincide does both axes; a slanted one neither.
    for (int32_t axis = 0; axis < 2; ++axis) {
        // Ends at (10, 20) and (110, 20) share their y, so only axis 0 is followed.
        const bool alongAxis = axis == 0 ? end.y == start.y : end.x == start.x;
        if (!alongAxis)
            continue;
        for (const RCPtr<LControl>* bounds : {&m_lowRangeBounds, &m_highRangeBounds})
            if (*bounds)
                CentreOnThumb(**bounds, axis);
    }
}

void LCenteredSlider::CentreOnThumb(LControl& bounds, int32_t axis) const
{
    PositionPlacement thumbPosition;
    SizePlacement thumbSize;
    if (GetThumb()->GetPlacement(axis, thumbPosition, thumbSize) < 0)
        return;
    PositionPlacement position;
    SizePlacement size;
    if (bounds.GetPlacement(axis, position, size) < 0)
        return;
    // A thumb at offset 40 with size 10 gives 45. This becomes the panel's position offset; its
    // size and the rest of its placement are written back as read.
    const double centre = thumbPosition.absOffset + thumbSize.absOffset / 2.0;
    // An unchanged offset skips SetPlacement, so repeated mouse moves cause no needless layout
    // change.
    if (position.absOffset == centre)
        return;
    position.absOffset = centre;
    bounds.SetPlacement(axis, position, size);
}

int LCenteredSlider::OnThumbMouseMove(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    SetBoundsPosFromThumbPos();
    // The slider's own handler runs the drag step too.
    return 0;
}

HRESULT LCenteredSlider::ReleaseInternalReferences()
{
    // The panel references are dropped before the base class releases its own.
    m_lowRangeBounds = RCPtr<LControl>();
    m_highRangeBounds = RCPtr<LControl>();
    return LSlider::ReleaseInternalReferences();
}

} // namespace KX
