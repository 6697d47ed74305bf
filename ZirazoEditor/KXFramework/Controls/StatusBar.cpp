/*
 * Feeds one label by two routes: SetStatusTextNow writes and repaints at once, while
 * PostStatusText wraps the text in a notification that a later ProcessQueue call hands to
 * OnSetStatusText. The bar acts as its own distributor, so Initialize has to register the handler
 * and attach the queue before posted texts can be shown. That attachment counts as an internal
 * reference, which ReleaseInternalReferences gives back.
 */
#include "KXFramework/Controls/StatusBar.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/RootWindowCalls.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/System/ShellOpen.h"

namespace KX {

LStatusBar::~LStatusBar() = default;

HRESULT LStatusBar::Initialize()
{
    const HRESULT result = LControl::Initialize();
    CreateHandler();
    // A refused registration leaves the bar showing immediate texts only.
    m_handler->RegisterNotification(&LStatusBar::OnSetStatusText, RCPtr<LNotificationDistributor>(this),
        NID_SET_STATUS_TEXT, LNotificationDistributor::kLatestPostedOnly);
    // The queue's hold on the bar's own distributor is a reference to the bar itself.
    if (AttachDistributor(RCPtr<LNotificationDistributor>(this)) == S_OK)
        IncrementInternalReferences();
    StartIdleNotifications();
    // The cast gives null when the child is absent or not a label, so each later use checks
    // m_label first.
    m_label = RCPtr<LLabel>(dynamic_cast<LLabel*>(GetChildControl(Text(u"label1")).Get()));
    if (m_label && m_label->GetStringTable())
        m_label->GetStringTable()->GetString(Text(u"LABEL"), m_defaultText);
    return result;
}

HRESULT LStatusBar::ApplyCreateParams()
{
    const HRESULT result = LControl::ApplyCreateParams();
    SetNotFocusable(true);
    return result;
}

// The queue goes first: its links to this bar must be cut before the control base lets go of
// the tree.
HRESULT LStatusBar::ReleaseInternalReferences()
{
    // The distributor tells whether Initialize counted a reference, so it must be tested before
    // the detach.
    if (GetDistributor())
        DecrementInternalReferences();
    DetachDistributor();
    return LControl::ReleaseInternalReferences();
}

void LStatusBar::OnIdle()
{
    ProcessQueue(false);
}

HRESULT LStatusBar::SetStatusTextNow(const Text& text)
{
    ProcessQueue(false);
    if (m_label)
        m_label->SetText(text);
    RedrawWindowNow();
    return S_OK;
}

void LStatusBar::RedrawWindowNow()
{
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    if (!window)
        return;
    const RectT<int32_t> client = window->GetWindowRect();
    // The rectangle is rebuilt from 0,0 because only the window's width and height matter here,
    // not its position.
    window->Invalidate({0, 0, client.width, client.height});
    RootWindowCalls::RedrawNow(*window.Get());
}

HRESULT LStatusBar::PostStatusText(const Text& text)
{
    RCPtr<LNotification> notification;
    LNotification::Create(notification, NID_SET_STATUS_TEXT, ConstRCPtr<LRefCountedObject>(new WrappedString(text)));
    return PostNotification(notification);
}

LControl::Text LStatusBar::GetStatusText() const
{
    return m_label ? m_label->GetText() : Text();
}

int LStatusBar::OnSetStatusText(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    // A payload that yields no string leaves the label's text as it is.
    const ConstRCPtr<WrappedString> text = AsWrapperStringable(notification->GetPayload());
    if (text && m_label)
        m_label->SetText(static_cast<const WideString&>(*text.Get()));
    return 1;
}

} // namespace KX
