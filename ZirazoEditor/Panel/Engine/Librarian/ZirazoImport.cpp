// Imports into the preset library: a preset file (from disk or from memory) is stored anew under
// the import name, a SysEx patch dump is decoded into a preset file; either way the file is created
// once.
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/Librarian/SysexDumpFile.h"
#include "Panel/Engine/Librarian/SysexFileDumps.h"
#include "Panel/Engine/Librarian/ZirazoFileBytes.h"
#include "Panel/Engine/Librarian/ZirazoFileValues.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include <string>
#include <vector>

namespace KX {

using namespace ZirazoFileValues;

WideString LZirazoLibrary::ZirazoDestination(const WideString& name)
{
    return ZirazoPath(GetApplicationFolder(IEngineApplication::kZirazosFolder), name);
}

int32_t LZirazoLibrary::ImportZirazoFile(const WideString& name, const WideString& path)
{
    if (!IsValidZirazoName(name))
        return E_INVALIDARG;
    const bool presetFile = HasFileExtension(path, u"varnbrevandel");
    if (!presetFile && !HasFileExtension(path, u"syx"))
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

int32_t LZirazoLibrary::ImportSysexDump(const WideString& name, const std::vector<uint8_t>& message)
{
    if (!IsValidZirazoName(name))
        return E_INVALIDARG;
    if (PathExists(ZirazoDestination(name)))
        return E_FAIL;
    std::vector<uint8_t> record1(kPatchRecord1Size), record2(kPatchRecord2Size);
    if (Failed(DecodeInstrumentPatchDump(message, record1.data(), record2.data())))
        return E_FAIL;
    std::vector<uint8_t> bytes;
    if (Failed(ZirazoFileBytes::WriteValues(PatchRecordsAsZirazoValues(record1.data(), record2.data()), bytes)))
        return E_FAIL;
    return FinishImport(name, bytes);
}

HRESULT LZirazoLibrary::SysexDumpAsZirazoBytes(const WideString& source, std::vector<uint8_t>& preset)
{
    ValueArray values;
    if (const HRESULT read = ReadSysexFileParamValues(source, values); Failed(read))
        return read;
    return ZirazoFileBytes::WriteValues(values, preset);
}

int32_t LZirazoLibrary::FinishImport(const WideString& name, const std::vector<uint8_t>& bytes)
{
    WideString author = u"Unknown";
    WideString notes;
    ZirazoTags tags;
    bool named = false;
    uint32_t seen = 0;
    // The library records are the first six records with an id below six; the name among them
    // takes the import name.
    const auto takeLibraryRecord = [&](uint32_t id, VariantFast& value) {
        if (seen >= kZirazoLibraryInfoIdCount)
            return;
        ++seen;
        if (id == kZirazoNameId) {
            value = MakeZirazoText(name);
            named = true;
        } else if (id == kZirazoAuthorId) {
            author = ZirazoTextOf(value);
            if (author.IsEmpty())
                author = u"Unknown";
        } else if (id == kZirazoNotesId) {
            notes = ZirazoTextOf(value);
        } else if (IsZirazoTagId(id) && ZirazoTagNumberOf(value) != 0 && tags.GetCount() < kZirazoTagSlotCount) {
            tags.Add(ZirazoTagNumberOf(value));
        }
    };
    // Read and written in one walk over the records, as the writer stores the named values.
    std::vector<uint8_t> namedBytes;
    bool encoded = false;
    // A damaged file makes no entry and no file: the caller gets the load result.
    if (const int32_t read = ZirazoFileBytes::RewriteValues(bytes, kZirazoLibraryInfoIdCount, takeLibraryRecord, namedBytes, encoded); read != kZirazoLoadOk)
        return read;
    // A file with no name record is stored as it came.
    if (named && !encoded)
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
