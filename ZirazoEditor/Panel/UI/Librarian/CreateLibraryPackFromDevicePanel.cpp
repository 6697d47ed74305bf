/*
 * Builds a library pack by asking the device for its presets slot by slot. Start shows the setup
 * step, where a usable name prefix enables the next button; OnNext makes a temporary folder and
 * BeginReceiving starts the idle loop. OnIdle then keeps one request outstanding, and
 * OnZirazoReceived writes each answer to a file and marks its slot in m_slots. The last slot leads
 * to CompleteBuild, which imports the files, adds the pack and removes the folder; a request left
 * unanswered too long leads to AbortBuild. m_receiving guards the whole run, and m_pending the
 * single request within it.
 */
#include "Panel/UI/Librarian/CreateLibraryPackFromDevicePanel.h"

#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackSlots.h"
#include "Panel/Engine/Librarian/SysexDumpFile.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"
#include "Panel/UI/EditorSectionPanel.h"

#include <algorithm>
#include <vector>

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LCreateLibraryPackFromDevicePanel::Initialize";
constexpr char kSource[] = "CreateLibraryPackFromDevicePanel";

using Panel = LCreateLibraryPackFromDevicePanel;

// The unsigned subtraction keeps the comparison right when the millisecond clock wraps: with
// moment 2147483647 and now -2147483647 the difference is 2, so the moment counts as reached. It
// holds while the two times lie less than half the 32-bit range apart.
bool Reached(int32_t now, int32_t moment) { return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(moment)) >= 0; }

RCPtr<LNotificationDistributor> ApplicationCenter()
{
    const RCPtr<LNotificationCenter> center = GetNamedNotificationCenter(ApplicationCenterName);
    return RCPtr<LNotificationDistributor>(center.Get());
}

// A folder under the documents folder that no one else uses: "PackBuild-1", "PackBuild-2", ...
WideString MakeBuildFolder(IApplicationServices& services)
{
    const WideString parent = services.GetFolder(IApplicationServices::kDocumentsProductFolder);
    // A name in use is passed over, whether a folder or a file has it. The first free name is the
    // only one tried: if it cannot be created, the search ends with an empty string, which OnNext
    // takes as failure.
    for (int32_t n = 1; n < 10000; ++n) {
        const WideString folder = parent + u"/" + WideString(LCreateLibraryPackFromDevicePanel::kBuildFolderStem) + WideString::Format(u"%d", n);
        if (PathExists(folder))
            continue;
        if (Failed(CreateFolderPath(folder)) || !FolderExists(folder))
            return WideString();
        return folder;
    }
    return WideString();
}

} // namespace

void LCreateLibraryPackFromDevicePanel::RemoveStaleBuildFolders(const WideString& parent)
{
    WideStringArray folders;
    if (parent.IsEmpty() || Failed(GetSubfolders(parent, folders)))
        return;
    const WideString stem(kBuildFolderStem);
    for (uint32_t i = 0; i < folders.GetCount(); ++i) {
        const WideString name = GetFileName(*folders.GetAt(i));
        // The name has to be longer than the stem, so a folder called just like the stem is kept.
        if (name.GetLength() <= stem.GetLength() || name.Mid(0, stem.GetLength()) != stem)
            continue;
        // Everything after the stem must be a digit, because the folder is deleted with its
        // contents: "PackBuild-12" goes, while "PackBuild-2b", which a user may have made, stays.
        bool numbered = true;
        for (uint32_t at = stem.GetLength(); at < name.GetLength(); ++at)
            numbered = numbered && name.GetConstBuffer()[at] >= u'0' && name.GetConstBuffer()[at] <= u'9';
        if (numbered)
            DeleteFolder(*folders.GetAt(i));
    }
}

// Slots count from 0 but names from 1: slot 0 with prefix "Live" gives "Live-B1P1", and slot
// kPackSlotsPerBank, the first of the second bank, gives "Live-B2P1". Each slot gets its own name,
// which also serves as its file name.
WideString LCreateLibraryPackFromDevicePanel::SlotEntryName(const WideString& prefix, uint32_t slot)
{
    return prefix + WideString::Format(u"-B%dP%d", static_cast<int32_t>(slot / kPackSlotsPerBank + 1),
                                       static_cast<int32_t>(slot % kPackSlotsPerBank + 1));
}

