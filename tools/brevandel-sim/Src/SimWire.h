#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The bytes the instrument speaks: its SysEx frame, the three-byte split of a 16-bit word, the dump frame
// and the Universal identity exchange.
namespace BrevandelSim::Wire {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kSysexStart = 0xF0;
constexpr uint8_t kSysexEnd = 0xF7;
constexpr uint8_t kMakerByte = 0x04;
constexpr uint8_t kModelByte = 0x31;

enum class Command : uint8_t {
    PatchDump = 0x02,      // to us: into the edit buffer; from us: a stored preset that was asked for
    CurrentPatch = 0x04,
    StorePatch = 0x05,
    DataRequest = 0x06,
    GlobalSettings = 0x07,
    KeepAlive = 0x10,
    ParameterChange = 0x11,
    ParameterValue = 0x12,
    LoadPreset = 0x13,
};

// Byte 4 of a data request.
enum class RequestKind : uint8_t { CurrentPatch = 0x00, StoredPatch = 0x01, GlobalSettings = 0x04 };

constexpr size_t kCommandLength = 17;
constexpr size_t kDumpHeaderLength = 23;
constexpr size_t kIdentityReplyLength = 35;
constexpr uint8_t kPatchFormatVersion = 7;
constexpr uint8_t kHoldController = 73;

// A 16-bit word (a parameter value or a dump word) as three data bytes; the first carries the 0x40 marker.
void AppendWord(Bytes& out, uint16_t word);
uint16_t JoinWord(uint8_t high, uint8_t middle, uint8_t low);

// F0 04 31 <command> <data...> padded with zeros to 16 bytes, then F7.
Bytes BuildCommand(Command command, std::initializer_list<uint8_t> data);
// The 17-byte value of one parameter, as the instrument reports a knob it turned.
Bytes BuildParameterValue(uint16_t key, int16_t value);
// A 23-byte header (format version at byte 4, bank and preset at 5 and 6), three bytes per word, F7.
Bytes BuildDump(Command command, uint8_t formatVersion, uint8_t bank, uint8_t preset,
                std::span<const uint16_t> words);
// The words of a dump: (length − 24) / 3 of them, from byte 23.
std::vector<uint16_t> DumpWords(std::span<const uint8_t> message);

bool IsInstrumentSysex(std::span<const uint8_t> message);
std::optional<Command> CommandOf(std::span<const uint8_t> message);

struct FirmwareVersion
{
    std::array<uint8_t, 4> parts { 1, 0, 0, 12 };

    // "1.0.0.12"; each part 0 to 127, since it travels as a data byte.
    static std::optional<FirmwareVersion> Parse(std::string_view text);
    bool operator==(const FirmwareVersion&) const = default;
};

// F0 7E <device id> 06 01 F7, to all devices (7F) or to ours.
bool IsIdentityRequest(std::span<const uint8_t> message, uint8_t deviceId);
Bytes BuildIdentityReply(uint8_t deviceId, const FirmwareVersion& version);

} // namespace BrevandelSim::Wire
