// What the root window asks of a control beyond its public state.

#include "KXFramework/ControlBase/Control/Control.h"

namespace KX {

bool LControl::UsesParentToolTip() const noexcept
{
    return m_useParentToolTip;
}

} // namespace KX
