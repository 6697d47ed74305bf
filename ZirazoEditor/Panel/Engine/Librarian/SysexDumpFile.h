#pragma once
// A SysEx patch dump file as the instrument sends one: byte 4 names the patch format, from byte 23
// on every group of three bytes is one 16-bit word (4, 6 and 6 bits), and the closing F7 follows the
// last group. The presets tab's import, the overwrite of an entry and the editor's drop read it here.

#include "Panel/Engine/Librarian/PatchRecordValues.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"

#include <vector>

namespace KX {

// The words of a dump's bytes: (size - 24) / 3 of them, none for fewer than 24 bytes.
std::vector<uint16_t> SysexDumpWords(const std::vector<uint8_t>& bytes);

// Decodes the file's first instrument patch dump (SysexFileDumps.h) into record1
// (kPatchRecord1Size bytes) and record2 (kPatchRecord2Size bytes), both zero-filled first.
// E_INVALIDARG for a file that cannot be read or holds 16 bytes or fewer; E_FAIL for a file that
// holds no message the instrument's header opens and the codec decodes.
HRESULT ReadSysexDumpFile(const WideString& path, uint8_t* record1, uint8_t* record2);

// Two decoded records as a preset's values, one for each id 0 to 770: the name and sound out of
// the records, each value held within its parameter's range, an empty author and empty notes,
// id 158 as the unsigned 0.
Array<LZirazoManager::ParamValue> PatchRecordsAsZirazoValues(const uint8_t* record1, const uint8_t* record2);

// The dump as a preset's values, one for each id 0 to 770: the name and sound out of the dump, an
// empty author and empty notes (a dump carries neither), id 158 as the unsigned 0. The values are
// replaced only on success; a failure is ReadSysexDumpFile's.
HRESULT ReadSysexFileParamValues(const WideString& path, Array<LZirazoManager::ParamValue>& values);
// One message, an instrument patch dump, as a preset's values, as ReadSysexFileParamValues reads
// a file's; E_FAIL, values untouched, for a message that is no such dump.
HRESULT SysexDumpParamValues(const std::vector<uint8_t>& message, Array<LZirazoManager::ParamValue>& values);

} // namespace KX
