// The view scale and the zoom: the editor page is drawn for a width of 1920 and scaled to the
// device view's width. A resize only records the new scale; the next idle call applies it once,
// under the wait cursor. The zoom commands change the application's scale and apply at once.

#include "Panel/UI/DeviceView.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/RootWindow.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/UI/EditorPanel.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace KX {

namespace {

using Member = int (LDeviceView::*)(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);

constexpr std::pair<const char16_t*, float> kZoomLevels[] = {
    {u"NID_ZOOM_LEVEL_50_PERCENT_REQ", 0.5f},   {u"NID_ZOOM_LEVEL_60_PERCENT_REQ", 0.6f},
    {u"NID_ZOOM_LEVEL_75_PERCENT_REQ", 0.75f},  {u"NID_ZOOM_LEVEL_80_PERCENT_REQ", 0.8f},
    {u"NID_ZOOM_LEVEL_100_PERCENT_REQ", 1.0f},  {u"NID_ZOOM_LEVEL_125_PERCENT_REQ", 1.25f},
    {u"NID_ZOOM_LEVEL_150_PERCENT_REQ", 1.5f},  {u"NID_ZOOM_LEVEL_175_PERCENT_REQ", 1.75f},
    {u"NID_ZOOM_LEVEL_200_PERCENT_REQ", 2.0f},
};

constexpr std::pair<const char16_t*, Member> kFileCommands[] = {
    {u"NID_MENU_FILE_LOAD_ZIRAZO_FROM_FILE", &LDeviceView::OnLoadZirazoFromFileRequest},
    {u"NID_MENU_FILE_SAVE_ZIRAZO_TO_FILE", &LDeviceView::OnSaveZirazoToFileRequest},
    {u"NID_OPEN_ZIRAZO_FILE_REQ", &LDeviceView::OnLoadZirazoFromFileRequest},
    {u"NID_SAVE_CURRENT_ZIRAZO_TO_NEW_LIBRAY_ENTRY_REQ", &LDeviceView::OnSaveCurrentZirazoToNewLibraryEntryRequest},
    {u"NID_SAVE_CURRENT_ZIRAZO_TO_LIBRARY_REQ", &LDeviceView::OnSaveCurrentZirazoToLibraryRequest},
};

// The application's own hot keys (Ctrl+O, Ctrl+S) send their commands to the application's
// center, not to the window's queue the menu posts to.
constexpr std::pair<const char16_t*, Member> kFileHotKeys[] = {
    {u"NID_MENU_FILE_LOAD_ZIRAZO_FROM_FILE", &LDeviceView::OnLoadZirazoFromFileHotKey},
    {u"NID_MENU_FILE_SAVE_ZIRAZO_TO_FILE", &LDeviceView::OnSaveZirazoToFileHotKey},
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

void LDeviceView::InitializeZirazoFilesAndScale()
{
    constexpr uint32_t latestOnly = LNotificationDistributor::kLatestPostedOnly;
    if (const RCPtr<LNotificationCenter> library = GetNamedNotificationCenter(kZirazoLibraryCenterName))
        m_handler->RegisterNotification(&LDeviceView::OnZirazoLibraryEntryModified, RCPtr<LNotificationDistributor>(library.Get()),
                                        NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED, latestOnly);
    if (const RCPtr<LNotificationCenter> application = LFrameworkApp::GetApplicationNotificationCenter())
        for (const auto& [name, member] : kFileHotKeys)
            m_handler->RegisterNotification(member, RCPtr<LNotificationDistributor>(application.Get()), name, 0);
    ApplyScaleOfVisualPart();
}

void LDeviceView::RegisterZirazoFileCommands(const RCPtr<LNotificationDistributor>& window)
{
    for (const auto& [name, member] : kFileCommands)
        m_handler->RegisterNotification(member, window, name, 0);
    for (const auto& [name, factor] : kZoomLevels)
        m_handler->RegisterNotification(&LDeviceView::OnZoomLevelRequest, window, name, 0);
    // The window's client width (re-read from the OS window) gives the first scale in the window.
    if (const RCPtr<LRootWindow> root = GetRootWindowRef()) {
        m_pendingScale = GetViewScale(root->GetWindowRect().width);
        if (m_editorPanel)
            m_editorPanel->SetScaleFactor(m_pendingScale);
    }
}

float LDeviceView::GetViewScale(double width) const
{
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    const double factor = root ? root->GetScaleFactor() : 1.0;
    return static_cast<float>(width) / (static_cast<float>(factor) * kDesignWidth);
}

void LDeviceView::ApplyScaleOfVisualPart()
{
    m_pendingScale = GetViewScale(GetVisualPartRect(-1).width);
    ScaleEditorPanel(m_pendingScale);
}

// A scale reaches the page's parts only when they are laid out again. The page itself keeps the
// view's size, so nothing lays them out by itself: without this the resize that follows would,
// with this scale, one resize late.
void LDeviceView::ScaleEditorPanel(float scale)
{
    if (!m_editorPanel || !(scale > 0.0f))
        return;
    m_editorPanel->SetScaleFactor(scale);
    LayOutTree(*m_editorPanel);
}

HRESULT LDeviceView::SyncWindowRect(int32_t width, int32_t height)
{
    if (IsInitialized()) {
        m_pendingScale = GetViewScale(width);
        m_rescalePending = m_pendingScale > 0.0f;
        UpdateIdleRequest();
    }
    return LControl::SyncWindowRect(width, height);
}

int LDeviceView::OnZoomLevelRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!notification)
        return 1;
    const std::u16string_view name(notification->GetName().GetConstBuffer());
    const auto* level = std::find_if(std::begin(kZoomLevels), std::end(kZoomLevels),
                                     [&](const auto& entry) { return name == entry.first; });
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    if (level == std::end(kZoomLevels) || app == nullptr || !root)
        return 1;
    const double oldScale = root->GetScaleFactor();
    app->SetUIScale(level->second);
    if (LControl* top = GetRootControl())
        top->SetScaleXY(oldScale, level->second);
    ApplyScaleOfVisualPart();
    return 1;
}

} // namespace KX
