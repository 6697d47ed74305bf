// What the instrument sent that could not be read, and what it never sent. A refused dump: the
// player is told what failed, and the current patch or the global settings are asked for once
// more, so that the screen comes back in line with the instrument; a second refusal in a row is
// told without asking again. A preset asked for that does not come within a player's wait is
// told too, and the screen keeps the preset it had.

#include "Panel/UI/DeviceView.h"

#include "KXFramework/Platform/Windows/MessageBox.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/ApplicationServices.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Notification/NotificationCenter.h"

namespace KX {

namespace {

constexpr char16_t kReceiveZirazoCaption[] = u"Receive Zirazo";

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

// Sent at once, before the message is shown: the message says it was asked for, and this handler
// runs inside the application queue's drain, where a post would wait until the box is closed.
void LDeviceView::AskAgain(VX21DumpKind kind)
{
    RCPtr<LNotification> notification;
    const RCPtr<VX21Payload<VX21DeviceDataRequestNotificationData>> request(
        new VX21Payload<VX21DeviceDataRequestNotificationData>());
    request->kind = kind;
    LNotification::Create(notification, VX21_DEVICE_DATA_REQUEST, ConstRCPtr<LRefCountedObject>(request));
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter(); center && notification)
        center->SendNotification(notification);
    if (kind == VX21DumpKind::CurrentPatch) {
        m_awaitedZirazo.Asked({}, LAwaitedZirazo::Clock::now());
        UpdateIdleRequest();
    }
}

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
    if (askingAgain)
        AskAgain(refused->kind);
    else if (refused->kind == VX21DumpKind::CurrentPatch)
        m_awaitedZirazo.Forget();   // told below: no second message for the same request
    GetServices().ShowMessageBox(DescribeRefusedDump(*refused, askingAgain),
                              WideString(refused->kind == VX21DumpKind::GlobalSettings ? u"Global Settings" : kReceiveZirazoCaption),
                              Platform::MessageBoxType::kIconError);
    return 1;
}

int LDeviceView::OnAwaitedZirazoCheck(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const std::optional<LAwaitedZirazo::Request> overdue = m_awaitedZirazo.TakeOverdue(LAwaitedZirazo::Clock::now());
    UpdateIdleRequest();
    if (!overdue)
        return 1;
    // The instrument may or may not have loaded the slot: a store into "the current slot" must
    // not guess.
    m_instrumentSlot.Forget();
    // An instrument that does not answer is not taken for connected any more: the link asks who is
    // there (on its own thread) and, once the instrument answers again, for its current preset,
    // so the screen comes back in step; until then the page says that it does not answer.
    if (LRootModuleEngine* engine = FindEngine(*this)) {
        VariantBase device;
        device.Set(static_cast<uint32_t>(0));
        (void)engine->RequestConnection(device);
    }
    GetServices().ShowMessageBox(LAwaitedZirazo::DescribeUnanswered(*overdue), WideString(kReceiveZirazoCaption), Platform::MessageBoxType::kIconError);
    return 1;
}

} // namespace KX
