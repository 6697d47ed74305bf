#pragma once
// The two popups the control base makes as a control's children and then drives: the context
// menu ("contextMenu") and the tool tip ("toolTip"). Their classes stand with the controls, above
// the control base, so each implements its interface here and the control base finds it on the
// control the factory made from the skin's descriptor.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/KXTypes.h"

namespace KX {

class LControl;
class LMenuDescriptor;
class LNotificationReceiver;

class IContextMenuPopup {
public:
    virtual HRESULT SetMenuReceiverDirect(const RCPtr<LNotificationReceiver>& receiver) = 0;
    virtual HRESULT SetMenuDescriptor(const RCPtr<LMenuDescriptor>& menu) = 0;
    // Hands the popup itself to the owner's OnContextMenuOpened, filled and not yet shown.
    virtual void AnnounceOpenedTo(LControl& owner) = 0;
    virtual HRESULT ShowAtMousePosition() = 0;

protected:
    ~IContextMenuPopup() = default;
};

class IToolTipPopup {
public:
    // Starts the tool tip's own timing: it appears after its delay.
    virtual HRESULT Start() = 0;
    virtual HRESULT Hide() = 0;

protected:
    ~IToolTipPopup() = default;
};

} // namespace KX
