/*
 * Runs the send of a pack one preset at a time, driven by idle passes and notifications. A request
 * leads to Start, which turns the pack's names into a stack of files; OnIdle then has SendNext
 * send the last one, and OnSendResult pops it and sets the earliest moment of the next. m_sending
 * covers the whole run and m_pending the wait for one result, so a new send waits until the last
 * is answered. The run ends in Finish, which hides the panel, or in Fail, which leaves it up with
 * the reason until Close. Initialize must come first, as Start uses the child controls.
 */
#include "Panel/UI/Librarian/SendZirazoPackPanel.h"

#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackSlots.h"
#include "Panel/Engine/Librarian/ZirazoFileValues.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/Engine/PatchRecordConverters.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LSendZirazoPackPanel::Initialize";
constexpr char kSource[] = "SendZirazoPackPanel";

using Panel = LSendZirazoPackPanel;

// Whether the clock has reached the moment; the millisecond clock may wrap.
bool Reached(int32_t now, int32_t moment) { return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(moment)) >= 0; }

} // namespace

HRESULT LSendZirazoPackPanel::Initialize()
{
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    // The registrations below go through m_handler, so it has to exist before them.
    CreateHandler();
    m_infoLabel = RequireChild<LLabel>(*this, u"infoLabel", {kInitialize, kSource, 39});
    m_progressBar = RequireChild<LProgressBar>(*this, u"progressBar", {kInitialize, kSource, 40});
    m_closeButton = RequireChild<LButton>(*this, u"closeButton", {kInitialize, kSource, 41});
    // Without the application center the panel still comes up, but neither requests nor results
    // reach it.
    if (const RCPtr<LNotificationCenter> center = GetNamedNotificationCenter(ApplicationCenterName)) {
        m_handler->RegisterNotification(&Panel::OnSendResult, RCPtr<LNotificationDistributor>(center.Get()),
                                        VX21_IMPORT_PATCH_RESULT_NOTIFICATION, 0);
        m_handler->RegisterNotification(&Panel::OnSendRequest, RCPtr<LNotificationDistributor>(center.Get()),
                                        NID_SEND_ZIRAZO_PACK_TO_DEVICE_REQ, 0);
    }
    m_handler->RegisterNotification(&Panel::OnClose, RCPtr<LNotificationDistributor>(m_closeButton.Get()),
                                    NID_LEFT_CLICK, 0);
    // Files only: neither reads nor loads the live preset.
    LZirazoManager::Create(m_manager, nullptr);
    return S_OK;
}

HRESULT LSendZirazoPackPanel::Start(const WideString& packName)
{
    // The pack is looked up before any member or control is changed, so that an unknown name
    // leaves a panel in use undisturbed.
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    const int32_t position = packs ? packs->FindEntryByName(packName) : -1;
    const auto pack = position >= 0 ? packs->GetAt(static_cast<uint32_t>(position)) : RCPtr<LZirazoPackLibrary::Entry>();
    if (!pack || !pack->GetDescriptor())
        return E_INVALIDARG;
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();

    // Each file keeps the slot its name stands at, so a name the library lacks leaves only that
    // slot unwritten. The list runs from slot 0 up; its last element goes first.
    m_files.clear();
    const WideStringArray& names = pack->GetDescriptor()->GetZirazoNames();
    // Names from kPackZirazoCount on have no slot and are passed over. If the library lacks the
    // second of three names, m_files holds slots 0 and 2, and slot 2 is sent first.
    for (uint32_t slot = 0; slot < names.GetCount() && slot < kPackZirazoCount; ++slot) {
        const int32_t found = zirazos ? zirazos->FindEntryByName(*names.GetAt(slot)) : -1;
        const auto entry = found >= 0 ? zirazos->GetAt(static_cast<uint32_t>(found)) : RCPtr<LZirazoLibrary::Entry>();
        if (entry && entry->GetDescriptor())
            m_files.push_back({entry->GetDescriptor()->GetFilePath(), slot, entry->GetName()});
    }
    // Kept apart for the progress bar, since m_files shrinks with each stored preset.
    m_total = static_cast<uint32_t>(m_files.size());

    SetVisible(true);
    m_closeButton->SetVisible(false);
    WideString text = m_infoLabel->GetStringProperty(WideString(u"LABEL"));
    // The pack's name stands where the skin's text has its "%s"; nothing in it is read as a format.
    text.Replace(WideString(u"%s"), packName, 1);
    m_infoLabel->SetText(text);
    m_progressBar->SetNormalizedValue(0.0);
    m_pending = false;
    m_sending = true;
    // The first send is due at once; only the later ones wait for the pacing time.
    m_nextSendAt = ControlClock::GetTimeMs();
    SetWindowCursor(u"UI_CURSOR_WAIT");
    HoldIdle(true);
    // With no file found no result would ever end the run. Finish takes back the cursor, the idle
    // passes and the visible panel, and the call still counts as a success.
    if (m_files.empty())
        Finish();
    return S_OK;
}

