// The view scale and the zoom: a resize records the scale of the new width, the idle call after
// it applies that scale once; a zoom command applies the application's new scale at once.

#include "Panel/UI/DeviceViewZoom.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/EditorPanel.h"
#include "Panel/UI/GlobalSettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

namespace KX {

namespace {

constexpr std::pair<const char16_t*, float> kZoomLevels[] = {
    {u"NID_ZOOM_LEVEL_50_PERCENT_REQ", 0.5f},   {u"NID_ZOOM_LEVEL_60_PERCENT_REQ", 0.6f},
    {u"NID_ZOOM_LEVEL_75_PERCENT_REQ", 0.75f},  {u"NID_ZOOM_LEVEL_80_PERCENT_REQ", 0.8f},
    {u"NID_ZOOM_LEVEL_100_PERCENT_REQ", 1.0f},  {u"NID_ZOOM_LEVEL_125_PERCENT_REQ", 1.25f},
    {u"NID_ZOOM_LEVEL_150_PERCENT_REQ", 1.5f},  {u"NID_ZOOM_LEVEL_175_PERCENT_REQ", 1.75f},
    {u"NID_ZOOM_LEVEL_200_PERCENT_REQ", 2.0f},
};

// Every control of the tree laid out again, parents first. A control whose rectangle stays the
// same answers at once, so the controls a parent's new size laid out already cost little.
void LayOutTree(LControl& control)
{
    control.UpdateLayout();
    for (uint32_t index = 0; index < control.GetChildCount(); ++index)
        if (const RCPtr<LControl> child = control.GetChildAt(index))
            LayOutTree(*child);
}

} // namespace

LDeviceViewZoom::LDeviceViewZoom(LDeviceView& view) : m_view(view), m_handler(new LNotificationHandler<LDeviceViewZoom>(this))
{
}

void LDeviceViewZoom::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                          const RCPtr<LNotification>& notification)
{
    if (m_view.IsInitialized())
        m_handler->Dispatch(distributor, notification);
}

HRESULT LDeviceViewZoom::UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name)
{
    m_handler->UnregisterNotification(distributor.Get(), name);
    return LNotificationClient::UnregisterNotification(distributor, name);
}

void LDeviceViewZoom::ListenToWindow(const RCPtr<LRootWindow>& window)
{
    const RCPtr<LNotificationDistributor> distributor(window.Get());
    for (const auto& [name, factor] : kZoomLevels)
        m_handler->RegisterNotification(&LDeviceViewZoom::OnZoomLevelRequest, distributor, name, 0);
    // The window's client width (re-read from the OS window) gives the first scale in the window.
    m_pendingScale = GetViewScale(window->GetWindowRect().width);
    if (const RCPtr<LEditorPanel>& editor = m_view.GetEditorPanel())
        editor->SetScaleFactor(m_pendingScale);
}

float LDeviceViewZoom::GetViewScale(double width) const
{
    const RCPtr<LRootWindow> root = m_view.GetRootWindowRef();
    const double factor = root ? root->GetScaleFactor() : 1.0;
    return static_cast<float>(width) / (static_cast<float>(factor) * LDeviceView::kDesignWidth);
}

float LDeviceViewZoom::GetSettingsScale(double width, double height) const
{
    const RCPtr<LRootWindow> root = m_view.GetRootWindowRef();
    const float factor = root ? static_cast<float>(root->GetScaleFactor()) : 1.0f;
    return std::min(static_cast<float>(width) / (factor * LDeviceView::kSettingsDesignWidth),
                    static_cast<float>(height) / (factor * LDeviceView::kSettingsDesignHeight));
}

void LDeviceViewZoom::ApplyScaleOfVisualPart()
{
    m_pendingScale = GetViewScale(m_view.GetVisualPartRect(-1).width);
    ScaleEditorPanel(m_pendingScale);
}

// A scale reaches the page's parts only when they are laid out again. The page itself keeps the
// view's size, so nothing lays them out by itself: without this the resize that follows would,
// with this scale, one resize late.
void LDeviceViewZoom::ScaleEditorPanel(float scale)
{
    const RCPtr<LEditorPanel>& editor = m_view.GetEditorPanel();
    if (!editor || !(scale > 0.0f))
        return;
    editor->SetScaleFactor(scale);
    LayOutTree(*editor);
    ScaleSettingsPanel();
}

// The panel's place and size are in its own units too: it stays whole in a small view and fills a
// large one as it fills the view it was laid out for.
void LDeviceViewZoom::ScaleSettingsPanel()
{
    const RCPtr<LGlobalSettingsPanel>& settings = m_view.GetGlobalSettingsPanel();
    const PointT<double> size = m_view.GetSize();
    const float scale = GetSettingsScale(size.x, size.y);
    if (!settings || !(scale > 0.0f) || !std::isfinite(scale))
        return;
    settings->SetScaleFactor(scale);
    LayOutTree(*settings);
}

void LDeviceViewZoom::RecordWidth(int32_t width)
{
    m_pendingScale = GetViewScale(width);
    m_rescalePending = m_pendingScale > 0.0f;
}

void LDeviceViewZoom::ApplyPendingRescale()
{
    if (!m_rescalePending)
        return;
    void* wait = GetNamedCursor(WideString(UI_CURSOR_WAIT));
    const RCPtr<LRootWindow> window = m_view.GetRootWindowRef();
    if (window)
        window->SetCursor(wait);
    ScaleEditorPanel(m_pendingScale);
    if (window) {
        window->ProcessLayoutQueue(0x7FFFFFFFu);
        window->SetCursorByName(WideString(u"UI_CURSOR_ARROW"));
    }
    m_rescalePending = false;
}

int LDeviceViewZoom::OnZoomLevelRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!notification)
        return 1;
    const std::u16string_view name(notification->GetName().GetConstBuffer());
    const auto* level = std::find_if(std::begin(kZoomLevels), std::end(kZoomLevels),
                                     [&](const auto& entry) { return name == entry.first; });
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const RCPtr<LRootWindow> root = m_view.GetRootWindowRef();
    if (level == std::end(kZoomLevels) || app == nullptr || !root)
        return 1;
    const double oldScale = root->GetScaleFactor();
    app->SetUIScale(level->second);
    if (LControl* top = m_view.GetRootControl())
        top->SetScaleXY(oldScale, level->second);
    ApplyScaleOfVisualPart();
    return 1;
}

} // namespace KX
