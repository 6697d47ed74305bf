#pragma once
// KX::LDeviceViewZoom: the device view's scale and zoom. The editor page is drawn for a width of
// 1920 and scaled to the view's width. A resize only records the new scale; the view's next idle
// call applies it once, under the wait cursor. The zoom commands change the application's scale
// and apply at once. The view owns it.

#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationHandler.h"

namespace KX {

class LDeviceView;

class LDeviceViewZoom : public LNotificationClient {
public:
    explicit LDeviceViewZoom(LDeviceView& view);

    // Dispatches to the handler once the view is initialized.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name) override;
    // The zoom commands on the view's window, and the editor page's first scale from the window's
    // client width.
    void ListenToWindow(const RCPtr<LRootWindow>& window);

    // width / (root window scale factor x 1920).
    float GetViewScale(double width) const;
    // The settings panel's scale in a view of that size: the panel's design room fitted into it.
    float GetSettingsScale(double width, double height) const;
    float GetPendingScale() const noexcept { return m_pendingScale; }
    bool IsRescalePending() const noexcept { return m_rescalePending; }
    // Records the view scale of the new width for the next idle call.
    void RecordWidth(int32_t width);
    // The recorded scale applied, under the wait cursor; nothing when none is pending.
    void ApplyPendingRescale();
    // The page at the scale of the view's own width, at once.
    void ApplyScaleOfVisualPart();
    // The settings panel at the scale of the view's size, laid out anew: whenever the view's size
    // changes (the window, the status bar beside it).
    void ScaleSettingsPanel();

    // Returns 1.
    int OnZoomLevelRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

protected:
    ~LDeviceViewZoom() override = default;

private:
    // The editor page at the scale, and with it the settings panel, laid out anew.
    void ScaleEditorPanel(float scale);

    LDeviceView& m_view;
    RCPtr<LNotificationHandler<LDeviceViewZoom>> m_handler;
    float m_pendingScale = 1.0f;
    bool m_rescalePending = false;
};

} // namespace KX
