#pragma once
// The user's library of presets: one entry per preset file in the presets folder, kept in
// "ZirazoLibrary.xml". Removing, renaming and modifying an entry deletes, moves or rewrites its
// file; the first start installs the factory presets.

#include "Panel/Engine/Librarian/LibrarianEngine.h"
#include "Panel/Engine/Librarian/PendingOperationRecord.h"
#include "Panel/Engine/Librarian/ZirazoDescriptor.h"

#include <vector>

namespace KX {

inline constexpr WideChar kZirazoLibraryCenterName[] = u"Zirazo Library Notification Center";
inline constexpr WideChar kZirazoLibraryFileName[] = u"ZirazoLibrary.xml";
inline constexpr WideChar kFactoryZirazoResourceType[] = u"BREVANDEL_ZIRAZO";
inline constexpr uint32_t kFactoryZirazoCount = 24;

// The factory presets in the order of installation; the first can never be removed.
extern const WideChar* const kFactoryZirazoNames[kFactoryZirazoCount];

// False for names that cannot be a file name: empty, ".", "..", or holding "/", "\", ":" or NUL.
bool IsValidZirazoName(const WideString& name);

class LZirazoLibrary : public LLibrarianEngine<LZirazoDescriptor> {
public:
    // The application names the folders' settings manager and the preset files' view of the engine.
    static void Create(RCPtr<LZirazoLibrary>& out, IEngineApplication& application);

    // Writes the factory preset out of the resources to a new file in folder (never over an
    // existing one) and hands out its path; E_FAIL when the resource is missing or not written.
    HRESULT InstallFactoryZirazoFile(const WideString& folder, const WideString& name, WideString& path);
    // The live preset as a new file and entry, holding the given name and author.
    int32_t SaveCurrentZirazo(const WideString& name, const WideString& author);
    int32_t DuplicateEntry(const WideString& sourceName, const WideString& newName, const WideString& newAuthor);
    // A preset file (".varnbrevandel") or a SysEx patch dump (".syx") as a new entry named name.
    int32_t ImportZirazoFile(const WideString& name, const WideString& path);
    // The bytes of a preset file as a new entry named name, as ImportZirazoFile imports that file.
    int32_t ImportZirazoBytes(const WideString& name, const std::vector<uint8_t>& bytes);
    // One SysEx message, an instrument patch dump, as a new entry named name, as ImportZirazoFile
    // imports a dump file; E_FAIL for a message that is no such dump.
    int32_t ImportSysexDump(const WideString& name, const std::vector<uint8_t>& message);
    // File k under name k for every k, as ImportZirazoFile imports one, in one bulk import;
    // results receives each import's result. E_INVALIDARG when the lists differ in length,
    // kLibraryDocumentNotSaved when the batch could not be saved (then none of it is kept, and
    // every result that was not a failure already is that).
    HRESULT ImportZirazoFiles(const IArray<WideString>& names, const IArray<WideString>& paths,
                              std::vector<int32_t>& results);

    // Many imports as one durable step: while a bulk import lives, the library document changes
    // only in memory and the new preset files are not flushed one by one; Commit (or the end of
    // the scope) stores the files with one flush and then saves the document once. A process
    // killed before that loses only the batch: the next start removes the files it had written.
    // names are the imports to come; a bulk import inside another joins the outer one.
    class BulkImport {
    public:
        BulkImport(LZirazoLibrary& library, const IArray<WideString>& names);
        ~BulkImport();
        BulkImport(const BulkImport&) = delete;
        BulkImport& operator=(const BulkImport&) = delete;
        // The document save's result; S_OK for an inner or a finished bulk import. A document
        // that could not be saved (kLibraryDocumentNotSaved) keeps none of the batch: its entries
        // leave the list and its new files are removed.
        HRESULT Commit();
        // As Commit, but a document the disk has no room for keeps the head of the batch: the
        // newest entries and their files go, a few more at each try, until the document fits.
        // kLibraryDocumentNotSaved when any of the batch went; which ones the list no longer
        // holds.
        HRESULT CommitWhatFits();

    private:
        friend class LZirazoLibrary;
        // An entry of the library overwritten inside the batch, as it was before, with its file's values.
        struct Overwritten;

