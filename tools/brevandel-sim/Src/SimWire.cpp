/*
 * Builds and takes apart the MIDI messages exchanged with the instrument. Commands, parameter
 * values and dumps share one frame and differ in what follows the command byte, with 16-bit words
 * split so that their bytes stay below 0x80. The identity exchange uses the Universal frame
 * instead. The recognisers look only at framing; command-specific lengths and contents are left to
 * the caller.
 */
#include "SimWire.h"

#include <charconv>

namespace BrevandelSim::Wire {

namespace {

constexpr uint8_t kUniversalNonRealTime = 0x7E;
constexpr uint8_t kAllDevices = 0x7F;
constexpr uint8_t kGeneralInformation = 0x06;
constexpr uint8_t kIdentityRequest = 0x01;
constexpr uint8_t kIdentityReply = 0x02;
// The reply's length field counts the bytes from offset 9 up to the one before F7.
constexpr uint8_t kIdentityDataLength = kIdentityReplyLength - 10;

} // namespace

// Splits the word into 4, 6 and 6 bits: 8191 (0x1FFF) becomes 41 3F 3F, and -1 passed as 0xFFFF
// becomes 4F 3F 3F.
void AppendWord(Bytes& out, uint16_t word)
{
    out.push_back(static_cast<uint8_t>(0x40 | (word >> 12)));
    out.push_back(static_cast<uint8_t>((word >> 6) & 0x3F));
    out.push_back(static_cast<uint8_t>(word & 0x3F));
}

uint16_t JoinWord(uint8_t high, uint8_t middle, uint8_t low)
{
    // The masks drop the marker and any stray high bits, so the marker is not verified.
    return static_cast<uint16_t>(((high & 0x0F) << 12) | ((middle & 0x3F) << 6) | (low & 0x3F));
}

Bytes BuildCommand(Command command, std::initializer_list<uint8_t> data)
{
    Bytes out { kSysexStart, kMakerByte, kModelByte, static_cast<uint8_t>(command) };
    out.insert(out.end(), data.begin(), data.end());
    // Pads short data and also cuts long data: four frame bytes leave room for 12. The data must
    // already be 7-bit, as it is copied unmasked.
    out.resize(kCommandLength - 1, 0);
    out.push_back(kSysexEnd);
    return out;
}

Bytes BuildParameterValue(uint16_t key, int16_t value)
{
    // The key travels as two 7-bit halves, high first: 7443 becomes 3A 13. The value then occupies
    // bytes 6 to 8.
    Bytes out { kSysexStart, kMakerByte, kModelByte, static_cast<uint8_t>(Command::ParameterValue),
                static_cast<uint8_t>((key >> 7) & 0x7F), static_cast<uint8_t>(key & 0x7F) };
    AppendWord(out, static_cast<uint16_t>(value));
    out.resize(kCommandLength - 1, 0);
    out.push_back(kSysexEnd);
    return out;
}

Bytes BuildDump(Command command, uint8_t formatVersion, uint8_t bank, uint8_t preset,
                std::span<const uint16_t> words)
{
    Bytes out { kSysexStart, kMakerByte, kModelByte, static_cast<uint8_t>(command),
                static_cast<uint8_t>(formatVersion & 0x7F), static_cast<uint8_t>(bank & 0x7F),
                static_cast<uint8_t>(preset & 0x7F) };
    // Zeroes bytes 7 to 22, so the words start at a fixed offset.
    out.resize(kDumpHeaderLength, 0);
    out.reserve(kDumpHeaderLength + 3 * words.size() + 1);
    for (uint16_t word : words)
        AppendWord(out, word);
    out.push_back(kSysexEnd);
    return out;
}

std::vector<uint16_t> DumpWords(std::span<const uint8_t> message)
{
    std::vector<uint16_t> words;
    // Guards the unsigned subtraction below, which would wrap around for a shorter message.
    if (message.size() < kDumpHeaderLength + 1)
        return words;
    // One or two leftover bytes are ignored; a full patch of 978 bytes gives 954 / 3 = 318 words.
    const size_t count = (message.size() - kDumpHeaderLength - 1) / 3;
    words.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        const size_t at = kDumpHeaderLength + 3 * k;
        words.push_back(JoinWord(message[at], message[at + 1], message[at + 2]));
    }
    return words;
}

bool IsInstrumentSysex(std::span<const uint8_t> message)
{
    // Five bytes is the least that leaves a command at offset 3 ahead of the closing F7.
    return message.size() >= 5 && message[0] == kSysexStart && message[1] == kMakerByte
        && message[2] == kModelByte && message.back() == kSysexEnd;
}

std::optional<Command> CommandOf(std::span<const uint8_t> message)
{
    if (!IsInstrumentSysex(message))
        return std::nullopt;
    // An unknown command byte is passed on as a value that matches no enumerator, so a switch over
    // it needs a default.
    return static_cast<Command>(message[3]);
}

std::optional<FirmwareVersion> FirmwareVersion::Parse(std::string_view text)
{
    FirmwareVersion version;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (size_t i = 0; i < version.parts.size(); ++i) {
        if (i > 0) {
            if (at == end || *at != '.')
                return std::nullopt;
            ++at;
        }
        unsigned part = 0;
        // Parsing an unsigned number this way accepts neither a sign nor leading spaces.
        auto [next, error] = std::from_chars(at, end, part);
        if (error != std::errc() || next == at || part > 127)
            return std::nullopt;
        version.parts[i] = static_cast<uint8_t>(part);
        at = next;
    }
    if (at != end)
        return std::nullopt;
    return version;
}

bool IsIdentityRequest(std::span<const uint8_t> message, uint8_t deviceId)
{
    return message.size() == 6 && message[0] == kSysexStart && message[1] == kUniversalNonRealTime
        && (message[2] == kAllDevices || message[2] == deviceId) && message[3] == kGeneralInformation
        && message[4] == kIdentityRequest && message[5] == kSysexEnd;
}

Bytes BuildIdentityReply(uint8_t deviceId, const FirmwareVersion& version)
{
    Bytes out { kSysexStart, kUniversalNonRealTime, static_cast<uint8_t>(deviceId & 0x7F), kGeneralInformation,
                kIdentityReply, kMakerByte, kModelByte, 0x00, kIdentityDataLength };
    out.insert(out.end(), version.parts.begin(), version.parts.end());
    // The version fills bytes 9 to 12, and zeros run up to byte 33.
    out.resize(kIdentityReplyLength - 1, 0);
    out.push_back(kSysexEnd);
    return out;
}

} // namespace BrevandelSim::Wire
