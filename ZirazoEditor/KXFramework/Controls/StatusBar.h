#pragma once
// KX::LStatusBar ("Framework.StatusBar"): the status line of the main window. Its child label
// "label1" shows the current message. A text is either set at once, with an immediate redraw so
// that it is seen while the UI thread is busy, or posted into the status bar's own queue (from
// any thread), in which case only the latest posted text reaches the label on the next idle pass.
// The label's skin text ("LABEL") is the default message.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Notification/NotificationQueue.h"

namespace KX {

class LLabel;

class LStatusBar : public LViewWithHandler<LStatusBar, LControl>, public LNotificationQueue {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.StatusBar";

    LStatusBar(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Delivers a pending posted text.
    void OnIdle() override;
    HRESULT Initialize() override;
    HRESULT ApplyCreateParams() override;
    HRESULT ReleaseInternalReferences() override;

    // Drains the queue first, so that an older posted text cannot overwrite this one later.
    HRESULT SetStatusTextNow(const Text& text);
    // The queue's result: a count of queued notifications, or E_INVALIDARG / E_FAIL.
    HRESULT PostStatusText(const Text& text);
    Text GetDefaultText() const { return m_defaultText; }
    // The label's current text; empty without a label.
    Text GetStatusText() const;

protected:
    ~LStatusBar() override;

private:
    int OnSetStatusText(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void RedrawWindowNow();

    RCPtr<LLabel> m_label;
    Text m_defaultText;
};

} // namespace KX