// Decides whether a build may use the prefix: it must be non-empty, within the length limit and
// made of allowed characters, and none of the names it would produce may be in the library yet.
bool LCreateLibraryPackFromDevicePanel::IsUsablePrefix(const WideString& prefix)
{
    if (prefix.IsEmpty() || prefix.GetLength() > static_cast<uint32_t>(kPrefixMaxLength))
        return false;
    const WideString allowed = LLibraryZirazoEntryEditorPanel::GetZirazoNameCharacters();
    for (uint32_t i = 0; i < prefix.GetLength(); ++i)
        if (allowed.Find(prefix.GetConstBuffer()[i], 0) < 0)
            return false;
    // Without the library the names cannot be checked, so no prefix is usable and the next button
    // stays disabled.
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    if (!library)
        return false;
    // One taken name is enough to refuse the prefix; otherwise a build could run through all slots
    // and then meet an existing entry on import.
    for (uint32_t slot = 0; slot < kPackZirazoCount; ++slot)
        if (library->FindEntryByName(SlotEntryName(prefix, slot)) >= 0)
            return false;
    return true;
}

HRESULT LCreateLibraryPackFromDevicePanel::Initialize()
{
    m_services = &TakeServices(*this, kInitialize);
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    // The listen helper below registers through m_handler, so the handler has to be there first.
    CreateHandler();
    m_setupPanel = RequireChild<LPanel>(*this, u"setupPanel", {kInitialize, kSource, 38});
    m_progressPanel = RequireChild<LPanel>(*this, u"getZirazosProgressPanel", {kInitialize, kSource, 39});
    m_infoLabel = RequireChild<LLabel>(*m_progressPanel, u"infoLabel", {kInitialize, kSource, 40});
    m_progressBar = RequireChild<LProgressBar>(*m_progressPanel, u"progressBar", {kInitialize, kSource, 43});
    m_prefixBox = RequireChild<LTextBox>(*m_setupPanel, u"presetsPrefixTextBox", {kInitialize, kSource, 44});
    m_nextButton = RequireChild<LButton>(*m_setupPanel, u"nextButton", {kInitialize, kSource, 45});
    m_cancelButton = RequireChild<LButton>(*m_setupPanel, u"cancelButton", {kInitialize, kSource, 46});
    // The prefix follows the preset-name rule, short enough for the longest suffix.
    LLibraryZirazoEntryEditorPanel::SetupNameTextBox(m_prefixBox);
    // Set after SetupNameTextBox so that this shorter limit is the one that stays in force.
    m_prefixBox->SetMaxLength(kPrefixMaxLength);
    const auto listen = [this](const RCPtr<LControl>& source, const WideChar* name, auto handler) {
        m_handler->RegisterNotification(handler, RCPtr<LNotificationDistributor>(source.Get()), name, 0);
    };
    listen(RCPtr<LControl>(m_nextButton.Get()), NID_LEFT_CLICK, &Panel::OnNext);
    listen(RCPtr<LControl>(m_cancelButton.Get()), NID_LEFT_CLICK, &Panel::OnCancel);
    listen(RCPtr<LControl>(m_prefixBox.Get()), NID_TEXTBOX_TEXT_CHANGE, &Panel::OnPrefixChanged);
    // Files only: neither reads nor loads the live preset.
    LZirazoManager::Create(m_manager, nullptr);
    // Only one editor runs and no build runs before this panel is made: every build folder there
    // is one a killed or crashed build left behind.
    RemoveStaleBuildFolders(m_services->GetFolder(IApplicationServices::kDocumentsProductFolder));
    return S_OK;
}

HRESULT LCreateLibraryPackFromDevicePanel::Start(const WideString& packName)
{
    // A running build still needs its pack name and progress view, so a second Start is refused
    // before anything is changed.
    if (m_receiving)
        return E_FAIL;
    SetVisible(true);
    m_packName = packName;
    m_progressPanel->SetVisible(false);
    m_setupPanel->SetVisible(true);
    m_prefixBox->SetText(WideString());
    // The box was just emptied and an empty prefix is not usable; OnPrefixChanged enables the
    // button once the text passes.
    m_nextButton->SetEnabled(false);
    return S_OK;
}

int LCreateLibraryPackFromDevicePanel::OnPrefixChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    m_nextButton->SetEnabled(IsUsablePrefix(m_prefixBox->GetText()));
    return 0;
}

