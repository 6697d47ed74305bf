#pragma once
// Both libraries in a test's own documents folder, with user presets made on demand, a pack
// builder and a ZIP writer for archives of any shape.

#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackArchive.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"

#include <minizip/zip.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

namespace KXTest {

inline KX::WideStringArray PackNames(const std::vector<std::string>& cycle)
{
    KX::WideStringArray names;
    for (uint32_t k = 0; k < KX::kPackZirazoCount; ++k)
        names.Add(Wide(cycle[k % cycle.size()]));
    return names;
}

// Entries are written in the order given.
inline void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1), ZIP_OK);
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zip);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

inline std::string ManifestBlob(const std::string& packName, const KX::WideStringArray& names)
{
    KX::PackArchiveManifest manifest{1, Wide(packName), KX::LPackDescriptor::Create(u"Ann", names)};
    const std::vector<uint8_t> blob = manifest.ToBlob();
    return std::string(blob.begin(), blob.end());
}

inline std::set<std::string> TreeOf(const std::filesystem::path& folder)
{
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        paths.insert(entry.path().string());
    return paths;
}

class PackFolderTest : public LibraryFolderTest {
protected:
    ~PackFolderTest() override
    {
        KX::LibrarianLibraries::SetPackLibrary(KX::RCPtr<KX::LZirazoPackLibrary>());
        KX::LibrarianLibraries::SetZirazoLibrary(KX::RCPtr<KX::LZirazoLibrary>());
    }

    // Both libraries; withoutFactoryPack leaves a broken "FactoryLibrary.zip" so that the first
    // start installs no pack.
    void Start(bool withoutFactoryPack = true)
    {
        KX::LibrarianLibraries::SetPackLibrary(KX::RCPtr<KX::LZirazoPackLibrary>());
        KX::LibrarianLibraries::SetZirazoLibrary(KX::RCPtr<KX::LZirazoLibrary>());
        m_packs = nullptr;
        m_zirazos = nullptr;
        KX::LZirazoLibrary::Create(m_zirazos, KXTest::TestEngineApplication::Instance());
        KX::LibrarianLibraries::SetZirazoLibrary(m_zirazos);
        if (withoutFactoryPack && !std::filesystem::exists(m_product + "/FactoryLibrary.zip"))
            std::ofstream(m_product + "/FactoryLibrary.zip") << "not an archive";
        KX::LZirazoPackLibrary::Create(m_packs, KXTest::TestEngineApplication::Instance());
        KX::LibrarianLibraries::SetPackLibrary(m_packs);
    }

    // Adds user presets "<prefix>1" .. "<prefix>count"; their names in order.
    std::vector<std::string> AddZirazos(const std::string& prefix, int count)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            const std::string name = prefix + std::to_string(i);
            const std::string source = m_folder / ("in/" + name + ".varnbrevandel");
            m_folder.WriteFile("in/" + name + ".varnbrevandel", "");
            EXPECT_EQ(MakeManager()->WriteZirazoFile(Wide(source), MakePreset(name.c_str(), "Ann", "")), KX::S_OK);
            EXPECT_GE(m_zirazos->ImportZirazoFile(Wide(name), Wide(source)), 0) << name;
            names.push_back(name);
        }
        return names;
    }

    KX::ConstRCPtr<KX::LPackDescriptor> PackOf(const char16_t* name)
    {
        const int32_t index = m_packs->FindEntryByName(name);
        return index < 0 ? KX::ConstRCPtr<KX::LPackDescriptor>()
                         : m_packs->GetAt(static_cast<uint32_t>(index))->GetDescriptor();
    }

    std::string ExtractionFolder() const { return m_product + "/tmpLibImportExtract"; }

    KX::RCPtr<KX::LZirazoLibrary> m_zirazos;
    KX::RCPtr<KX::LZirazoPackLibrary> m_packs;
};

} // namespace KXTest
