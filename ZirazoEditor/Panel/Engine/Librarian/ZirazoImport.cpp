// Imports into the preset library: a preset file (from disk or from memory) is stored anew under
// the import name, a SysEx patch dump is decoded into a preset file; either way the file is created
// once.
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/Librarian/PatchRecordValues.h"
#include "Panel/Engine/Librarian/ZirazoFileBytes.h"
#include "Panel/Engine/Librarian/ZirazoFileValues.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include <string>
#include <vector>

namespace KX {

using namespace ZirazoFileValues;

namespace {

constexpr uint32_t kDumpFormatByte = 4;
constexpr uint32_t kDumpFirstWordByte = 23;
constexpr size_t kDumpMinimumSize = 17;

// One 16-bit word per group of three bytes (4 + 6 + 6 bits) from byte 23; the last byte is no group.
std::vector<uint16_t> DumpWords(const std::vector<uint8_t>& bytes)
{
    const size_t groups = bytes.size() < 24 ? 0 : (bytes.size() - 24) / 3;
    std::vector<uint16_t> words(groups);
    for (size_t g = 0; g < groups; ++g) {
        const uint8_t* group = bytes.data() + kDumpFirstWordByte + 3 * g;
        words[g] = static_cast<uint16_t>(group[0] << 12 | (group[1] & 0x3F) << 6 | (group[2] & 0x3F));
    }
    return words;
}

ValueArray PresetFromPatch(const uint8_t* record1, const uint8_t* record2)
{
    ValueArray values;
    for (uint32_t id = 0; id < kPresetParamIDCount; ++id) {
        VariantFast value;
        if (id == 5)
            value.Set("");
        else if (id == 158)
            value.Set(uint16_t{0});
        else if (id != 4) // the dump carries no author
            value = GetPatchRecordParamValue(id, record1, record2);
        values.Add(LZirazoManager::ParamValue{id, VariantFast(), value});
    }
    return values;
}

bool HasExtension(const WideString& path, const WideChar* extension)
{
    const WideString file = GetFileName(path);
    return file.Find(u'.', 0) >= 0 && GetFileExtension(file) == extension;
}

} // namespace

WideString LZirazoLibrary::ZirazoDestination(const WideString& name)
{
    return ZirazoPath(GetApplicationFolder(IEngineApplication::kZirazosFolder), name);
}

int32_t LZirazoLibrary::ImportZirazoFile(const WideString& name, const WideString& path)
{
    if (!IsValidZirazoName(name))
        return E_INVALIDARG;
    const bool presetFile = HasExtension(path, u"varnbrevandel");
    if (!presetFile && !HasExtension(path, u"syx"))
        return E_INVALIDARG;
    // An import never replaces a preset that is already there.
    if (PathExists(ZirazoDestination(name)))
        return E_FAIL;
    std::vector<uint8_t> bytes;
    if (presetFile) {
        if (!FileExists(path) || !ReadWholeFile(path, bytes))
            return E_FAIL;
    } else if (const HRESULT decoded = SysexDumpAsZirazoBytes(path, bytes); Failed(decoded)) {
        return decoded;
    }
    return FinishImport(name, bytes);
}

int32_t LZirazoLibrary::ImportZirazoBytes(const WideString& name, const std::vector<uint8_t>& bytes)
{
    if (!IsValidZirazoName(name))
        return E_INVALIDARG;
    if (PathExists(ZirazoDestination(name)))
        return E_FAIL;
    return FinishImport(name, bytes);
}

HRESULT LZirazoLibrary::SysexDumpAsZirazoBytes(const WideString& source, std::vector<uint8_t>& preset)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(source, bytes) || bytes.size() < kDumpMinimumSize)
        return E_INVALIDARG;
    const std::vector<uint16_t> words = DumpWords(bytes);
    std::vector<uint8_t> record1(kPatchRecord1Size), record2(kPatchRecord2Size);
    if (DecodeSysexPatchRecords(bytes[kDumpFormatByte], words.data(), static_cast<uint32_t>(words.size()),
                                record1.data(), record2.data())
        != 0)
        return E_FAIL;
    return ZirazoFileBytes::WriteValues(PresetFromPatch(record1.data(), record2.data()), preset);
}

int32_t LZirazoLibrary::FinishImport(const WideString& name, const std::vector<uint8_t>& bytes)
{
    ValueArray values;
    // A damaged file makes no entry and no file: the caller gets the load result.
    if (const int32_t read = ZirazoFileBytes::ReadValues(bytes, values); read != kZirazoLoadOk)
        return read;
    WideString author = u"Unknown";
    WideString notes;
    ZirazoTags tags;
    bool named = false;
    uint32_t seen = 0;
    for (uint32_t i = 0; i < values.GetCount() && seen < kZirazoLibraryInfoIdCount; ++i) {
        LZirazoManager::ParamValue& element = *values.GetAt(i);
        if (element.m_id >= kZirazoLibraryInfoIdCount)
            continue;
        ++seen;
        if (element.m_id == kZirazoNameId) {
            element.m_value = MakeZirazoText(name);
            named = true;
        } else if (element.m_id == kZirazoAuthorId) {
            author = ZirazoTextOf(element.m_value);
            if (author.IsEmpty())
                author = u"Unknown";
        } else if (element.m_id == kZirazoNotesId) {
            notes = ZirazoTextOf(element.m_value);
        } else if (IsZirazoTagId(element.m_id) && element.m_value.GetUInt8() != 0 && tags.GetCount() < kZirazoTagSlotCount) {
            tags.Add(element.m_value.GetUInt8());
        }
    }
    // A file with no name record is stored as it came; else as the writer stores the named values.
    std::vector<uint8_t> namedBytes;
    if (named && Failed(ZirazoFileBytes::WriteValues(values, namedBytes)))
        return E_FAIL;
    const std::vector<uint8_t>& stored = named ? namedBytes : bytes;
    // Created once and only when new; a file that could not be written whole is removed again. A
    // bulk import has named the file in its record already.
    const WideString destination = ZirazoDestination(name);
    if (!WriteWholeFile(destination, stored.data(), stored.size(), true))
        return E_FAIL;
    const int32_t added = AddEntry(name, LZirazoDescriptor::Create(destination, author, notes, tags, false));
    // The file was made by this import alone, so a refused entry leaves no file nobody lists.
    if (added < 0)
        RemoveFile(destination);
    return added;
}

} // namespace KX
