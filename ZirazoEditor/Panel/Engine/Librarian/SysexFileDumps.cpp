/*
 * Cuts a file's bytes into SysEx messages and sorts them into the instrument's patch dumps and the
 * rest. FindInstrumentPatchDumps makes one pass and hands each likely message to
 * IsInstrumentPatchDump, which tries a full decode. DecodeInstrumentPatchDump does that work for
 * both the scan and callers who want the records: it checks the header, has SysexDumpWords build
 * the words and gives them to the codec.
 */
#include "Panel/Engine/Librarian/SysexFileDumps.h"

#include "KXFramework/ObjectBase/KXTypes.h"
#include "Panel/Engine/Librarian/PatchRecordValues.h"
#include "Panel/Engine/Librarian/SysexDumpFile.h"
#include "Panel/Engine/VX21MidiUtils.h"

#include <cstring>

namespace KX {

namespace {

constexpr size_t kDumpMakerByte = 1;
constexpr size_t kDumpDeviceByte = 2;
constexpr size_t kDumpCommandByte = 3;
constexpr size_t kDumpPatchFormatByte = 4;
// The head up to the first word group and the closing byte.
constexpr size_t kPatchDumpFrame = 24;

bool IsPatchCommand(uint8_t command)
{
    // Holds no value until the lookup succeeds, so a failed lookup must return before it is read.
    EditorFirmwareSysexMessageTypes type;
    if (!FindSysexMessageType(static_cast<signed char>(command), type))
        return false;
    return type == kSysexPatchDump || type == kSysexCurrentPatch || type == kSysexStorePatch;
}

bool HasInstrumentHeader(const std::vector<uint8_t>& message)
{
    // The size test must come first, as the reads after it need those bytes to exist.
    return message.size() > kPatchDumpFrame && message.front() == VX21::kSysexStart && message.back() == VX21::kSysexEnd
           && message[kDumpMakerByte] == VX21::kManufacturerId && message[kDumpDeviceByte] == VX21::kDeviceId
           && IsPatchCommand(message[kDumpCommandByte]);
}

} // namespace

int32_t DecodeInstrumentPatchDump(const std::vector<uint8_t>& message, uint8_t* record1, uint8_t* record2)
{
    // Cleared before the header check, so a refused message leaves zeros rather than an earlier
    // patch.
    std::memset(record1, 0, kPatchRecord1Size);
    std::memset(record2, 0, kPatchRecord2Size);
    if (!HasInstrumentHeader(message))
        return E_FAIL;
    const std::vector<uint16_t> words = SysexDumpWords(message);
    return DecodeSysexPatchRecords(message[kDumpPatchFormatByte], words.data(), static_cast<uint32_t>(words.size()), record1,
                                   record2)
                   == 0
               ? S_OK
               : E_FAIL;
}

bool IsInstrumentPatchDump(const std::vector<uint8_t>& message)
{
    // Scratch records: only the verdict of the decode is kept.
    std::vector<uint8_t> record1(kPatchRecord1Size), record2(kPatchRecord2Size);
    return Succeeded(DecodeInstrumentPatchDump(message, record1.data(), record2.data()));
}

SysexFileContents FindInstrumentPatchDumps(const std::vector<uint8_t>& bytes)
{
    SysexFileContents contents;
    // A start equal to the size means that no message is open.
    size_t start = bytes.size();
    for (size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == VX21::kSysexStart) {
            start = at;
            continue;
        }
        // An end byte with no open message is passed over and not counted.
        if (bytes[at] != VX21::kSysexEnd || start == bytes.size())
            continue;
        // Counted before the message is judged, so both lists share one numbering: a dump, a
        // foreign message and a dump give dumps 1 and 3 and refused 2.
        const uint32_t place = ++contents.messages;
        // Only a message with the instrument's head is copied out and decoded: noise costs a scan.
        if (at - start + 1 > kPatchDumpFrame && bytes[start + kDumpMakerByte] == VX21::kManufacturerId) {
            std::vector<uint8_t> message(bytes.begin() + std::ptrdiff_t(start), bytes.begin() + std::ptrdiff_t(at) + 1);
            if (IsInstrumentPatchDump(message))
                contents.dumps.push_back({std::move(message), place});
            else
                contents.refused.push_back(place);
        } else {
            contents.refused.push_back(place);
        }
        // Closes the message, so a second end byte does not count it again. One still open when
        // the bytes run out is never counted.
        start = bytes.size();
    }
    return contents;
}

} // namespace KX
