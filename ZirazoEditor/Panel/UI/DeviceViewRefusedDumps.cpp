// A dump the instrument sent that could not be read: the player is told what failed, and the
// current patch or the global settings are asked for once more, so that the screen comes back in
// line with the instrument. A second refusal in a row is told without asking again.

#include "Panel/UI/DeviceView.h"

#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"

namespace KX {

namespace {

constexpr uint32_t kErrorIcon = 0x10;

const char16_t* RefusalReason(int32_t reason)
{
    switch (reason) {
    case PatchCodec::kChecksumMismatch: return u"arrived damaged (its checksum is wrong)";
    case PatchCodec::kTooFewWords: return u"arrived cut short";
    case PatchCodec::kVersionOutOfRange: return u"came in a format version this editor cannot read";
    case PatchCodec::kWrongBlockType: return u"held something else";
    default: return u"could not be read";
    }
}

} // namespace

WideString LDeviceView::DescribeRefusedDump(const VX21DumpRefusedNotificationData& refused, bool askingAgain)
{
    const bool globals = refused.kind == VX21DumpKind::GlobalSettings;
    WideString text = WideString::Format(u"The %s the instrument sent %s and %s not loaded.",
                                         globals ? u"global settings" : u"Zirazo", RefusalReason(refused.reason),
                                         globals ? u"were" : u"was");
    text += askingAgain ? WideString(globals ? u" They have been asked for once more." : u" It has been asked for once more.")
                        : WideString(u" Asking once more did not help: the editor may not show what the instrument holds.");
    return text;
}

int LDeviceView::OnDumpRefused(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* refused =
        notification ? dynamic_cast<const VX21Payload<VX21DumpRefusedNotificationData>*>(notification->GetPayload().Get()) : nullptr;
    // Stored presets are fetched by the pack panels, which follow their own requests.
    if (refused == nullptr || refused->kind == VX21DumpKind::StoredPatch)
        return 1;
    bool& askedAgain = m_askedAgainAfterRefusal[refused->kind == VX21DumpKind::GlobalSettings ? 1 : 0];
    const bool askingAgain = !askedAgain;
    askedAgain = askingAgain;
    if (askingAgain) {
        // Asked before the message is shown: the answer arrives while the player reads it.
        const RCPtr<VX21Payload<VX21DeviceDataRequestNotificationData>> request(
            new VX21Payload<VX21DeviceDataRequestNotificationData>());
        request->kind = refused->kind;
        PostApplicationNotification(VX21_DEVICE_DATA_REQUEST, ConstRCPtr<LRefCountedObject>(request));
    }
    if (IEngineApplication* application = GetEngineApplication())
        application->ShowMessageBox(DescribeRefusedDump(*refused, askingAgain),
                                    WideString(refused->kind == VX21DumpKind::GlobalSettings ? u"Global Settings"
                                                                                             : u"Receive Zirazo"),
                                    kErrorIcon);
    return 1;
}

} // namespace KX
