// The context menu a control shows: a popup made from the skin's "contextMenu" descriptor as the
// control's child, filled with the menu and opened at the mouse. The popup menu's class stands
// with the controls; the control base drives it through its context-menu interface.

#include "KXFramework/ControlBase/Control/ChildPopups.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"

namespace KX {

namespace {

constexpr char16_t kContextMenuName[] = u"contextMenu";

} // namespace

HRESULT LControl::ShowContextMenu(const RCPtr<LMenuDescriptor>& menu)
{
    IControlApplication* app = GetControlApplication();
    LControlFactory* factory = app ? app->GetControlFactory().Get() : nullptr;
    if (!menu)
        return E_INVALIDARG;
    if (!factory)
        return E_FAIL;
    const RCPtr<LControlDescriptor>& descriptor = factory->GetControlDescriptor(Text(kContextMenuName), RCPtr<LAppSkin>());
    if (!descriptor)
        return E_FAIL;
    const RCPtr<LMenuDescriptor> shown(menu);
    const RCPtr<LControl> self(this);
    // An open one makes room for the new one; it lives on until the removal is done.
    const RCPtr<LControl> open = GetChildControl(Text(kContextMenuName));
    if (open) {
        RemoveChildControl(open);
        FlushDeferredRemovals();
    }
    const RCPtr<LControl> created = factory->CreateControl(descriptor, self);
    IContextMenuPopup* popup = dynamic_cast<IContextMenuPopup*>(created.Get());
    if (!popup)
        return E_FAIL;
    created->SetVisible(false);
    if (m_eventTarget)
        popup->SetMenuReceiverDirect(m_eventTarget);
    popup->SetMenuDescriptor(shown);
    popup->AnnounceOpenedTo(*this);
    popup->ShowAtMousePosition();
    return S_OK;
}

} // namespace KX
