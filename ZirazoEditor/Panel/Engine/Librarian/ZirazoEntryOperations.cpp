#include "Panel/Engine/Librarian/ZirazoEntryOperations.h"

#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/SysexDumpFile.h"
#include "Panel/Engine/Librarian/ZirazoFileValues.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoText.h"

namespace KX {

using namespace ZirazoFileValues;

namespace {

constexpr int32_t kLastNameCounter = 9999;

} // namespace

int32_t MakeUniqueZirazoEntryName(const WideString& name, WideString& newName)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    if (!library)
        return E_FAIL;
    if (name.GetLength() > kZirazoNameMaxLength)
        return E_INVALIDARG;
    if (library->FindEntryByName(name) < 0) {
        newName = name;
        return S_FALSE;
    }
    for (int32_t counter = 2; counter <= kLastNameCounter; ++counter) {
        const WideString suffix = WideString::Format(u" (%d)", counter);
        const uint32_t keep = kZirazoNameMaxLength - suffix.GetLength();
        const WideString candidate = (name.GetLength() > keep ? name.Mid(0, keep) : name) + suffix;
        if (library->FindEntryByName(candidate) < 0) {
            newName = candidate;
            return S_OK;
        }
    }
    return E_FAIL;
}

namespace {

// The entry of that name takes the values' sound, author, notes and tags, keeping its name.
int32_t OverwriteZirazoEntryWithValues(const WideString& name, ValueArray& values)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const int32_t index = library ? library->FindEntryByName(name) : -1;
    if (index <= 0)
        return S_FALSE;
    const RCPtr<LZirazoLibrary::Entry> entry = library->GetAt(static_cast<uint32_t>(index));
    ZirazoTags tags;
    WideString author, notes;
    if (Failed(ReadZirazoTags(values, tags)) || Failed(ReadZirazoAuthor(values, author))
        || Failed(ReadZirazoNotes(values, notes)))
        return E_FAIL;
    // The file keeps the entry's name inside, as every file of the library does.
    SetFirst(values, kZirazoNameId, MakeZirazoText(entry->GetName()));
    const WideString file = entry->GetDescriptor()->GetFilePath();
    ValueArray previous;
    const bool readable = Read(file, previous) >= 0;
    // Inside a batch the document is saved only at its end; should that fail, the batch puts this back.
    library->KeepForBatchTakeBack(entry->GetName());
    if (Failed(Write(file, values)))
        return E_FAIL;
    const int32_t modified = library->ModifyEntry(entry->GetName(), LZirazoDescriptor::Create(file, author, notes, tags, false));
    // A document that did not take the change leaves the entry as it was, and so its file: the
    // entry's author and tags must not stand over another sound.
    if (modified < 0 && readable)
        Write(file, previous);
    return modified;
}

// S_FALSE when no entry of the name may be overwritten (none, or the first), E_FAIL without a
// library, else S_OK.
int32_t RefuseOverwrite(const WideString& name)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    if (!library)
        return E_FAIL;
    // The first entry, the init preset, is never overwritten.
    return library->FindEntryByName(name) <= 0 ? S_FALSE : S_OK;
}

} // namespace

int32_t OverwriteZirazoEntryFromFile(const WideString& name, const WideString& path)
{
    if (const int32_t refused = RefuseOverwrite(name); refused != S_OK)
        return refused;
    ValueArray values;
    if (HasFileExtension(path, u"syx")) {
        // A dump that does not read leaves no values, which the reads below refuse.
        ReadSysexFileParamValues(path, values);
    } else if (Read(path, values) < 0) {
        return E_INVALIDARG;
    }
    return OverwriteZirazoEntryWithValues(name, values);
}

int32_t OverwriteZirazoEntryFromDump(const WideString& name, const std::vector<uint8_t>& message)
{
    if (const int32_t refused = RefuseOverwrite(name); refused != S_OK)
        return refused;
    ValueArray values;
    if (Failed(SysexDumpParamValues(message, values)))
        return E_INVALIDARG;
    return OverwriteZirazoEntryWithValues(name, values);
}

} // namespace KX
