// The device view's preset files: the open and save dialogs with their messages, the commands of
// the file menu and the hot keys, and the live load that the librarian and the editor page ask
// for, carried out a quarter of a second after the last request.

#include "Panel/UI/DeviceViewZirazoFiles.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "Panel/UI/AppString.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"

#include <algorithm>
#include <string>
#include <utility>

namespace KX {

namespace {

constexpr char16_t kFilterSegment1Id[] = u"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_1";
constexpr char16_t kFilterSegment2Id[] = u"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_2";
constexpr char16_t kLoadDialogTitleId[] = u"LOAD_ZIRAZO_DIALOG_TITLE";
constexpr char16_t kSaveDialogTitleId[] = u"SAVE_ZIRAZO_DIALOG_TITLE";
constexpr char16_t kSaveFailedTextId[] = u"SETTINGS_FILE_SAVE_FAILED_MESSAGE";
constexpr char16_t kSaveFailedCaptionId[] = u"SETTINGS_FILE_SAVE_FAILED_CAPTION";

using Member = int (LDeviceViewZirazoFiles::*)(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);

constexpr std::pair<const char16_t*, Member> kFileCommands[] = {
    {u"NID_MENU_FILE_LOAD_ZIRAZO_FROM_FILE", &LDeviceViewZirazoFiles::OnLoadZirazoFromFileRequest},
    {u"NID_MENU_FILE_SAVE_ZIRAZO_TO_FILE", &LDeviceViewZirazoFiles::OnSaveZirazoToFileRequest},
    {u"NID_OPEN_ZIRAZO_FILE_REQ", &LDeviceViewZirazoFiles::OnLoadZirazoFromFileRequest},
};

// The application's own hot keys (Ctrl+O, Ctrl+S) send their commands to the application's
// center, not to the window's queue the menu posts to.
constexpr std::pair<const char16_t*, Member> kFileHotKeys[] = {
    {u"NID_MENU_FILE_LOAD_ZIRAZO_FROM_FILE", &LDeviceViewZirazoFiles::OnLoadZirazoFromFileHotKey},
    {u"NID_MENU_FILE_SAVE_ZIRAZO_TO_FILE", &LDeviceViewZirazoFiles::OnSaveZirazoToFileHotKey},
};

WideString AppText(const char16_t* id) { return GetAppString(WideString(id)); }

} // namespace

LDeviceViewZirazoFiles::LDeviceViewZirazoFiles(LDeviceView& view)
    : m_view(view), m_handler(new LNotificationHandler<LDeviceViewZirazoFiles>(this))
{
}

void LDeviceViewZirazoFiles::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                 const RCPtr<LNotification>& notification)
{
    if (m_view.IsInitialized())
        m_handler->Dispatch(distributor, notification);
}

HRESULT LDeviceViewZirazoFiles::UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                       const WideChar* name)
{
    m_handler->UnregisterNotification(distributor.Get(), name);
    return LNotificationClient::UnregisterNotification(distributor, name);
}

void LDeviceViewZirazoFiles::ListenToApplication(const RCPtr<LNotificationDistributor>& center)
{
    // Of several requests before one drain only the latest is delivered.
    m_handler->RegisterNotification(&LDeviceViewZirazoFiles::OnLoadZirazoFileInLiveEditor, center,
        VX21_LOAD_ZIRAZO_FILE_IN_LIVE_EDITOR_NOTIFICATION, 1);
    for (const auto& [name, member] : kFileHotKeys)
        m_handler->RegisterNotification(member, center, name, 0);
}

void LDeviceViewZirazoFiles::ListenToWindow(const RCPtr<LNotificationDistributor>& window)
{
    for (const auto& [name, member] : kFileCommands)
        m_handler->RegisterNotification(member, window, name, 0);
}

WideString LDeviceViewZirazoFiles::GetZirazoFileWildcard() const { return WideString(u"*.") + m_view.GetZirazoFileExtension(); }

WideString LDeviceViewZirazoFiles::GetZirazoFileFilter() const
{
    const WideString extension = m_view.GetZirazoFileExtension();
    return AppText(kFilterSegment1Id) + extension + WideString(u")|*.") + extension + AppText(kFilterSegment2Id);
}

// The choosers start in the folder the player last opened or saved a preset in.
WideString LDeviceViewZirazoFiles::LastFolder() const
{
    const RCPtr<LZirazoManager>& manager = m_view.GetZirazoManager();
    return manager ? manager->GetZirazoLastFolderPath(m_view.GetServices()) : WideString();
}

