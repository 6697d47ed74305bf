// Everything the instrument sends arrives here, on the MIDI service's capture thread.

#include "KXFramework/Midi/MidiCaptureNotificationData.h"
#include "KXFramework/Notification/Notification.h"
#include "Panel/Engine/DeviceCommunicationInterfaceMidiMemberData.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/SysexMessageBuilders.h"

#include <vector>

using namespace KX;
using Data = LDeviceCommunicationInterfaceMidi::MemberData;

namespace {

// System messages shorter than this are dropped before dispatch, so the handlers can read bytes 3
// to 8 by fixed index without checking the length again.
constexpr uint32_t kCommandBytes = 17;
constexpr uint32_t kDumpHeaderBytes = 23;

// The handler fills the payload through this reference and only then posts it as const, so nothing
// may be written to it after Post.
template <class Record>
RCPtr<VX21Payload<Record>> NewPayload()
{
    return RCPtr<VX21Payload<Record>>(new VX21Payload<Record>());
}

// The capture buffer is signed: a raw 0xF0 would read as -16 and fail the comparisons here, so
// bytes go through this cast first.
uint8_t At(const int8_t* data, uint32_t index)
{
    return static_cast<uint8_t>(data[index]);
}

// The 16-bit words of a dump: three bytes each after the 23-byte header; none below 24 bytes.
uint16_t UnpackDumpWords(const int8_t* data, uint32_t count, std::vector<uint16_t>& words)
{
    // The extra 1 leaves out the closing byte of the message, and an incomplete last group is
    // dropped: 30 bytes give (30 - 24) / 3 = 2 words, at bytes 23 and 26. The length test comes
    // first because the unsigned subtraction would wrap below 24.
    const uint32_t n = count < kDumpHeaderBytes + 1 ? 0 : (count - kDumpHeaderBytes - 1) / 3;
    words.resize(n);
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t at = kDumpHeaderBytes + 3 * k;
        words[k] = PackSysexParamValue(At(data, at), At(data, at + 1), At(data, at + 2));
    }
    return static_cast<uint16_t>(n);
}

// Copies the bytes for the two readers that take a MidiMessage, the identity parser and
// HandleParameterValue; dumps are read straight from the capture buffer.
MidiMessage ToMessage(const int8_t* data, uint32_t count)
{
    MidiMessage message;
    message.SetCount(count);
    for (uint32_t i = 0; i < count; ++i)
        message.GetData()[i] = data[i];
    return message;
}

} // namespace

int Data::OnMidiDataCaptured(const Distributor&, const Notified& notification)
{
    // Read once, so that the null test and the receiver test see the same pointer even if it is
    // cleared meanwhile.
    LDeviceCommunicationInterfaceMidi* owner = m_owner.load();
    if (owner == nullptr || owner->GetReceiver() == nullptr || !notification)
        return 1;
    const auto* capture = dynamic_cast<const LMidiCaptureNotificationData*>(notification->GetPayload().Get());
    if (capture == nullptr || capture->GetCount() == 0)
        return 1;
    const int8_t* data = capture->GetData();
    const uint32_t count = static_cast<uint32_t>(capture->GetCount());
    // The low four bits, the channel of a channel message, are dropped: 0x93 is handled as 0x90,
    // so the instrument is heard on every channel.
    const uint8_t kind = At(data, 0) & 0xF0;
    if (kind == 0xF0) {
        HandleSystemMessage(data, count);
        return 1;
    }
    // Channel messages need all three bytes; a shorter one is dropped rather than read past.
    if (count < 3)
        return 1;
    switch (kind) {
    case 0x80:
    case 0x90: {
        auto key = NewPayload<VX21MidiKeyPressNotificationData>();
        // A note-on with velocity 0, which MIDI treats as a release, is passed on unchanged as
        // 0x90 with velocity 0.
        key->status = kind == 0x90 ? 0x90 : 0x80;
        key->note = At(data, 1);
        key->velocity = At(data, 2);
        Post(VX21_KEY_PRESS_NOTIFICATION, ConstRCPtr<LRefCountedObject>(key));
        break;
    }
    case 0xE0: {
        auto wheel = NewPayload<VX21DevicePitchWheelMovedNotificationData>();
        // Two 7-bit halves, the low one first, scaled to 0 to 1: the centre position, bytes 0 and
        // 64, is 8192 / 16383, just above 0.5.
        wheel->position = static_cast<double>(((At(data, 2) & 0x7F) << 7) | (At(data, 1) & 0x7F)) / 16383.0;
        Post(VX21_PITCH_WHEEL_MOVED_NOTIFICATION, ConstRCPtr<LRefCountedObject>(wheel));
        break;
    }
    case 0xB0: {
        if (At(data, 1) != VX21::kHoldButtonController)
            break;
        auto hold = NewPayload<HoldStateOnDeviceChangedNotificationData>();
        // Any value from 1 to 127 counts as held, not just the upper half of the range.
        hold->held = data[2] > 0;
        Post(VX21_HOLD_BUTTON_STATE_CHANGED_NOTIFICATION, ConstRCPtr<LRefCountedObject>(hold));
        break;
    }
    default:
        break;
    }
    return 1;
}

