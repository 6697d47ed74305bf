#pragma once
// KX::LCreateLibraryPackFromDevicePanel ("ZirazoEditor.Librarian.CreateLibraryPackFromDevicePanel"):
// builds a pack from the instrument's 256 stored presets. The setup step asks for the prefix of
// the new preset names; the progress step fetches one preset at a time, writes each as a preset
// file in a folder of its own, enters the files into the preset library and adds the pack.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/ProgressBar.h"
#include "KXFramework/Controls/TextBox.h"
#include "Panel/Engine/Librarian/PackDescriptor.h"
#include "Panel/Engine/Librarian/PackSlots.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "Panel/UI/ViewWithHandler.h"

#include <array>
#include <cstdint>
#include <vector>

struct PatchMainRecord;
struct PatchSequenceRecord;

namespace KX {

class IApplicationServices;

inline constexpr WideChar NID_SEND_LIBRARY_PACK_COMPLETION_NOTIFICATION[] =
    u"NID_SEND_LIBRARY_PACK_COMPLETION_NOTIFICATION";

class LCreateLibraryPackFromDevicePanel : public LViewWithHandler<LCreateLibraryPackFromDevicePanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.Librarian.CreateLibraryPackFromDevicePanel";
    static constexpr char kQualifiedClassName[] = "KX::LCreateLibraryPackFromDevicePanel";
    // The prefix leaves room for "-B16P16" within the 24 characters of a preset name.
    static constexpr int32_t kPrefixMaxLength = 17;
    // How long one request may stay without its answer before the build ends.
    static constexpr int32_t kAnswerTimeoutMs = 15000;
    static constexpr WideChar kPackAuthor[] = u"Unknown";
    static constexpr WideChar kTimeoutText[] =
        u"The instrument did not answer. No pack was created and nothing was added to the library.";
    static constexpr WideChar kErrorCaption[] = u"Error Creating Pack";
    // A build's own folder under the documents folder: the stem and a number.
    static constexpr WideChar kBuildFolderStem[] = u"PackBuild-";

    // Deletes the build folders ("PackBuild-" and a number) under the folder, which only a build
    // that was ended by a kill or a crash leaves behind; any other folder stays.
    static void RemoveStaleBuildFolders(const WideString& parent);

    struct ReceivedZirazoData {
        bool received = false;
        bool written = false;
        WideString path;
        WideString name;
    };

    // The entry name of a slot (0 to 255): prefix + "-B<bank>P<preset>", both from 1.
    static WideString SlotEntryName(const WideString& prefix, uint32_t slot);
    // Whether a build with the prefix may start: a prefix of the preset-name rule, at most 17
    // characters, none of whose 256 names the preset library holds (letter case ignored).
    static bool IsUsablePrefix(const WideString& prefix);

    LCreateLibraryPackFromDevicePanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;
    void OnIdle() override;

    // Shows the setup step for a new pack of that name; E_FAIL while a build is receiving.
    virtual HRESULT Start(const WideString& packName);

    int OnPrefixChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnNext(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnCancel(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnZirazoReceived(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // Writes the decoded preset as a preset file with an empty author text.
    HRESULT WriteReceivedZirazoFile(const PatchMainRecord& main, const PatchSequenceRecord& sequence,
                                    const WideString& path);

    // Tests shorten the time-out.
    void SetAnswerTimeout(int32_t milliseconds) noexcept { m_timeoutMs = milliseconds; }

    bool IsReceiving() const noexcept { return m_receiving; }
    uint32_t GetReceivedCount() const noexcept { return m_receivedCount; }
    const WideString& GetBuildFolder() const noexcept { return m_folder; }
    const RCPtr<LPanel>& GetSetupPanel() const noexcept { return m_setupPanel; }
    const RCPtr<LPanel>& GetProgressPanel() const noexcept { return m_progressPanel; }
    const RCPtr<LLabel>& GetInfoLabel() const noexcept { return m_infoLabel; }
    const RCPtr<LProgressBar>& GetProgressBar() const noexcept { return m_progressBar; }
    const RCPtr<LTextBox>& GetPrefixTextBox() const noexcept { return m_prefixBox; }
    const RCPtr<LButton>& GetNextButton() const noexcept { return m_nextButton; }
    const RCPtr<LButton>& GetCancelButton() const noexcept { return m_cancelButton; }

protected:
    ~LCreateLibraryPackFromDevicePanel() override = default;

private:
    HRESULT BeginReceiving();
    void RequestNext();
    void CompleteBuild();
    // The pack was not added: why, and the slots whose presets the library does not hold.
    // The slots whose presets were not kept, how many presets of the build the library holds, and
    // whether the library document refused the batch.
    void TellPackNotBuilt(const std::vector<MissingPackSlot>& missing, uint32_t kept, bool documentNotSaved);
    // Stops receiving: the answers' registration, the idle passes and the wait cursor go.
    void StopReceiving();
    // Ends a build that cannot finish: the message, the panel hidden, its folder deleted.
    void AbortBuild(const WideChar* text);
    void RemoveBuildFolder();
    void SetWindowCursor(const char16_t* name);

    RCPtr<LPanel> m_setupPanel, m_progressPanel;
    RCPtr<LLabel> m_infoLabel;
    RCPtr<LProgressBar> m_progressBar;
    RCPtr<LTextBox> m_prefixBox;
    RCPtr<LButton> m_nextButton, m_cancelButton;
    RCPtr<LZirazoManager> m_manager;
    std::array<ReceivedZirazoData, kPackZirazoCount> m_slots;
    WideString m_prefix;
    WideString m_folder; // the build's own folder, empty when there is none
    WideString m_packName;
    uint32_t m_receivedCount = 0;
    uint32_t m_requestedSlot = 0;
    bool m_receiving = false;
    bool m_pending = false;
    int32_t m_requestedAt = 0;
    int32_t m_timeoutMs = kAnswerTimeoutMs;
    // The application's services the main control hands down; taken first in Initialize.
    IApplicationServices* m_services = nullptr;
};

} // namespace KX
