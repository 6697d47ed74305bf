/*
 * Builds outgoing MIDI messages as byte sequences and returns them by value, with an empty message
 * standing for a refused request, so callers must check for that before sending. Command messages
 * start from the six bytes of BuildSysexCommandMessage, take their data, and are padded and closed
 * by FinishCommand. Patch dumps share that start but have a longer header, followed by three bytes
 * for each encoded word. Channel messages go through one helper that masks their fields.
 */
#include "Panel/Engine/SysexMessageBuilders.h"

#include "KXFramework/Utilities/Storage/SimpleFixedArray.h"
#include "Panel/Engine/PatchCodec.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kDataMask = 0x7F;
constexpr uint32_t kChannelMask = 0x0F;
constexpr uint32_t kPatchWordCapacity = 1000;

void AppendZeros(KX::MidiMessage& message, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        message.AddByte(0);
}

// Pads a command message to its 17 bytes and ends it.
KX::MidiMessage FinishCommand(KX::MidiMessage message)
{
    // The message may hold at most 16 bytes here, since the unsigned subtraction would wrap on
    // more. A parameter change arrives with 9, gets 7 zeros and then the end byte, making 17.
    AppendZeros(message, VX21::kParameterChangeBytes - 1 - message.GetCount());
    message.AddByte(VX21::kSysexEnd);
    return message;
}

KX::MidiMessage BuildDump(EditorFirmwareSysexMessageTypes type, const PatchMainRecord& main,
                          const PatchSequenceRecord& sequence, uint8_t bank, uint8_t preset)
{
    KX::SimpleFixedArray<uint16_t, kPatchWordCapacity> words;
    words.SetCount(kPatchWordCapacity);
    uint16_t wordCount = 0;
    // kDecoded is the codec's success result for encoding as well; on any other result no partial
    // dump is returned.
    if (EncodeSysexPatch(main, sequence, words.GetData(), wordCount, kPatchWordCapacity) != PatchCodec::kDecoded)
        return {};
    // Bounds the loop below to the buffer, whatever count the encoder reports.
    const uint32_t n = std::min<uint32_t>(wordCount, kPatchWordCapacity);
    KX::MidiMessage message = BuildSysexCommandMessage(type, VX21::kPatchFormatVersion, bank);
    message.AddByte(preset);
    AppendZeros(message, VX21::kDumpHeaderBytes - message.GetCount());
    const uint32_t header = message.GetCount();
    // On success SetCount returns the new count. The size is the header, three bytes per word and
    // the end byte: 318 words give 23 + 954 + 1 = 978, which is kPatchDumpBytes.
    if (message.SetCount(header + 3 * n + 1) != static_cast<KX::HRESULT>(header + 3 * n + 1))
        return {};
    // Taken only after the resize, so that it points into the buffer at its final size.
    uint8_t* out = reinterpret_cast<uint8_t*>(message.GetData()) + header;
    for (uint32_t k = 0; k < n; ++k, out += 3)
        VX21::SplitSysexParamValue(words.GetData()[k], out);
    *out = VX21::kSysexEnd;
    return message;
}

// The channel keeps to its four bits and the data bytes to their seven: a channel setting above 15
// ORed in whole would turn the message into another one (0x80 | 16 reads as a note-on, 0xE0 | 16
// as the start of a SysEx message).
KX::MidiMessage ChannelMessage(uint32_t status, uint8_t channel, uint32_t data1, uint32_t data2)
{
    KX::MidiMessage message;
    message.AddByte(status | (channel & kChannelMask));
    message.AddByte(data1 & kDataMask);
    message.AddByte(data2 & kDataMask);
    return message;
}

} // namespace

KX::HRESULT VX21::CheckBankAndPreset(uint32_t bank, uint32_t preset)
{
    return bank < kSlotsPerBank && preset < kSlotsPerBank ? KX::S_OK : KX::E_INVALIDARG;
}

void VX21::SplitSysexParamValue(uint16_t value, uint8_t bytes[3])
{
    // Each byte stays below 0x80, as SysEx data must. 0xABCD becomes 0x4A, 0x2F, 0x0D; the 0x40
    // bit appears only in the first byte of a group.
    bytes[0] = static_cast<uint8_t>(0x40 | ((value >> 12) & 0x0F));
    bytes[1] = static_cast<uint8_t>((value >> 6) & 0x3F);
    bytes[2] = static_cast<uint8_t>(value & 0x3F);
}

KX::MidiMessage BuildIdentityRequest()
{
    KX::MidiMessage message;
    // This is the universal identity request, addressed to all devices, so it has its standard six
    // bytes and is not padded like the commands.
    for (uint32_t byte : {0xF0u, 0x7Eu, 0x7Fu, 0x06u, 0x01u, 0xF7u})
        message.AddByte(byte);
    return message;
}