void Data::HandleSystemMessage(const int8_t* data, uint32_t count)
{
    // Tested before the command types and always ends here, so an identity reply is never looked
    // up as a command. The light turns green only once m_identity is completely filled; a reply
    // that fails to parse leaves the light as it was.
    if (count == DeviceIdentity::kReplyBytes && At(data, 3) == 0x06 && At(data, 4) == 0x02) {
        if (ParseIdentityReply(ToMessage(data, count), m_identity) == S_OK)
            m_identityLight.SetGreen();
        return;
    }
    if (count < kCommandBytes)
        return;
    EditorFirmwareSysexMessageTypes type;
    if (!FindSysexMessageType(data[3], type))
        return;
    switch (type) {
    case kSysexParameterValue:
        HandleParameterValue(ToMessage(data, count));
        break;
    case kSysexCurrentPatch:
    case kSysexPatchDump:
    case kSysexGlobalSettings:
        HandleDump(type, data, count);
        break;
    default:
        break;
    }
}

void Data::HandleParameterValue(const MidiMessage& message)
{
    // Two 7-bit halves make the key: bytes 2 and 3 give 2 * 128 + 3 = 259. A key that maps to no
    // parameter is ignored.
    const uint16_t key = static_cast<uint16_t>(message.ByteAt(4) * 128 + message.ByteAt(5));
    const int32_t paramId = GetParameterIdForSysexKey(key);
    if (paramId < 0)
        return;
    const uint16_t value = PackSysexParamValue(message.ByteAt(6), message.ByteAt(7), message.ByteAt(8));
    ParamValuesT<VariantFast> values;
    // The 16-bit word is reinterpreted as signed, so 0xFFFF reaches the receiver as -1.
    values.SetValue(ParamDescriptorT<VariantFast>{static_cast<uint32_t>(paramId), VariantFast()},
                    VariantFast(static_cast<int16_t>(value)));
    LDeviceCommunicationInterfaceMidi* owner = m_owner.load();
    if (DeviceCommunicationReceiver* receiver = owner != nullptr ? owner->GetReceiver() : nullptr)
        receiver->OnDeviceData(values);
}

void Data::HandleDump(int32_t type, const int8_t* data, uint32_t count)
{
    // Kept per thread so that its storage is reused from dump to dump; each call resizes and
    // refills it, and the decoders get only the first n words.
    thread_local std::vector<uint16_t> words;
    const uint16_t n = UnpackDumpWords(data, count, words);
    const int32_t version = data[4];
    if (type == kSysexGlobalSettings) {
        auto globals = NewPayload<VX21GlobalParameteresRecievedNotificationData>();
        // The payload is posted only after a full decode; on failure it is discarded and the
        // decoder's result travels as the refusal's reason.
        if (const int32_t result = DecodePatchBlockFE(words.data(), n, globals->globals); result != PatchCodec::kDecoded)
            return PostDumpRefused(VX21DumpKind::GlobalSettings, result, 0, 0);
        Post(VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION, ConstRCPtr<LRefCountedObject>(globals));
        return;
    }
    if (type == kSysexCurrentPatch) {
        auto patch = NewPayload<VX21PatchRecievedNotificationData>();
        if (const int32_t result = DecodeSysexPatch(version, words.data(), n, patch->main, patch->sequence);
            result != PatchCodec::kDecoded)
            return PostDumpRefused(VX21DumpKind::CurrentPatch, result, 0, 0);
        Post(VX21_PATCH_RECIEVED_NOTIFICATION, ConstRCPtr<LRefCountedObject>(patch));
        return;
    }
    auto patch = NewPayload<VX21ImportPatchRecievedNotificationData>();
    if (const int32_t result = DecodeSysexPatch(version, words.data(), n, patch->main, patch->sequence);
        result != PatchCodec::kDecoded)
        return PostDumpRefused(VX21DumpKind::StoredPatch, result, At(data, 5), At(data, 6));
    patch->bank = static_cast<int16_t>(data[5]);
    patch->preset = static_cast<int16_t>(data[6]);
    Post(VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION, ConstRCPtr<LRefCountedObject>(patch));
}

// A damaged dump is never taken in, but the editor hears of it, so that it can say so and ask again.
void Data::PostDumpRefused(VX21DumpKind kind, int32_t reason, uint8_t bank, uint8_t preset)
{
    auto refused = NewPayload<VX21DumpRefusedNotificationData>();
    refused->kind = kind;
    refused->reason = reason;
    refused->bank = bank;
    refused->preset = preset;
    Post(VX21_DUMP_REFUSED_NOTIFICATION, ConstRCPtr<LRefCountedObject>(refused));
}
