#pragma once
// The user's packs, kept in "PacksLibrary.xml". A pack only names presets; the presets live in the
// preset library. The first start installs the factory pack.

#include "Panel/Engine/Librarian/LibrarianEngine.h"
#include "Panel/Engine/Librarian/PackDescriptor.h"

namespace KX {

class LPackLibaryImportData;
class LZirazoLibrary;

inline constexpr WideChar kPackLibraryCenterName[] = u"Packs Library Notification Center";
inline constexpr WideChar kPackLibraryFileName[] = u"PacksLibrary.xml";
inline constexpr WideChar kFactoryPackFileName[] = u"FactoryLibrary.zip";
inline constexpr WideChar kFactoryPackResourceType[] = u"BREVANDEL_LIBRARY";
inline constexpr WideChar kFactoryPackResourceName[] = u"FACTORY_LIBRARY";
// The preset library keeps its own preset of this name; packs only refer to it.
inline constexpr WideChar kInitZirazoName[] = u"Init Zirazo";

class LZirazoPackLibrary : public LLibrarianEngine<LPackDescriptor> {
public:
    // The preset library must be stored (LibrarianLibraries) for the factory pack to install.
    static void Create(RCPtr<LZirazoPackLibrary>& out, IEngineApplication& application);

    // E_INVALIDARG when the name is taken (ignoring letter case), E_FAIL without 256 names,
    // otherwise AddEntry's result.
    int32_t AddPack(const WideString& packName, const WideString& author, const IArray<WideString>& names);
    // Like AddPack, numbering a taken name "<name> 1", "<name> 2" and so on.
    int32_t AddPackWithUniqueName(const WideString& packName, const WideString& author,
                                  const IArray<WideString>& names);
    // Imports the presets of a read archive into the preset library (each distinct name once, the
    // library's own "Init Zirazo" kept), then adds the pack; E_FAIL when a preset cannot be
    // imported. Releases the import data.
    int32_t CommitLibraryPackImport(RCPtr<LPackLibaryImportData>& data);
    // The presets a read archive brings that the preset library does not hold, entered as one
    // bulk import: each distinct name once (letter case aside), never a name of the library's
    // first entry, the init preset. A preset that cannot be entered is skipped and counted; the
    // number of those, or -1 when the batch could not be saved.
    static int32_t ImportNewPackZirazos(LZirazoLibrary& zirazos, const LPackLibaryImportData& data);

    // This start set out to install the factory pack and could not (a full or read-only disk).
    bool IsFactoryPackMissing() const noexcept { return m_factoryPackMissing; }
    // Told: the next report at this start has nothing to say of it.
    void ForgetFactoryPackMissing() noexcept { m_factoryPackMissing = false; }

protected:
    int32_t OnRemoveEntry(const WideString&, RCPtr<LPackDescriptor>&) override { return 1; }
    int32_t OnRenameEntry(const WideString&, const WideString&) override { return 1; }
    int32_t OnModifyEntry(const WideString&, const ConstRCPtr<LPackDescriptor>&) override { return 1; }
    RCPtr<LNotificationCenter> GetNotificationCenter() override;

private:
    LZirazoPackLibrary(IEngineApplication& application, const WideString& path, const WideString& version)
        : LLibrarianEngine(application, path, version)
    {
    }
    ~LZirazoPackLibrary() override = default;

    void InstallFactoryPack();
    // A commit cut off by a killed process before its pack was saved: its presets leave the
    // preset library again, so that nothing half-imported stays and the commit can be redone.
    void UndoInterruptedCommit();

    bool m_factoryPackMissing = false;
};

// Writes the factory pack archive out of the resources when no file is at path; false when
// there is no resource or the file cannot be written.
bool WriteFactoryPackArchive(const WideString& path);

} // namespace KX
