// The control's side of menus: the command question and the link menus ask it through.

#include "KXFramework/ControlBase/Control.h"
#include "KXFramework/ControlBase/MenuItemUpdater.h"

namespace KX {

HRESULT LControl::IsCommandEnabled(const RCPtr<LMenuDescriptor>&, int32_t, const Text&, MenuItemInfo&)
{
    return 1;
}

const RCPtr<LMenuItemUpdater>& LControl::GetMenuItemUpdater()
{
    if (!m_menuItemUpdater)
        m_menuItemUpdater = RCPtr<LMenuItemUpdater>(new LMenuItemUpdater(this));
    return m_menuItemUpdater;
}

void LControl::CutMenuItemUpdater()
{
    if (m_menuItemUpdater)
        m_menuItemUpdater->Cut();
}

} // namespace KX