int LCreateLibraryPackFromDevicePanel::OnCancel(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // Once receiving has begun, cancelling does nothing: the build ends by filling every slot or
    // by a timeout. Before that there is no folder or listener to undo, so hiding the panel is
    // enough.
    if (!m_receiving)
        SetVisible(false);
    return 1;
}

int LCreateLibraryPackFromDevicePanel::OnNext(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The check runs again: the library may have changed since the prefix was typed.
    const WideString prefix = m_prefixBox->GetText();
    if (m_receiving || !IsUsablePrefix(prefix)) {
        m_nextButton->SetEnabled(false);
        return 1;
    }
    // The folder is made before the panels switch, so a failure leaves the player in the setup
    // step with the typed prefix and can be tried again.
    m_folder = MakeBuildFolder(*m_services);
    if (m_folder.IsEmpty()) {
        // The setup step stays, and the player learns why nothing starts.
        const WideString parent = m_services->GetFolder(IApplicationServices::kDocumentsProductFolder);
        ShowLibrarianMessage(*m_services,
                             WideString::Format(u"The pack cannot be built: no folder for its Zirazos can be made in %s "
                                                u"(it is read-only or the disk is full).",
                                                parent.GetConstBuffer()),
                             WideString(kErrorCaption), Platform::MessageBoxType::kIconError);
        return 1;
    }
    // The prefix is fixed here for the whole build, since SlotEntryName is called with it again
    // for every dump that arrives.
    m_prefix = prefix;
    m_progressPanel->SetVisible(true);
    m_setupPanel->SetVisible(false);
    BeginReceiving();
    return 1;
}

HRESULT LCreateLibraryPackFromDevicePanel::BeginReceiving()
{
    // The listener lives only as long as the build. It is registered before the first request goes
    // out so that no answer is missed, and StopReceiving takes it away again.
    m_handler->RegisterNotification(&Panel::OnZirazoReceived, ApplicationCenter(),
                                    VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION, 0);
    // Results of an earlier build are cleared; a slot still marked received would be skipped by
    // RequestNext and its new dump ignored.
    for (ReceivedZirazoData& slot : m_slots)
        slot = ReceivedZirazoData();
    SetWindowCursor(u"UI_CURSOR_WAIT");
    m_infoLabel->SetText(WideString(u"Getting Zirazos From Device"));
    m_progressBar->SetNormalizedValue(0.0);
    m_receivedCount = 0;
    m_pending = false;
    // Set before idle notifications start, because OnIdle does nothing without it. The first
    // request is sent from there, not from here.
    m_receiving = true;
    StartIdleNotifications();
    return 1;
}

void LCreateLibraryPackFromDevicePanel::OnIdle()
{
    LPanel::OnIdle();
    if (!m_receiving)
        return;
    // While a request is open, idle only watches the clock. The limit applies to each request
    // anew, not to the whole build: with a request made at 1000 ms and a limit of 5000 ms, the
    // build is given up at 6000 ms.
    if (m_pending) {
        if (Reached(ControlClock::GetTimeMs(), m_requestedAt + m_timeoutMs))
            AbortBuild(kTimeoutText);
        return;
    }
    RequestNext();
}

void LCreateLibraryPackFromDevicePanel::RequestNext()
{
    // The first slot not yet filled, whatever order the answers came in.
    uint32_t slot = 0;
    // Scanning from the start each time skips slots that were filled by dumps nobody asked for, so
    // those are not requested again.
    while (slot < kPackZirazoCount && m_slots[slot].received)
        ++slot;
    if (slot == kPackZirazoCount)
        return;
    RCPtr<VX21Payload<VX21RemotePatchRequestNotificationData>> payload(
        new VX21Payload<VX21RemotePatchRequestNotificationData>());
    // Splits the slot into a bank and a place in it, both from 0; OnZirazoReceived joins them
    // again as bank * kPackSlotsPerBank + preset.
    payload->bank = static_cast<uint8_t>(slot / kPackSlotsPerBank);
    payload->preset = static_cast<uint8_t>(slot % kPackSlotsPerBank);
    // If posting fails, m_pending stays false, so the next idle call tries the same slot again and
    // no timeout runs.
    if (!PostApplicationNotification(VX21_REMOTE_PATCH_REQUEST, ConstRCPtr<LRefCountedObject>(payload)))
        return;
    m_requestedSlot = slot;
    m_requestedAt = ControlClock::GetTimeMs();
    m_pending = true;
    // The label counts from 1, as the entry names do, while the payload counts from 0.
    m_infoLabel->SetText(WideString::Format(u"Getting Bank %d Zirazo %d from Device", payload->bank + 1,
                                            payload->preset + 1));
}

