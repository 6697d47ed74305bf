#pragma once
// The instrument's own patch dumps among the SysEx messages of a file: a message counts as one
// only when it opens with the instrument's header (start byte, maker, device, a patch command)
// and the patch codec decodes it. Everything else in the file is counted, never taken, so a file
// of noise gives nothing however large it is; the file is read once, in memory.

#include <cstdint>
#include <vector>

namespace KX {

struct SysexFileDump {
    std::vector<uint8_t> message; // from its F0 to its F7
    uint32_t place = 0;           // among the file's messages, from 1
};

struct SysexFileContents {
    std::vector<SysexFileDump> dumps;
    std::vector<uint32_t> refused; // the places of the messages that are no dump of the instrument
    uint32_t messages = 0;         // every message, an F0 to the next F7
};

// True when the message starts with the instrument's header for a patch (a dump either way or a
// current patch) and decodes.
bool IsInstrumentPatchDump(const std::vector<uint8_t>& message);

// Decodes an instrument patch dump into the two zero-filled records (kPatchRecord1Size and
// kPatchRecord2Size bytes); E_FAIL for a message IsInstrumentPatchDump refuses.
int32_t DecodeInstrumentPatchDump(const std::vector<uint8_t>& message, uint8_t* record1, uint8_t* record2);

// Every message of the bytes in file order, sorted into dumps and refused places. A message runs
// from an F0 to the next F7; an F0 before that F7 starts a new one (data bytes stay below 0x80).
SysexFileContents FindInstrumentPatchDumps(const std::vector<uint8_t>& bytes);

} // namespace KX