void LSendZirazoPackPanel::OnIdle()
{
    LPanel::OnIdle();
    if (!m_sending || m_files.empty())
        return;
    const int32_t now = ControlClock::GetTimeMs();
    // While a send is out, the idle pass only watches its time. With the default of 15000 ms, a
    // send made at 2000 fails at the first pass from 17000 on.
    if (m_pending) {
        if (Reached(now, m_pendingSince + m_timeoutMs))
            Fail(u"the device did not answer");
        return;
    }
    // The quiet time after a result runs on the idle clock; the UI thread never sleeps.
    if (Reached(now, m_nextSendAt))
        SendNext();
}

void LSendZirazoPackPanel::SendNext()
{
    // The file stays in m_files until the device has stored it, so that Fail can name the slot
    // from the last element.
    const PendingFile& next = m_files.back();
    Array<LZirazoManager::ParamValue> values;
    if (!m_manager || m_manager->ReadZirazoFile(next.path, values) < 0) {
        Fail(FileExists(next.path) ? u"its file cannot be read" : u"its file is missing");
        return;
    }
    RCPtr<VX21Payload<VX21ImportPatchRequestNotificationData>> payload(
        new VX21Payload<VX21ImportPatchRequestNotificationData>());
    // With 16 slots to a bank, slot 37 becomes bank 2, preset 5.
    payload->bank = static_cast<uint8_t>(next.slot / kPackSlotsPerBank);
    payload->preset = static_cast<uint8_t>(next.slot % kPackSlotsPerBank);
    BuildPatchRecordFromParams(payload->main, payload->sequence, ZirazoFileValues::AsParamValueSet(values));
    // Set before the post, because OnSendResult drops a result that comes while m_pending is
    // false.
    m_pending = true;
    m_pendingSince = ControlClock::GetTimeMs();
    if (!PostApplicationNotification(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION, ConstRCPtr<LRefCountedObject>(payload)))
        Fail(u"it could not be handed to the device link");
}

int LSendZirazoPackPanel::OnSendRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    // The pack editor's "Load On Hardware": the first panel to take it answers for all.
    const auto* request =
        notification ? dynamic_cast<const SendZirazoPackRequestPayload*>(notification->GetPayload().Get()) : nullptr;
    if (request == nullptr || request->handled)
        return 0;
    // Set even when Start then refuses the name: handled says that the request was taken, result
    // says how it went.
    request->handled = true;
    request->result = Start(request->packName);
    return 1;
}

int LSendZirazoPackPanel::OnSendResult(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    // Only the result of the send this panel is waiting for counts.
    const auto* result = notification ? dynamic_cast<const LHolder<int>*>(notification->GetPayload().Get()) : nullptr;
    if (result == nullptr || !m_sending || !m_pending)
        return 0;
    // Cleared before anything else, so that a second result for the same send cannot pop the next
    // file.
    m_pending = false;
    // A refused preset is not popped, which lets Fail report its slot and name.
    if (**result < 0) {
        Fail(u"the device did not store it (is it connected?)");
        return 0;
    }
    m_files.pop_back();
    // The quiet time counts from the result, not from the send, so a slow answer does not shorten
    // it.
    m_nextSendAt = ControlClock::GetTimeMs() + m_pacingMs;
    // Of 4 files, the first result leaves 3 and shows (4 - 3) / 4 = 0.25.
    const double progress = m_total == 0 ? 1.0 : double(m_total - m_files.size()) / double(m_total);
    m_progressBar->SetNormalizedValue(progress);
    if (m_files.empty())
        Finish();
    return 0;
}

int LSendZirazoPackPanel::OnClose(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The button is shown only by Fail, which has already ended the run, so what is left to do
    // here is to hide the panel.
    Finish();
    return 1;
}

void LSendZirazoPackPanel::Fail(const WideChar* cause)
{
    // What was sent so far stays in the instrument; nothing more goes. The player learns where.
    WideString text(kErrorText);
    // The list is left as it is here, so after a failure it still holds the presets that were not
    // stored; the next Start clears it.
    if (!m_files.empty()) {
        const PendingFile& stopped = m_files.back();
        text += WideString(u"\n") + PackSlots::DescribeSlot(stopped.slot) + WideString(u" (") + stopped.name
                + WideString(u"): ") + WideString(cause);
    }
    // With both flags down OnIdle sends nothing more, and a result that comes after the time-out
    // is ignored as long as no new send is out.
    m_sending = false;
    m_pending = false;
    m_closeButton->SetVisible(true);
    m_infoLabel->SetText(text);
    SetWindowCursor(u"UI_CURSOR_ARROW");
    HoldIdle(false);
}

void LSendZirazoPackPanel::Finish()
{
    m_sending = false;
    m_pending = false;
    SetWindowCursor(u"UI_CURSOR_ARROW");
    HoldIdle(false);
    SetVisible(false);
}

void LSendZirazoPackPanel::SetWindowCursor(const char16_t* name)
{
    if (const RCPtr<LRootWindow> window = GetRootWindowRef())
        window->SetCursor(GetNamedCursor(WideString(name)));
}

void LSendZirazoPackPanel::HoldIdle(bool hold)
{
    // Close after a failure releases the idle passes a second time; the comparison keeps starts
    // and stops in pairs.
    if (hold == m_idleHeld)
        return;
    m_idleHeld = hold;
    if (hold)
        StartIdleNotifications();
    else
        StopIdleNotifications();
}

} // namespace KX