int LCreateLibraryPackFromDevicePanel::OnZirazoReceived(const RCPtr<LNotificationDistributor>&,
                                                        const RCPtr<LNotification>& notification)
{
    const auto* answer = notification
        ? dynamic_cast<const VX21Payload<VX21ImportPatchRecievedNotificationData>*>(notification->GetPayload().Get())
        : nullptr;
    // Besides other payloads, this drops an answer that comes when no build is running, when
    // m_folder and m_prefix no longer belong to one.
    if (answer == nullptr || !m_receiving)
        return 1;
    const VX21ImportPatchRecievedNotificationData& dump = *answer;
    // A dump for no slot of the 256, or for one already filled, changes nothing.
    if (dump.bank < 0 || dump.preset < 0 || dump.bank >= int16_t(kPackBankCount) || dump.preset >= int16_t(kPackSlotsPerBank))
        return 1;
    // The range check above has to come first: a negative bank or preset turned unsigned would
    // index far outside m_slots.
    const uint32_t index = uint32_t(dump.bank) * kPackSlotsPerBank + uint32_t(dump.preset);
    ReceivedZirazoData& slot = m_slots[index];
    if (slot.received)
        return 1;
    slot.name = SlotEntryName(m_prefix, index);
    slot.path = m_folder + u"/" + slot.name + kZirazoFileExtension;
    slot.written = Succeeded(WriteReceivedZirazoFile(dump.main, dump.sequence, slot.path));
    // The slot counts as received even if its file could not be written; otherwise it would be
    // requested over and over. The failure stays in written, and CompleteBuild reports the slot as
    // missing.
    slot.received = true;
    ++m_receivedCount;
    // Only the awaited slot ends the wait. If slot 3 was requested and a dump for slot 7 arrives,
    // slot 7 is stored and counted, but the request for slot 3 stays open with its timeout
    // running.
    if (m_pending && index == m_requestedSlot)
        m_pending = false;
    m_progressBar->SetNormalizedValue(double(m_receivedCount) / double(kPackZirazoCount));
    // Each slot is counted once, because repeats returned earlier, so the total is reached exactly
    // when all slots are filled and CompleteBuild runs once per build.
    if (m_receivedCount == kPackZirazoCount)
        CompleteBuild();
    return 1;
}

// Writes one dump as a preset file from the bytes of its two records. Without a manager it fails,
// which the caller records as a slot not written.
HRESULT LCreateLibraryPackFromDevicePanel::WriteReceivedZirazoFile(const PatchMainRecord& main,
                                                                   const PatchSequenceRecord& sequence,
                                                                   const WideString& path)
{
    if (!m_manager)
        return E_FAIL;
    return m_manager->WriteZirazoFile(path, PatchRecordsAsZirazoValues(reinterpret_cast<const uint8_t*>(&main),
                                                                       reinterpret_cast<const uint8_t*>(&sequence)));
}

void LCreateLibraryPackFromDevicePanel::CompleteBuild()
{
    // Receiving stops first, so neither an idle call nor a late dump can act on the slots during
    // the import.
    StopReceiving();
    m_infoLabel->SetText(WideString(u"Adding Zirazos To Library"));
    WideStringArray names, imported, importedPaths;
    for (const ReceivedZirazoData& slot : m_slots) {
        // names takes every slot in slot order, as the pack needs, while the import gets only the
        // slots with a file: if 2 of 256 writes failed, names holds 256 entries and imported 254.
        names.Add(slot.name);
        if (slot.written) {
            imported.Add(slot.name);
            importedPaths.Add(slot.path);
        }
    }
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    std::vector<int32_t> results;
    const HRESULT stored = zirazos ? zirazos->ImportZirazoFiles(imported, importedPaths, results) : E_FAIL;
    // A batch the document could not take is told as such: none of it was kept.
    const auto kept = static_cast<uint32_t>(std::count_if(results.begin(), results.end(), [](int32_t r) { return r >= 0; }));

    m_infoLabel->SetText(WideString(u"Creating Pack"));
    // A pack is made only of presets the library holds: one with slots whose presets were not
    // kept (a full disk) would save and send nothing for them.
    const std::vector<MissingPackSlot> missing =
        zirazos ? PackSlots::FindMissing(names, *zirazos) : std::vector<MissingPackSlot>();
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    // Any unmet condition leaves E_FAIL, which is negative like a refusal by AddPack, so the
    // single test added < 0 below covers both.
    const int32_t added = zirazos && missing.empty() && packs ? packs->AddPack(m_packName, WideString(kPackAuthor), names) : E_FAIL;
    // The folder can go only now, since the import above reads its files.
    RemoveBuildFolder();

    // The completion is sent with the same value whether or not the pack was added, so a listener
    // learns from it only that the build is over. The failure message follows after the panel is
    // hidden.
    RCPtr<LHolder<int>> done(new LHolder<int>());
    **done = 0;
    RCPtr<LNotification> completion;
    LNotification::Create(completion, NID_SEND_LIBRARY_PACK_COMPLETION_NOTIFICATION, ConstRCPtr<LRefCountedObject>(done));
    if (completion)
        SendNotification(completion);
    SetVisible(false);
    if (added < 0)
        TellPackNotBuilt(missing, kept, stored == kLibraryDocumentNotSaved);
}