// The message is left open: the caller adds further data and the end byte. data1 and data2 are not
// masked here, so they must already be below 0x80.
KX::MidiMessage BuildSysexCommandMessage(EditorFirmwareSysexMessageTypes type, uint8_t data1, uint8_t data2)
{
    KX::MidiMessage message;
    for (uint32_t byte : {uint32_t{VX21::kSysexStart}, uint32_t{VX21::kManufacturerId}, uint32_t{VX21::kDeviceId}})
        message.AddByte(byte);
    message.AddByte(static_cast<uint8_t>(GetSysexCMDValue(type)));
    message.AddByte(data1);
    message.AddByte(data2);
    return message;
}

KX::MidiMessage BuildParameterChangeMessage(uint16_t key, uint16_t value)
{
    // The key travels as two 7-bit halves, high first: 300 is sent as 2 and 44. Key bits 14 and 15
    // are dropped.
    KX::MidiMessage message = BuildSysexCommandMessage(kSysexParameterChange, (key >> 7) & kDataMask, key & kDataMask);
    uint8_t bytes[3];
    VX21::SplitSysexParamValue(value, bytes);
    for (uint8_t byte : bytes)
        message.AddByte(byte);
    return FinishCommand(message);
}

KX::MidiMessage BuildLoadZirazoMessage(uint8_t bank, uint8_t preset)
{
    if (VX21::CheckBankAndPreset(bank, preset) != KX::S_OK)
        return {};
    // Bank and preset are merged into one slot number from 0 to 255, which needs two data bytes:
    // bank 9, preset 3 is slot 147, sent as 1 and 19. Stored-patch requests and dumps send the two
    // separately.
    const uint16_t slot = static_cast<uint16_t>((bank << 4) + preset);
    return FinishCommand(BuildSysexCommandMessage(kSysexLoadZirazo, slot >> 7, slot & kDataMask));
}

KX::MidiMessage BuildDataRequestMessage(int32_t kind, const KX::IArray<KX::VariantFast>& elements)
{
    // The kind is not the byte sent: global settings are kind 2 but go out as 0x04. Only the
    // stored-patch request reads elements, and it checks their count first.
    switch (kind) {
    case VX21::kRequestCurrentPatch:
        return FinishCommand(BuildSysexCommandMessage(kSysexDataRequest, 0x00, 0x00));
    case VX21::kRequestGlobalSettings:
        return FinishCommand(BuildSysexCommandMessage(kSysexDataRequest, 0x04, 0x00));
    case VX21::kRequestStoredPatch: {
        if (elements.GetCount() < 2)
            return {};
        const uint8_t bank = elements.GetAt(0)->GetUInt8();
        const uint8_t preset = elements.GetAt(1)->GetUInt8();
        if (VX21::CheckBankAndPreset(bank, preset) != KX::S_OK)
            return {};
        KX::MidiMessage message = BuildSysexCommandMessage(kSysexDataRequest, 0x01, bank);
        message.AddByte(preset);
        return FinishCommand(message);
    }
    default:
        return {};
    }
}

KX::MidiMessage BuildPatchDumpMessage(const PatchMainRecord& main, const PatchSequenceRecord& sequence)
{
    return BuildDump(kSysexPatchDump, main, sequence, 0, 0);
}

KX::MidiMessage BuildStorePatchMessage(const PatchMainRecord& main, const PatchSequenceRecord& sequence,
                                       uint8_t bank, uint8_t preset)
{
    if (VX21::CheckBankAndPreset(bank, preset) != KX::S_OK)
        return {};
    return BuildDump(kSysexStorePatch, main, sequence, bank, preset);
}

uint16_t PackSysexParamValue(uint8_t b1, uint8_t b2, uint8_t b3)
{
    // Undoes SplitSysexParamValue: 0x4A, 0x2F, 0x0D give 0xABCD again. The cast drops the first
    // byte's 0x40 marker, which lands above bit 15, and the 0xFFF mask keeps a stray high bit of
    // b2 out of the top four bits.
    return static_cast<uint16_t>((b1 << 12) | ((b2 << 6) & 0xFFF) | (b3 & 0x3F));
}

KX::MidiMessage BuildNoteMessage(uint8_t channel, uint8_t note, uint8_t velocity, bool on)
{
    return ChannelMessage(on ? 0x90 : 0x80, channel, note, velocity);
}

KX::MidiMessage BuildHoldButtonMessage(uint8_t channel, bool on)
{
    return ChannelMessage(0xB0, channel, VX21::kHoldButtonController, on ? 127 : 0);
}

KX::MidiMessage BuildPitchBendMessage(uint8_t channel, double x)
{
    constexpr double kPitchBendMax = 16383.0;
    // NaN is caught first because clamp would let it through, and converting it to an integer is
    // undefined.
    const double position = std::isnan(x) ? 0.5 : std::clamp(x, 0.0, 1.0);
    // Adding 0.5 rounds to nearest: x = 0.5 gives 8192, the MIDI centre, sent low half first as 0
    // and 64. x = 1.0 gives 16383, sent as 127 and 127.
    const uint32_t v = static_cast<uint32_t>(position * kPitchBendMax + 0.5);
    return ChannelMessage(0xE0, channel, v & kDataMask, (v >> 7) & kDataMask);
}
