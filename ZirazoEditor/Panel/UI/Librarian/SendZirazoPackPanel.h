#pragma once
// KX::LSendZirazoPackPanel ("ZirazoEditor.Librarian.SendAllZirazosPanel"): writes the presets of a
// pack into the instrument's 256 stored slots, one at a time from the last slot down, over the
// device view with a progress bar; Close appears when a send fails.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/ProgressBar.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "Panel/UI/ViewWithHandler.h"

#include <cstdint>
#include <vector>

namespace KX {

class LSendZirazoPackPanel : public LViewWithHandler<LSendZirazoPackPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.Librarian.SendAllZirazosPanel";
    static constexpr char kQualifiedClassName[] = "KX::LSendZirazoPackPanel";
    static constexpr WideChar kErrorText[] = u"Error Sending Pack";
    // The quiet time between a send's result and the next send.
    static constexpr int32_t kSendPacingMs = 100;
    // How long a send may stay without its result. The link may block one send for up to its own
    // 10 s send time-out before the result is posted, so this lies above that.
    static constexpr int32_t kSendResultTimeoutMs = 15000;

    // One preset to send: the file and the stored slot it goes to (bank * 16 + preset).
    struct PendingFile {
        WideString path;
        uint32_t slot;
        WideString name; // the preset's, for the player when its send fails
    };

    LSendZirazoPackPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;
    void OnIdle() override;

    // Shows the panel and sends the pack of that name (letter case ignored). E_INVALIDARG, with
    // the panel left as it was, when no pack has the name.
    virtual HRESULT Start(const WideString& packName);

    // Takes the pack editor's send request (NID_SEND_ZIRAZO_PACK_TO_DEVICE_REQ) and starts it.
    int OnSendRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSendResult(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnClose(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    // Tests shorten the pacing and the time-out.
    void SetSendPacing(int32_t milliseconds) noexcept { m_pacingMs = milliseconds; }
    void SetResultTimeout(int32_t milliseconds) noexcept { m_timeoutMs = milliseconds; }

    bool IsSending() const noexcept { return m_sending; }
    bool IsSendPending() const noexcept { return m_pending; }
    const std::vector<PendingFile>& GetFiles() const noexcept { return m_files; }
    const RCPtr<LLabel>& GetInfoLabel() const noexcept { return m_infoLabel; }
    const RCPtr<LProgressBar>& GetProgressBar() const noexcept { return m_progressBar; }
    const RCPtr<LButton>& GetCloseButton() const noexcept { return m_closeButton; }

protected:
    ~LSendZirazoPackPanel() override = default;

private:
    void SendNext();
    // Stops the run with the error text and, under it, the slot the run stopped at and why.
    void Fail(const WideChar* cause);
    // Ends the run: arrow cursor, no idle passes, panel hidden.
    void Finish();
    void SetWindowCursor(const char16_t* name);
    void HoldIdle(bool hold);

    RCPtr<LLabel> m_infoLabel;
    RCPtr<LProgressBar> m_progressBar;
    RCPtr<LButton> m_closeButton;
    RCPtr<LZirazoManager> m_manager;
    std::vector<PendingFile> m_files; // the last goes next
    uint32_t m_total = 0;
    bool m_sending = false;
    bool m_pending = false;
    bool m_idleHeld = false;
    int32_t m_pendingSince = 0;
    int32_t m_nextSendAt = 0;
    int32_t m_pacingMs = kSendPacingMs;
    int32_t m_timeoutMs = kSendResultTimeoutMs;
};

} // namespace KX