        // The entries and files the batch added from index first on, gone again.
        void TakeBackFrom(uint32_t first);
        void TakeBack() { TakeBackFrom(m_firstNew); }
        // The entries the batch overwrote, and their files, as they were before it.
        void PutBackOverwritten();
        // Ends the bulk update; the document save's result. For an inner bulk import, S_OK.
        HRESULT EndAndSave();

        LZirazoLibrary& m_library;
        PendingOperationRecord m_record;
        std::vector<Overwritten> m_overwritten;
        uint32_t m_firstNew = 0;
        bool m_outer = false;
        bool m_open = true;
    };

    // The entry of that name is about to be overwritten, file and all: while a bulk import lives,
    // the entry and its file's values as they are now are kept, to be put back should the batch's
    // document not be saved. Nothing outside bulk work, where the overwrite's own save decides.
    void KeepForBatchTakeBack(const WideString& name);

    // The preset files taken back in at this start because the document was damaged.
    uint32_t GetTakenBackCount() const noexcept { return m_takenBack; }
    // The preset files of the presets folder that a damaged document, read to its end, did not
    // name: never in the list, they stay out of it (and in the folder).
    const std::vector<WideString>& GetLeftOutFiles() const noexcept { return m_leftOut; }

    // The factory presets this start set out to install and how many of them it could not (a
    // full disk); stored is false when the document holding them could not be saved, retried
    // whether the next start will try the missing ones again.
    struct FactoryInstall {
        uint32_t wanted = 0;
        uint32_t missing = 0;
        bool stored = true;
        bool retried = true;
    };
    const FactoryInstall& GetFactoryInstall() const noexcept { return m_factoryInstall; }
    // Told: the next report at this start has nothing to say of it.
    void ForgetFactoryInstall() noexcept { m_factoryInstall = FactoryInstall{}; }

protected:
    int32_t OnRemoveEntry(const WideString& name, RCPtr<LZirazoDescriptor>& descriptor) override;
    int32_t OnRenameEntry(const WideString& oldName, const WideString& newName) override;
    int32_t OnModifyEntry(const WideString& name, const ConstRCPtr<LZirazoDescriptor>& descriptor) override;
    bool CanRemoveEntry(uint32_t index) override { return index != 0; }
    RCPtr<LNotificationCenter> GetNotificationCenter() override;
    HRESULT CheckEntryName(const WideString& name) const override;

private:
    LZirazoLibrary(IEngineApplication& application, const WideString& path, const WideString& version)
        : LLibrarianEngine(application, path, version)
    {
    }
    ~LZirazoLibrary() override = default;

    // The named factory presets that the library does not hold yet, as one bulk import.
    void InstallFactoryZirazos(const std::vector<WideString>& names);
    // After a damaged document: the entries of the damaged copy that its readable part lacked
    // come back with their stars and places; then every preset file of the presets folder that no
    // entry names becomes an entry again, under its file's name, unless the copy lost no element.
    // How many files did.
    uint32_t TakeBackPresetFiles();
    // The entries of the damaged copy's entries array, read one element at a time; whole when the
    // array ends and every element in it reads.
    struct DamagedCopyEntries {
        std::vector<RCPtr<Entry>> entries;
        bool whole = false;
    };
    static DamagedCopyEntries ReadDamagedCopyEntries(const WideString& copy);
    // Each entry the library lacks, whose file is in the presets folder, appended as it was stored.
    void RestoreDamagedCopyEntries(const std::vector<RCPtr<Entry>>& entries);
    // A bulk import cut off by a killed process: removes the files it wrote that the document
    // does not hold.
    void UndoInterruptedBulkImport();
    std::vector<WideString> PlannedFiles(const IArray<WideString>& names) const;
    // The preset file's bytes for a SysEx patch dump.
    HRESULT SysexDumpAsZirazoBytes(const WideString& source, std::vector<uint8_t>& preset);
    // The source's bytes under the import name as a new file and a new entry.
    int32_t FinishImport(const WideString& name, const std::vector<uint8_t>& bytes);
    // Where the preset of this name is stored.
    static WideString ZirazoDestination(const WideString& name);

    // The outermost live bulk import's record, if any.
    PendingOperationRecord* m_bulkRecord = nullptr;
    // The outermost live bulk import, if any.
    BulkImport* m_bulkImport = nullptr;
    uint32_t m_takenBack = 0;
    std::vector<WideString> m_leftOut;
    FactoryInstall m_factoryInstall;
};

} // namespace KX
