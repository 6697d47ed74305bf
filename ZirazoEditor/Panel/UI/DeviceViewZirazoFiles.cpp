// The device view's preset files: the open and save dialogs, the load into the engine and the
// panels with its messages, the export of the current preset, and the live load that the
// librarian and the editor page ask for, carried out a quarter of a second after the last request.

#include "Panel/UI/DeviceView.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/Controls/FileDialog.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/AppString.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/Engine/PatchRecordLoading.h"
#include "Panel/UI/EditorPanel.h"
#include "Panel/UI/SequenceEditPanel.h"

namespace KX {

namespace {

constexpr char16_t kFilterSegment1Id[] = u"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_1";
constexpr char16_t kFilterSegment2Id[] = u"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_2";
constexpr char16_t kLoadDialogTitleId[] = u"LOAD_ZIRAZO_DIALOG_TITLE";
constexpr char16_t kSaveDialogTitleId[] = u"SAVE_ZIRAZO_DIALOG_TITLE";
constexpr char16_t kSaveFailedTextId[] = u"SETTINGS_FILE_SAVE_FAILED_MESSAGE";
constexpr char16_t kSaveFailedCaptionId[] = u"SETTINGS_FILE_SAVE_FAILED_CAPTION";
constexpr uint32_t kErrorIcon = 0x10;

WideString AppText(const char16_t* id) { return GetAppString(WideString(id)); }

LRootModuleEngine* Engine()
{
    IEngineApplication* application = GetEngineApplication();
    return application != nullptr ? application->GetEngine() : nullptr;
}

} // namespace

WideString LDeviceView::GetZirazoFileExtension() const { return WideString(kZirazoFileExtensionName); }

WideString LDeviceView::GetZirazoFileWildcard() const { return WideString(u"*.") + GetZirazoFileExtension(); }

WideString LDeviceView::GetZirazoFileFilter() const
{
    const WideString extension = GetZirazoFileExtension();
    return AppText(kFilterSegment1Id) + extension + WideString(u")|*.") + extension + AppText(kFilterSegment2Id);
}

HRESULT LDeviceView::ShowLoadZirazoDialog(WideString& path)
{
    m_fileDialog = RCPtr<LFileDialog>(new LFileDialog(WideString()));
    const HRESULT code = m_fileDialog->ShowOpenDialog(GetZirazoFileFilter(), GetZirazoFileExtension(),
                                                      AppText(kLoadDialogTitleId), false);
    if (code < 0)
        return code;
    path = m_fileDialog->GetFilePath();
    if (m_zirazoManager)
        m_zirazoManager->SetZirazoLastFolderPath(m_fileDialog->GetFolder());
    return code;
}

HRESULT LDeviceView::ShowSaveZirazoDialog(WideString& path)
{
    m_fileDialog = RCPtr<LFileDialog>(new LFileDialog(WideString()));
    // The dialog appends the extension (not the wildcard) to a name typed without one.
    const HRESULT code = m_fileDialog->ShowSaveDialog(GetZirazoFileFilter(), GetZirazoFileExtension(),
                                                      AppText(kSaveDialogTitleId), -1);
    if (code >= 0)
        path = m_fileDialog->GetFilePath();
    return code;
}

HRESULT LDeviceView::LoadZirazoFromFileDialog()
{
    WideString path;
    const HRESULT code = ShowLoadZirazoDialog(path);
    if (code >= 0)
        LoadZirazoFile(path);
    return code;
}

HRESULT LDeviceView::SaveZirazoToFileDialog()
{
    WideString path;
    HRESULT code = ShowSaveZirazoDialog(path);
    if (code < 0)
        return code;
    code = m_zirazoManager ? m_zirazoManager->WriteCurrentZirazoFile(path) : E_FAIL;
    if (m_zirazoManager)
        m_zirazoManager->SetZirazoLastFolderPath(m_fileDialog->GetFolder());
    // A failed write leaves the old file whole; the user is told that nothing was saved.
    if (code < 0)
        ShowAppMessage(kSaveFailedTextId, kSaveFailedCaptionId);
    return code;
}

HRESULT LDeviceView::LoadZirazoFile(const WideString& path)
{
    Array<ParamRange> ranges;
    ranges.Add(ParamRange{0, kZirazoLoadParamCount});
    Array<int32_t> excluded;
    if (LRootModuleEngine* engine = Engine()) {
        VariantFast useVolume;
        engine->GetParamValue(LRootModuleEngine::ParamKey{kUseZirazoVolumeParamID, VariantFast()}, useVolume);
        if (!useVolume.GetBool())
            excluded.Add(kZirazoVolumeParamID);
    }
    if (!m_zirazoManager)
        return E_FAIL;
    m_zirazoManager->SetExcludedParamIds(excluded, true);
    const int32_t code = m_zirazoManager->LoadCurrentZirazoFile(path, ranges);
    if (code == kZirazoLoadOk) {
        // The panels show what the engine now holds, the excluded values included.
        PatchMainRecord patch{};
        PatchSequenceRecord sequence{};
        if (Succeeded(BuildPatchRecordFromEngine(patch, sequence))) {
            if (m_editorPanel)
                m_editorPanel->UpdateFromPatchRecord(patch);
            if (auto* sequencer = dynamic_cast<LSequenceEditPanel*>(m_sequencePanel.Get()))
                sequencer->UpdateFromPatchRecord(sequence);
        }
    } else {
        ShowZirazoFileLoadMessage(code, &GetAppString);
    }
    return code;
}

void LDeviceView::ShowAppMessage(const char16_t* textId, const char16_t* captionId)
{
    if (IEngineApplication* application = GetEngineApplication())
        application->ShowMessageBox(AppText(textId), AppText(captionId), kErrorIcon);
}

// ---------------------------------------------------------------- commands

int LDeviceView::OnLoadZirazoFromFileRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    LoadZirazoFromFileDialog();
    return 1;
}

int LDeviceView::OnSaveZirazoToFileRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    SaveZirazoToFileDialog();
    return 1;
}

int LDeviceView::OnLoadZirazoFromFileHotKey(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (IsOwnWindowInFront())
        LoadZirazoFromFileDialog();
    return 1;
}

int LDeviceView::OnSaveZirazoToFileHotKey(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (IsOwnWindowInFront())
        SaveZirazoToFileDialog();
    return 1;
}

bool LDeviceView::IsOwnWindowInFront() const
{
    const LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const RCPtr<LRootWindow> active = app ? app->GetActiveRootWindow() : RCPtr<LRootWindow>();
    return !active || active.Get() == GetRootWindowRef().Get();
}

// ---------------------------------------------------------------- the live load

int LDeviceView::OnLoadZirazoFileInLiveEditor(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* request = notification ? dynamic_cast<const LoadZirazoFileInLiveEditorPayload*>(notification->GetPayload().Get()) : nullptr;
    if (request == nullptr)
        return 1;
    m_pendingZirazoFilePath = request->path;
    m_pendingLoadTimer.Stop();
    m_pendingLoadTimer.Start();
    UpdateIdleRequest();
    return 1;
}

void LDeviceView::UpdateIdleRequest()
{
    const bool wanted = m_rescalePending || !m_pendingZirazoFilePath.IsEmpty();
    if (wanted == m_idleRequested)
        return;
    if (wanted)
        m_idleRequested = Succeeded(StartIdleNotifications());
    else {
        StopIdleNotifications();
        m_idleRequested = false;
    }
}

void LDeviceView::OnIdle()
{
    if (m_rescalePending) {
        void* wait = GetNamedCursor(WideString(UI_CURSOR_WAIT));
        const RCPtr<LRootWindow> window = GetRootWindowRef();
        if (window)
            window->SetCursor(wait);
        ScaleEditorPanel(m_pendingScale);
        if (window) {
            window->ProcessLayoutQueue(0x7FFFFFFFu);
            window->SetCursorByName(WideString(u"UI_CURSOR_ARROW"));
        }
        m_rescalePending = false;
        UpdateIdleRequest();
        // A pending load waits for the next idle call.
        return;
    }
    if (m_pendingZirazoFilePath.IsEmpty() || m_pendingLoadTimer.GetElapsed() <= kPendingLoadDelayMicroseconds)
        return;
    const WideString path = m_pendingZirazoFilePath;
    m_pendingZirazoFilePath = WideString();
    m_pendingLoadTimer.Stop();
    UpdateIdleRequest();
    LoadZirazoFile(path);
}

} // namespace KX
