/*
 * Builds reference-counted parameter objects for pointer events. Each Create puts the new object
 * into an RCPtr at once, so the caller holds it by reference from the start.
 */
#include "KXFramework/ControlBase/EventParams.h"

namespace KX {

RCPtr<LPointWithModifiersParam> LPointWithModifiersParam::Create(PointT<int32_t> point, int32_t modifiers, int32_t sourceIndex)
{
    return RCPtr<LPointWithModifiersParam>(new LPointWithModifiersParam(point, modifiers, sourceIndex));
}

LMouseButtonParam::LMouseButtonParam(const Press& press)
    : LPointWithModifiersParam(press.point, press.modifiers, press.sourceIndex),
      m_button(press.button),
      m_doubleClick(press.doubleClick),
      m_buttonsDown(press.buttonsDown)
{
}

RCPtr<LMouseButtonParam> LMouseButtonParam::Create(int32_t button, PointT<int32_t> point, int32_t modifiers,
                                                   int32_t doubleClick, int32_t buttonsDown, int32_t sourceIndex)
{
    // The braces fill Press by position, and five of the six values are int32_t, so a swapped pair
    // would still compile; keep this order in step with the fields of Press.
    return RCPtr<LMouseButtonParam>(new LMouseButtonParam({button, point, modifiers, doubleClick, buttonsDown, sourceIndex}));
}

RCPtr<LMouseWheelParam> LMouseWheelParam::Create(PointT<int32_t> point, int32_t modifiers, int32_t direction)
{
    return RCPtr<LMouseWheelParam>(new LMouseWheelParam(point, modifiers, direction));
}

} // namespace KX