void LCreateLibraryPackFromDevicePanel::TellPackNotBuilt(const std::vector<MissingPackSlot>& missing, uint32_t kept,
                                                         bool documentNotSaved)
{
    WideString text = WideString::Format(u"The pack %s was not built: ", m_packName.GetConstBuffer());
    // With no slot missing, the presets were not the obstacle, or there was no library to check
    // them against, so only the pack itself is mentioned.
    if (missing.empty()) {
        text += WideString(u"it could not be added to the library.");
    } else {
        text += WideString::Format(u"the Zirazos of %d slots could not be written or added to the library "
                                   u"(is the disk full?):",
                                   static_cast<int32_t>(missing.size()))
                + PackSlots::DescribeMissing(missing);
        // An unsaved document is tested before the count, as then nothing was kept whatever the
        // results say. Otherwise the player is told how many presets remain in the library
        // although the pack does not exist.
        if (documentNotSaved)
            text += WideString(u"\n\nNone of its Zirazos is in the library: the library document ZirazoLibrary.xml "
                               u"cannot be written (its folder is read-only or the disk is full).");
        else if (kept > 0)
            text += WideString::Format(u"\n\nThe %d Zirazos that were received whole are in the library.", int32_t(kept));
        else
            text += WideString(u"\n\nNone of its Zirazos is in the library.");
    }
    ShowLibrarianMessage(*m_services, text, WideString(kErrorCaption), Platform::MessageBoxType::kIconError);
}

void LCreateLibraryPackFromDevicePanel::StopReceiving()
{
    // A call outside a build changes nothing, so the cursor and idle notifications are left alone.
    if (!m_receiving)
        return;
    m_receiving = false;
    m_pending = false;
    // Has to name the same center and notification as the registration in BeginReceiving;
    // otherwise the next build would add a second listener.
    UnregisterNotification(ApplicationCenter(), VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION);
    StopIdleNotifications();
    SetWindowCursor(u"UI_CURSOR_ARROW");
}

// Ends a build that ran out of time. Files reach the library only in CompleteBuild, so removing
// the folder drops everything received so far and leaves the library as it was. No completion
// notification is sent on this path.
void LCreateLibraryPackFromDevicePanel::AbortBuild(const WideChar* text)
{
    StopReceiving();
    SetVisible(false);
    RemoveBuildFolder();
    ShowLibrarianMessage(*m_services, WideString(text), WideString(kErrorCaption), Platform::MessageBoxType::kIconError);
}

void LCreateLibraryPackFromDevicePanel::RemoveBuildFolder()
{
    // Only the folder this build made goes, and only when it still is a folder.
    if (!m_folder.IsEmpty() && FolderExists(m_folder))
        DeleteFolder(m_folder);
    // Forgetting the path makes a second call harmless and keeps a later build from deleting a
    // folder it did not make.
    m_folder = WideString();
}

void LCreateLibraryPackFromDevicePanel::SetWindowCursor(const char16_t* name)
{
    // Without a root window there is no cursor to set, and the call does nothing.
    if (const RCPtr<LRootWindow> window = GetRootWindowRef())
        window->SetCursor(GetNamedCursor(WideString(name)));
}

} // namespace KX
