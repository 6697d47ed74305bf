/*
 * Makes the event payload records and their log text. The text is built in layers: a derived
 * record calls its base's ToString and appends its own part. The Create functions hand each new
 * record straight to a counted pointer, and new takes the storage from the pool of the class being
 * made.
 */
#include "KXFramework/ControlBase/Control/EventParams.h"

namespace KX {

StringT<char16_t, char> LPointParam::ToString() const
{
    return StringT<char16_t, char>::Format(u"point(%d, %d)", m_x, m_y);
}

StringT<char16_t, char> LPointWithModifiersParam::ToString() const
{
    // The cast prints the modifiers as a plain bit pattern: point (3, 4) with modifiers 5 ends in
    // 0x00000005.
    return LPointParam::ToString() + StringT<char16_t, char>::Format(u"  modifiers: 0x%08x", static_cast<unsigned>(m_modifiers));
}

StringT<char16_t, char> LMouseWheelParam::ToString() const
{
    return LPointWithModifiersParam::ToString() + StringT<char16_t, char>(u"  direction: ") +
           StringT<char16_t, char>(m_direction != WheelDirections::kTowardUser ? u"up" : u"down");
}

StringT<char16_t, char> LConditionsParam::ToString() const
{
    return StringT<char16_t, char>::Format(u"(%g, %g)", m_pressPosition.x, m_pressPosition.y);
}

StringT<char16_t, char> LValueParam::ToString() const
{
    // Only the normalized value is written; the range value does not appear.
    return StringT<char16_t, char>::Format(u"ValueParam = %lf", m_normalizedValue);
}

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
    // The braces fill Press by position, so this order must match the order of its fields.
    return RCPtr<LMouseButtonParam>(new LMouseButtonParam({button, point, modifiers, doubleClick, buttonsDown, sourceIndex}));
}

RCPtr<LMouseWheelParam> LMouseWheelParam::Create(PointT<int32_t> point, int32_t modifiers, int32_t direction)
{
    return RCPtr<LMouseWheelParam>(new LMouseWheelParam(point, modifiers, direction));
}

} // namespace KX
