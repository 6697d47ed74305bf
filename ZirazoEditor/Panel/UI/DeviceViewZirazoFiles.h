#pragma once
// KX::LDeviceViewZirazoFiles: the device view's preset-file commands. It answers the file menu's
// and the hot keys' load and save (through the open and save dialogs), and the live load that the
// librarian and the editor page ask for, carried out by the view's idle call a quarter of a second
// after the last request, so that a quick run of requests (previous/next held down) loads only
// the last one. The view owns it and loads the chosen file (LDeviceView::LoadZirazoFile).

#include "KXFramework/Controls/FileDialog.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationHandler.h"
#include "KXFramework/System/Timing.h"

namespace KX {

class LDeviceView;

class LDeviceViewZirazoFiles : public LNotificationClient {
public:
    // How long a requested preset file waits before it is loaded.
    static constexpr int64_t kPendingLoadDelayMicroseconds = 250000;

    explicit LDeviceViewZirazoFiles(LDeviceView& view);

    // Dispatches to the handlers once the view is initialized.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name) override;
    // The live load and the hot keys, on the application's center.
    void ListenToApplication(const RCPtr<LNotificationDistributor>& center);
    // The file menu's commands, on the view's window.
    void ListenToWindow(const RCPtr<LNotificationDistributor>& window);

    // "*." and the view's preset file extension.
    WideString GetZirazoFileWildcard() const;
    WideString GetZirazoFileFilter() const;
    // The open and save dialogs of preset files: 0 with the chosen path, negative when cancelled.
    // The open dialog stores the chosen file's folder as the last preset folder.
    HRESULT ShowLoadZirazoDialog(WideString& path);
    HRESULT ShowSaveZirazoDialog(WideString& path);
    // Asks for a file and loads it; the dialog's result.
    HRESULT LoadZirazoFromFileDialog();
    // Asks for a file and writes the current preset into it; a failed write is said in a
    // message box and returned. The chosen folder is stored either way.
    HRESULT SaveZirazoToFileDialog();
    const RCPtr<LFileDialog>& GetFileDialog() const noexcept { return m_fileDialog; }

    const WideString& GetPendingZirazoFilePath() const noexcept { return m_pendingPath; }
    bool IsLoadPending() const noexcept { return !m_pendingPath.IsEmpty(); }
    // The requested file, once it has waited long enough; nothing before.
    void LoadPendingFileWhenDue();

    // ------------------------------------------------------------ handlers (each returns 1)
    int OnLoadZirazoFromFileRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSaveZirazoToFileRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // The same commands from the application's hot keys: acted on only when the key was pressed
    // in the view's window (not in a dialog over it).
    int OnLoadZirazoFromFileHotKey(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSaveZirazoToFileHotKey(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnLoadZirazoFileInLiveEditor(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

protected:
    ~LDeviceViewZirazoFiles() override = default;

private:
    WideString LastFolder() const;
    WideString ProposedFileName() const;
    // Whether no other window of the application is the active one.
    bool IsViewWindowInFront() const;

    LDeviceView& m_view;
    RCPtr<LNotificationHandler<LDeviceViewZirazoFiles>> m_handler;
    RCPtr<LFileDialog> m_fileDialog;
    WideString m_pendingPath;
    Stopwatch m_pendingLoadTimer;
};

} // namespace KX