// The shown preset's name as a file name: a folder separator in it would name another folder.
WideString LDeviceViewZirazoFiles::ProposedFileName() const
{
    std::u16string name(m_view.GetCurrentZirazoName().GetConstBuffer());
    std::replace(name.begin(), name.end(), u'/', u'-');
    return WideString(name.c_str());
}

HRESULT LDeviceViewZirazoFiles::ShowLoadZirazoDialog(WideString& path)
{
    m_fileDialog = RCPtr<LFileDialog>(new LFileDialog(LastFolder()));
    const HRESULT code = m_fileDialog->ShowOpenDialog(GetZirazoFileFilter(), m_view.GetZirazoFileExtension(),
                                                      AppText(kLoadDialogTitleId), false);
    if (code < 0)
        return code;
    path = m_fileDialog->GetFilePath();
    if (const RCPtr<LZirazoManager>& manager = m_view.GetZirazoManager())
        manager->SetZirazoLastFolderPath(m_view.GetServices(), m_fileDialog->GetFolder());
    return code;
}

HRESULT LDeviceViewZirazoFiles::ShowSaveZirazoDialog(WideString& path)
{
    m_fileDialog = RCPtr<LFileDialog>(new LFileDialog(LastFolder()));
    // The dialog appends the extension (not the wildcard) to a name typed without one.
    const HRESULT code = m_fileDialog->ShowSaveDialog(GetZirazoFileFilter(), m_view.GetZirazoFileExtension(),
                                                      AppText(kSaveDialogTitleId), ProposedFileName(), -1);
    if (code >= 0)
        path = m_fileDialog->GetFilePath();
    return code;
}

HRESULT LDeviceViewZirazoFiles::LoadZirazoFromFileDialog()
{
    // The file's values go to the instrument through the engine, which takes none while it is away:
    // the player is told before choosing a file, not left with a load that did nothing.
    if (m_view.RefuseWhileDisconnected(u"Load From File"))
        return E_FAIL;
    WideString path;
    const HRESULT code = ShowLoadZirazoDialog(path);
    if (code >= 0)
        m_view.LoadZirazoFile(path);
    return code;
}

HRESULT LDeviceViewZirazoFiles::SaveZirazoToFileDialog()
{
    WideString path;
    HRESULT code = ShowSaveZirazoDialog(path);
    if (code < 0)
        return code;
    const RCPtr<LZirazoManager>& manager = m_view.GetZirazoManager();
    code = manager ? manager->WriteCurrentZirazoFile(path) : E_FAIL;
    if (manager)
        manager->SetZirazoLastFolderPath(m_view.GetServices(), m_fileDialog->GetFolder());
    // A failed write leaves the old file whole; the user is told that nothing was saved.
    if (code < 0)
        m_view.ShowAppMessage(kSaveFailedTextId, kSaveFailedCaptionId);
    return code;
}

// ---------------------------------------------------------------- commands

int LDeviceViewZirazoFiles::OnLoadZirazoFromFileRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    LoadZirazoFromFileDialog();
    return 1;
}

int LDeviceViewZirazoFiles::OnSaveZirazoToFileRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    SaveZirazoToFileDialog();
    return 1;
}

int LDeviceViewZirazoFiles::OnLoadZirazoFromFileHotKey(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (IsViewWindowInFront())
        LoadZirazoFromFileDialog();
    return 1;
}

int LDeviceViewZirazoFiles::OnSaveZirazoToFileHotKey(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (IsViewWindowInFront())
        SaveZirazoToFileDialog();
    return 1;
}

bool LDeviceViewZirazoFiles::IsViewWindowInFront() const
{
    const LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const RCPtr<LRootWindow> active = app ? app->GetActiveRootWindow() : RCPtr<LRootWindow>();
    return !active || active.Get() == m_view.GetRootWindowRef().Get();
}

// ---------------------------------------------------------------- the live load

int LDeviceViewZirazoFiles::OnLoadZirazoFileInLiveEditor(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* request = notification ? dynamic_cast<const LoadZirazoFileInLiveEditorPayload*>(notification->GetPayload().Get()) : nullptr;
    if (request == nullptr)
        return 1;
    m_pendingPath = request->path;
    m_pendingLoadTimer.Stop();
    m_pendingLoadTimer.Start();
    m_view.UpdateIdleRequest();
    return 1;
}

void LDeviceViewZirazoFiles::LoadPendingFileWhenDue()
{
    if (m_pendingPath.IsEmpty() || m_pendingLoadTimer.GetElapsed() <= kPendingLoadDelayMicroseconds)
        return;
    const WideString path = m_pendingPath;
    m_pendingPath = WideString();
    m_pendingLoadTimer.Stop();
    m_view.UpdateIdleRequest();
    m_view.LoadZirazoFile(path);
}

} // namespace KX
