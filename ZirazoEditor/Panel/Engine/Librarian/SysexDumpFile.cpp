#include "Panel/Engine/Librarian/SysexDumpFile.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/Librarian/SysexFileDumps.h"
#include "Panel/Engine/Librarian/ZirazoDescriptor.h"
#include "Panel/Engine/ParamRange.h"

#include <cstring>
#include <vector>

namespace KX {

namespace {

constexpr size_t kDumpFirstWordByte = 23;
// The head up to the first group and the closing byte: a shorter file holds no word group.
constexpr size_t kDumpFrameSize = 24;
// A file of this many bytes or fewer is no dump at all.
constexpr size_t kLongestNonDump = 16;
// The octave module's third, unnamed id.
constexpr uint32_t kUnsignedZeroId = ModuleIDs::kKeyboardOctave.first + 2;

} // namespace

// One 16-bit word per group of three bytes from byte 23; the last byte is no group.
std::vector<uint16_t> SysexDumpWords(const std::vector<uint8_t>& bytes)
{
    const size_t groups = bytes.size() < kDumpFrameSize ? 0 : (bytes.size() - kDumpFrameSize) / 3;
    std::vector<uint16_t> words(groups);
    for (size_t g = 0; g < groups; ++g) {
        const uint8_t* group = bytes.data() + kDumpFirstWordByte + 3 * g;
        words[g] = static_cast<uint16_t>(group[0] << 12 | (group[1] & 0x3F) << 6 | (group[2] & 0x3F));
    }
    return words;
}

HRESULT ReadSysexDumpFile(const WideString& path, uint8_t* record1, uint8_t* record2)
{
    std::vector<uint8_t> bytes;
    if (!FileExists(path) || !ReadWholeFile(path, bytes) || bytes.size() <= kLongestNonDump)
        return E_INVALIDARG;
    std::memset(record1, 0, kPatchRecord1Size);
    std::memset(record2, 0, kPatchRecord2Size);
    // A file of several dumps gives its first; one with none of the instrument's gives nothing.
    const SysexFileContents contents = FindInstrumentPatchDumps(bytes);
    if (contents.dumps.empty())
        return E_FAIL;
    return DecodeInstrumentPatchDump(contents.dumps.front().message, record1, record2);
}

Array<LZirazoManager::ParamValue> PatchRecordsAsZirazoValues(const uint8_t* record1, const uint8_t* record2)
{
    Array<LZirazoManager::ParamValue> decoded;
    for (uint32_t id = 0; id < kPresetParamIDCount; ++id) {
        VariantFast value;
        if (id == kZirazoAuthorId || id == kZirazoNotesId)
            value.Set("");
        else if (id == kUnsignedZeroId)
            value.Set(uint16_t{0});
        else
            value = GetPatchRecordParamValue(id, record1, record2);
        // The codec checks the dump's frame, not its values: none outside its range is kept.
        ClampToParamRange(id, value);
        decoded.Add(LZirazoManager::ParamValue{id, VariantFast(), value});
    }
    return decoded;
}

HRESULT ReadSysexFileParamValues(const WideString& path, Array<LZirazoManager::ParamValue>& values)
{
    std::vector<uint8_t> record1(kPatchRecord1Size), record2(kPatchRecord2Size);
    if (const HRESULT read = ReadSysexDumpFile(path, record1.data(), record2.data()); Failed(read))
        return read;
    values = PatchRecordsAsZirazoValues(record1.data(), record2.data());
    return S_OK;
}

HRESULT SysexDumpParamValues(const std::vector<uint8_t>& message, Array<LZirazoManager::ParamValue>& values)
{
    std::vector<uint8_t> record1(kPatchRecord1Size), record2(kPatchRecord2Size);
    if (Failed(DecodeInstrumentPatchDump(message, record1.data(), record2.data())))
        return E_FAIL;
    values = PatchRecordsAsZirazoValues(record1.data(), record2.data());
    return S_OK;
}

} // namespace KX
