/*
 * A key event record holds its own key code by value, and its text is that key code's text.
 */
#include "KXFramework/ControlBase/Windowing/KeyParam.h"

#include "KXFramework/ControlBase/Control/Control.h"

namespace KX {

LKeyParam::LKeyParam(const KeyCode& key, int32_t fromKeyboard) : m_key(key), m_fromKeyboard(fromKeyboard) {}

LKeyParam::~LKeyParam() = default;

StringT<char16_t, char> LKeyParam::ToString() const
{
    return m_key.ToString();
}

} // namespace KX
