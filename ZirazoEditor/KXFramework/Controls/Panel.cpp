/*
 * Passes keys between a panel's children and up through nested panels. A key reaching OnKeyDown is
 * offered to the children first, then goes to the parent's OnKeyDown, or at the top to the global
 * hot keys. Downwards, Initialize registers the panel for its parent's NID_SIBLING_KEY, and
 * OnParentSiblingKey offers such a key to its own children, answering through the payload.
 */
#include "KXFramework/Controls/Panel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/GlobalHotKeyManager.h"
#include "KXFramework/ControlBase/Control/SiblingKeyParam.h"
#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

LPanel::LPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

LPanel::~LPanel() = default;

// ---------------------------------------------------------------- creation and notifications

HRESULT LPanel::Initialize()
{
    const HRESULT result = Base::Initialize();
    // Without a parent there is no source of sibling keys, so no handler is created here and the
    // base's result goes back unchanged.
    if (result < 0 || !GetParent())
        return result;
    CreateHandler();
    HRESULT registered = S_OK;
    try {
        registered = RegisterParentSiblingKey();
    } catch (const Exception<std::runtime_error>&) {
        return E_FAIL;
    }
    // This throw stands outside the try block, so a failed result leaves Initialize as an
    // exception, while a runtime_error exception raised during registration becomes E_FAIL.
    if (registered < 0)
        ThrowFailedResult("Failed Result : " + FormatFailedResult(registered)
                          + " : KX::LPanel::Initialize : ZirazoEditor/KXFramework/Controls/Panel : Line 37");
    return S_OK;
}

HRESULT LPanel::RegisterParentSiblingKey()
{
    return m_handler->RegisterNotification(&LPanel::OnParentSiblingKey,
        RCPtr<LNotificationDistributor>(GetParent()), NID_SIBLING_KEY, 0);
}

// ---------------------------------------------------------------- keys between children

int LPanel::OnParentSiblingKey(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    auto* offered = notification ? dynamic_cast<const LSiblingKeyParam*>(notification->GetPayload().Get()) : nullptr;
    if (!offered)
        return 1;
    KeyCode code;
    code.code = offered->m_code;
    code.sides = offered->m_sides;
    code.repeat = static_cast<uint8_t>(offered->m_repeat);
    const RCPtr<LKeyParam> key(new LKeyParam(code, 1));
    // The parent reads the marker to know whether to go on offering the key.
    if (OfferToChildren(key))
        const_cast<LSiblingKeyParam*>(offered)->m_pending = 0;
    return 1;
}

bool LPanel::OfferToChildren(const RCPtr<LKeyParam>& key)
{
    // OnSiblingKey answers 0 when the key was taken, hence the negation.
    return !OnSiblingKey(key);
}

HRESULT LPanel::OnKeyDown(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    if (OfferToChildren(key))
        return S_OK;
    if (!GetParent()) {
        LFrameworkApp* application = LFrameworkApp::GetFrameworkApp();
        const RCPtr<LGlobalHotKeyManager> hotKeys =
            application ? application->GetGlobalHotKeyManager() : RCPtr<LGlobalHotKeyManager>();
        return hotKeys ? hotKeys->ProcessKey(*key) : S_FALSE;
    }
    // The same key object travels up, so its visited list must name this panel before the parent
    // handles it.
    key->m_visited.Add(RCPtr<LControl>(this));
    return GetParent()->OnKeyDown(key);
}

} // namespace KX
