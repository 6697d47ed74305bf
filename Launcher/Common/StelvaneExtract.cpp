/*
 * Writes embedded resources to disk and clears them away again. A file goes either to a temporary
 * folder, made on first use and remembered in m_extractFolder, or to the installers folder below
 * the user's data home. Both ExtractResource overloads rely on CreateExtractFile for folder, mode
 * and creation; one closes the file, the other leaves it open in held. RemoveExtractedPackage
 * cleans up the installers side and DeleteExtractFolder the temporary one.
 */
#include "Launcher/Common/Stelvane.h"

#include "KXFramework/Platform/Files/InstallerFolders.h"
#include "KXFramework/Platform/Files/PosixFiles.h"
#include "KXFramework/Platform/System/SystemErrorCodes.h"
#include "KXFramework/Platform/Files/XdgFolders.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Launcher/Common/StelvaneResources.h"

using KX::WideString;

namespace {

// Each attempt draws a new GUID, so a clash ends on the next one; any other cause repeats.
constexpr int kTempFolderAttempts = 16;
// Programs need the execute bit to be started, the package does not; neither mode gives group or
// others access.
constexpr unsigned kProgramMode = 0700;
constexpr unsigned kPackageMode = 0600;

// Counting starts at 1 because a path has one folder more than it has slashes: "a/b/c" gives 3.
size_t SubfolderLevels(const char16_t* subfolder)
{
    size_t levels = 1;
    for (const char16_t* c = subfolder; *c != 0; ++c)
        levels += *c == u'/' ? 1 : 0;
    return levels;
}

} // namespace

int CStelvane::PrepareTempFolder(WideString& folder)
{
    if (m_extractFolder.IsEmpty()) {
        const std::string base = KX::Platform::GetTempFolderPath();
        int lastError = 0;
        // Ends at the first folder made; if all 16 attempts fail, the error of the last one is
        // reported.
        for (int attempt = 0; attempt < kTempFolderAttempts && m_extractFolder.IsEmpty(); ++attempt) {
            std::string guid;
            lastError = KX::Platform::CreateGuidText(guid);
            if (lastError == 0)
                lastError = KX::Platform::CreatePrivateFolder(base + guid);
            if (lastError == 0)
                m_extractFolder = KX::FromUtf8(base + guid + "/");
        }
        if (m_extractFolder.IsEmpty())
            return Print("GetTempPath failed (%d)", lastError);
    }
    folder = m_extractFolder;
    return 0;
}

// The package lies here while it is installed; the folder must be this user's own real folder, so
// that nobody else can swap what is installed.
int CStelvane::PrepareInstallersFolder(WideString& folder)
{
    const std::string dataFolder = KX::Platform::GetDataHome();
    if (dataFolder.empty())
        return Print("SHGetFolderPath failed (%d)", KX::Platform::kErrorPathNotFound);
    const std::string installers = dataFolder + "/" + KX::ToUtf8(kInstallersSubfolder);
    const int created = KX::Platform::CreatePrivateFolderTree(installers);
    // A folder that already exists is fine here, because the ownership check below covers old and
    // new ones alike.
    if (created != 0 && created != KX::Platform::kErrorAlreadyExists)
        return Print("SHCreateDirectoryEx failed (%d)", created);
    if (const int result = KX::Platform::CheckOwnFolder(installers))
        return Print("CreateFile failed (%d)", result);
    folder = KX::FromUtf8(installers + "/");
    return 0;
}

int CStelvane::CreateExtractFile(const WideString& fileName, bool useTempFolder, KX::Platform::ExclusiveFile& file,
    WideString& path)
{
    WideString folder;
    const int prepared = useTempFolder ? PrepareTempFolder(folder) : PrepareInstallersFolder(folder);
    if (prepared != 0)
        return prepared;
    // Set before the file is created, so a path that is not empty does not prove that the file
    // exists.
    path = folder + fileName;
    if (const int result = file.Create(KX::ToUtf8(path), useTempFolder ? kProgramMode : kPackageMode))
        return Print("CreateFile failed (%d)", result);
    return 0;
}

int CStelvane::ExtractResource(const char16_t* name, const char16_t* type, const WideString& fileName,
    bool useTempFolder, WideString& path)
{
    KX::Platform::ExclusiveFile file;
    if (const int result = ExtractResource(name, type, fileName, useTempFolder, path, file))
        return result;
    // A program must be closed before it is started, since Linux refuses to execute a file that is
    // still open for writing.
    if (const int result = file.Close())
        return Print("CloseHandle failed (%d)", result);
    return 0;
}

int CStelvane::ExtractResource(const char16_t* name, const char16_t* type, const WideString& fileName,
    bool useTempFolder, WideString& path, KX::Platform::ExclusiveFile& held)
{
    path = WideString();
    KX::Platform::ResourceEntry resource{};
    if (!m_environment.findResource(type, name, resource) || resource.size == 0 || resource.data == nullptr)
        return Print("LocateResource failed (%d)", KX::Platform::kErrorResourceNameNotFound);
    if (const int result = CreateExtractFile(fileName, useTempFolder, held, path))
        return result;
    if (const int result = held.WriteAll(resource.data, resource.size))
        return Print("WriteFile failed (%d)", result);
    // The file stays open in held while others read it, so the data cannot wait for Close to be
    // written out.
    if (const int result = held.Flush())
        return Print("WriteFile failed (%d)", result);
    return 0;
}

void CStelvane::RemoveExtractedPackage()
{
    if (!m_packagePath.IsEmpty()) {
        // Removed while still locked: a launcher that opened it meanwhile finds it held, one that
        // comes later makes a new file of its own.
        std::string file = KX::ToUtf8(m_packagePath);
        KX::Platform::UnlinkFile(file);
        std::string folder = file.substr(0, file.find_last_of('/'));
        // Climbs one folder per level of the subfolder and stops at the first that cannot be
        // removed. With "a/b" it tries b, then a, and never reaches the data folder above them.
        for (size_t levels = SubfolderLevels(kInstallersSubfolder); levels > 0; --levels) {
            if (KX::Platform::RemoveFolder(folder) != 0)
                break;
            folder = folder.substr(0, folder.find_last_of('/'));
        }
    }
    m_heldPackage.Close();
}

// Entries that cannot be deleted, and sub-folders, stay; the folder then stays too.
void CStelvane::DeleteExtractFolder()
{
    if (m_extractFolder.IsEmpty())
        return;
    const std::string folder = KX::ToUtf8(m_extractFolder);
    std::vector<KX::Platform::FolderEntry> entries;
    // The listing's result is not checked; with no entries the folder's removal is still tried.
    KX::Platform::ListFolder(folder, entries);
    for (const KX::Platform::FolderEntry& entry : entries) {
        if (!entry.isFolder)
            KX::Platform::UnlinkFile(folder + entry.name);
    }
    KX::Platform::RemoveFolder(folder);
    // Forgotten even if the folder stayed, so a second call does nothing and a later extraction
    // makes a new folder.
    m_extractFolder = WideString();
}
