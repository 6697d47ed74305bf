// Bulk imports into the preset library: one flush for the batch's files, one save of the
// document, and a pending record that lets the next start undo a batch cut off by a kill.
#include "KXFramework/Platform/Files/FileSync.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/ZirazoFileValues.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include <algorithm>

namespace KX {

using namespace ZirazoFileValues;

namespace {

constexpr WideChar kWritingSuffix[] = u".writing";

WideString DocumentsFolder() { return GetApplicationFolder(IEngineApplication::kDocumentsProductFolder); }
WideString PresetsFolder() { return GetApplicationFolder(IEngineApplication::kZirazosFolder); }
WideString RecordPath() { return DocumentsFolder() + u"/" + kZirazoLibraryFileName + kPendingRecordSuffix; }

// Whatever a record says, only preset files directly in the library's two folders are removed.
bool IsLibraryPresetFile(const WideString& path)
{
    const WideString folder = GetFolderPath(path);
    const WideString name = GetFileName(path);
    return (folder == PresetsFolder() || folder == DocumentsFolder()) && IsValidZirazoName(name)
           && name.EndsWith(kZirazoFileExtension);
}

} // namespace

struct LZirazoLibrary::BulkImport::Overwritten {
    RCPtr<Entry> entry;
    ValueArray fileValues;
};

LZirazoLibrary::BulkImport::BulkImport(LZirazoLibrary& library, const IArray<WideString>& names)
    : m_library(library), m_firstNew(library.GetCount()), m_outer(!library.IsInBulkUpdate())
{
    const std::vector<WideString> planned = library.PlannedFiles(names);
    if (m_outer) {
        // Without a record a kill could leave files behind; the import still goes on as before.
        if (m_record.Start(RecordPath(), planned))
            library.m_bulkRecord = &m_record;
        library.m_bulkImport = this;
    } else if (library.m_bulkRecord != nullptr) {
        for (const WideString& file : planned)
            library.m_bulkRecord->Add(file);
    }
    library.BeginBulkUpdate();
}

LZirazoLibrary::BulkImport::~BulkImport() { Commit(); }

HRESULT LZirazoLibrary::BulkImport::EndAndSave()
{
    m_open = false;
    if (m_outer && m_library.m_bulkRecord == &m_record)
        m_library.m_bulkRecord = nullptr;
    if (m_outer && m_library.m_bulkImport == this)
        m_library.m_bulkImport = nullptr;
    if (!m_outer)
        return m_library.EndBulkUpdate();
    Platform::SyncFileSystem(ToUtf8(PresetsFolder()));
    return m_library.EndBulkUpdate();
}

HRESULT LZirazoLibrary::BulkImport::Commit()
{
    if (!m_open)
        return S_OK;
    if (EndAndSave() >= 0 || !m_outer) {
        m_record.Finish();
        return S_OK;
    }
    // What the document does not hold is not shown either; should the removal be cut short, the
    // record left behind lets the next start finish it.
    TakeBack();
    PutBackOverwritten();
    m_record.Finish();
    return kLibraryDocumentNotSaved;
}

HRESULT LZirazoLibrary::BulkImport::CommitWhatFits()
{
    if (!m_open)
        return S_OK;
    if (EndAndSave() >= 0 || !m_outer) {
        m_record.Finish();
        return S_OK;
    }
    // Each file that goes leaves more room than its entry took in the document, so a few of the
    // newest usually make room for the rest; the steps double, so a document that can never be
    // written (a read-only folder) is given up after a few tries.
    uint32_t step = 1;
    bool saved = false;
    while (m_library.GetCount() > m_firstNew) {
        const uint32_t newOnes = m_library.GetCount() - m_firstNew;
        TakeBackFrom(m_library.GetCount() - std::min(step, newOnes));
        step *= 2;
        m_library.BeginBulkUpdate();
        saved = m_library.EndBulkUpdate() >= 0;
        if (saved)
            break;
    }
    // A document that took the rest holds the batch's overwrites too.
    if (!saved)
        PutBackOverwritten();
    m_record.Finish();
    return kLibraryDocumentNotSaved;
}

void LZirazoLibrary::BulkImport::TakeBackFrom(uint32_t first)
{
    std::vector<WideString> files;
    for (uint32_t i = first; i < m_library.GetCount(); ++i)
        if (const RCPtr<Entry> entry = m_library.GetAt(i); entry && entry->GetDescriptor())
            files.push_back(entry->GetDescriptor()->GetFilePath());
    m_library.DropEntriesFrom(first);
    for (const WideString& file : files)
        if (IsLibraryPresetFile(file) && PathExists(file))
            RemoveFile(file);
}

void LZirazoLibrary::BulkImport::PutBackOverwritten()
{
    // Newest first, so that an entry overwritten twice ends as it was before the batch; one the
    // batch added and took back again has no file to put back. The document is then as the disk
    // holds it, so its save may fail or not.
    m_library.BeginBulkUpdate();
    for (auto kept = m_overwritten.rbegin(); kept != m_overwritten.rend(); ++kept) {
        const WideString& name = kept->entry->GetName();
        if (m_library.FindEntryByName(name) < 0)
            continue;
        Write(kept->entry->GetDescriptor()->GetFilePath(), kept->fileValues);
        m_library.ModifyEntry(name, kept->entry->GetDescriptor());
    }
    m_library.EndBulkUpdate();
    m_overwritten.clear();
}

void LZirazoLibrary::KeepForBatchTakeBack(const WideString& name)
{
    const int32_t index = FindEntryByName(name);
    if (m_bulkImport == nullptr || index < 0)
        return;
    const RCPtr<Entry> entry = GetAt(static_cast<uint32_t>(index));
    BulkImport::Overwritten kept{Entry::CreateCopyNamed(entry->GetName(), entry->GetDescriptor()), ValueArray()};
    // A file that does not read whole is not written back from what was read of it.
    if (kept.entry && Read(entry->GetDescriptor()->GetFilePath(), kept.fileValues) == kZirazoLoadOk)
        m_bulkImport->m_overwritten.push_back(std::move(kept));
}

std::vector<WideString> LZirazoLibrary::PlannedFiles(const IArray<WideString>& names) const
{
    std::vector<WideString> files;
    for (uint32_t k = 0; k < names.GetCount(); ++k) {
        const WideString& name = *names.GetAt(k);
        if (!IsValidZirazoName(name))
            continue;
        // A file that is there already is never the import's to remove.
        const WideString file = ZirazoPath(PresetsFolder(), name);
        if (!PathExists(file))
            files.push_back(file);
    }
    return files;
}

HRESULT LZirazoLibrary::ImportZirazoFiles(const IArray<WideString>& names, const IArray<WideString>& paths,
                                          std::vector<int32_t>& results)
{
    results.clear();
    if (names.GetCount() != paths.GetCount())
        return E_INVALIDARG;
    BulkImport bulk(*this, names);
    results.reserve(names.GetCount());
    for (uint32_t k = 0; k < names.GetCount(); ++k)
        results.push_back(ImportZirazoFile(*names.GetAt(k), *paths.GetAt(k)));
    const HRESULT committed = bulk.Commit();
    if (Failed(committed))
        for (int32_t& result : results)
            if (result >= 0)
                result = committed;
    return committed;
}

void LZirazoLibrary::UndoInterruptedBulkImport()
{
    const WideString record = RecordPath();
    if (!PathExists(record))
        return;
    std::vector<WideString> held;
    for (uint32_t i = 0; i < GetCount(); ++i)
        if (const RCPtr<Entry> entry = GetAt(i); entry && entry->GetDescriptor())
            held.push_back(entry->GetDescriptor()->GetFilePath());
    for (const WideString& file : PendingOperationRecord::Read(record)) {
        if (!IsLibraryPresetFile(file) || std::find(held.begin(), held.end(), file) != held.end())
            continue;
        for (const WideString& path : {file, file + kWritingSuffix})
            if (PathExists(path))
                RemoveFile(path);
    }
    PendingOperationRecord::Remove(record);
}

} // namespace KX
