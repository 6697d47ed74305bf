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

int32_t OverwriteZirazoEntryFromFile(const WideString& name, const WideString& path)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    if (!library)
        return E_FAIL;
    const int32_t index = library->FindEntryByName(name);
    // The first entry, the init preset, is never overwritten.
    if (index <= 0)
        return S_FALSE;
    const RCPtr<LZirazoLibrary::Entry> entry = library->GetAt(static_cast<uint32_t>(index));
    ValueArray values;
    if (HasFileExtension(path, u"syx")) {
        // A dump that does not read leaves no values, which the reads below refuse.
        ReadSysexFileParamValues(path, values);
    } else if (Read(path, values) < 0) {
        return E_INVALIDARG;
    }
    ZirazoTags tags;
    WideString author, notes;
    if (Failed(ReadZirazoTags(values, tags)) || Failed(ReadZirazoAuthor(values, author))
        || Failed(ReadZirazoNotes(values, notes)))
        return E_FAIL;
    // The file keeps the entry's name inside, as every file of the library does.
    SetFirst(values, kZirazoNameId, MakeZirazoText(entry->GetName()));
    const WideString file = entry->GetDescriptor()->GetFilePath();
    if (Failed(Write(file, values)))
        return E_FAIL;
    return library->ModifyEntry(entry->GetName(), LZirazoDescriptor::Create(file, author, notes, tags, false));
}

} // namespace KX
