#include "Panel/Engine/Librarian/PackArchive.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/PackTestSupport.h"

#include <minizip/unzip.h>

#include <cstring>
#include <map>

using namespace KX;
using namespace KXTest;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> ZipEntries(const std::string& path)
{
    std::vector<std::string> names;
    unzFile zip = unzOpen(path.c_str());
    if (zip == nullptr)
        return names;
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info info{};
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        names.emplace_back(name);
    }
    unzClose(zip);
    return names;
}

std::string ZipEntryBytes(const std::string& path, const std::string& entry)
{
    unzFile zip = unzOpen(path.c_str());
    std::string bytes;
    if (zip != nullptr && unzLocateFile(zip, entry.c_str(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<size_t>(n));
        unzCloseCurrentFile(zip);
    }
    if (zip != nullptr)
        unzClose(zip);
    return bytes;
}

std::vector<uint8_t> TagsOf(const LZirazoDescriptor& descriptor)
{
    std::vector<uint8_t> tags;
    for (uint32_t k = 0; k < descriptor.GetTags().GetCount(); ++k)
        tags.push_back(*descriptor.GetTags().GetAt(k));
    return tags;
}

uint32_t WordAt(const std::string& bytes, size_t offset)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

class PackArchiveTest : public PackFolderTest {
protected:
    // A pack "Live" over 20 user presets, slot 5 naming its preset in another letter case.
    void StartWithLivePack()
    {
        Start();
        m_names = AddZirazos("Tone ", 20);
        WideStringArray slots = PackNames(m_names);
        *slots.GetAt(5) = u"TONE 6";
        ASSERT_GE(m_packs->AddPack(u"Live", u"Ann", slots), 0);
        m_archive = m_folder / "out/Live.zip";
        fs::create_directories(m_folder.Path() / "out");
    }
    // Moves the test to a fresh documents folder, as on another computer.
    void MoveToAnotherComputer()
    {
        m_other = std::make_unique<TempFolder>();
        setenv("XDG_DOCUMENTS_DIR", m_other->Path().c_str(), 1);
        m_product = (m_other->Path() / "Varn" / "Velmora").string();
        m_presets = m_product + "/Zirazos";
        Start();
    }

    std::vector<std::string> m_names;
    std::string m_archive;
    std::unique_ptr<TempFolder> m_other;
};

} // namespace

TEST_F(PackArchiveTest, ExportWritesEachDistinctPresetOnceAndTheManifestLast)
{
    StartWithLivePack();
    ASSERT_EQ(ExportLibraryPackArchive(u"live", Wide(m_archive)), S_OK);
    const std::vector<std::string> entries = ZipEntries(m_archive);
    ASSERT_EQ(entries.size(), 21u);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(entries[i], m_names[i] + ".varnbrevandel");
    EXPECT_EQ(entries.back(), "libraryInfo.brevandelLibrary");
    EXPECT_FALSE(fs::exists(m_product + "/libraryInfo.brevandelLibrary"));
    EXPECT_EQ(ZipEntryBytes(m_archive, "Tone 3.varnbrevandel"), TempFolder::ReadFile(PresetPath("Tone 3")));

    // The blob of [uint32 1, pack name, [uint32 0, author, 256 names]].
    const std::string blob = ZipEntryBytes(m_archive, "libraryInfo.brevandelLibrary");
    ASSERT_GT(blob.size(), 24u);
    EXPECT_EQ(WordAt(blob, 0), blob.size());
    EXPECT_EQ(WordAt(blob, 4), 1u);
    EXPECT_EQ(WordAt(blob, 8), static_cast<uint32_t>(VariantArray));
    PackArchiveManifest manifest;
    ASSERT_EQ(PackArchiveManifest::FromBlob(reinterpret_cast<const uint8_t*>(blob.data()),
                                            static_cast<uint32_t>(blob.size()), manifest),
              S_OK);
    EXPECT_EQ(manifest.m_version, 1u);
    EXPECT_EQ(Narrow(manifest.m_packName), "Live");
    EXPECT_TRUE(manifest.m_descriptor->IsEqual(*PackOf(u"Live")));
}

TEST_F(PackArchiveTest, ImportOnAnotherComputerGivesTheSamePack)
{
    StartWithLivePack();
    ASSERT_EQ(ExportLibraryPackArchive(u"Live", Wide(m_archive)), S_OK);
    const ConstRCPtr<LPackDescriptor> original = PackOf(u"Live");
    MoveToAnotherComputer();
    RCPtr<LPackLibaryImportData> data;
    const std::set<std::string> before = TreeOf(m_other->Path());
    ASSERT_EQ(ReadLibraryPackArchive(Wide(m_archive), data), S_OK);
    EXPECT_EQ(Narrow(data->GetPackName()), "Live");
    // The archive is read in memory: the first phase writes nothing.
    EXPECT_EQ(TreeOf(m_other->Path()), before);
    ASSERT_EQ(m_packs->CommitLibraryPackImport(data), 0);
    EXPECT_FALSE(data);
    EXPECT_FALSE(fs::exists(ExtractionFolder()));
    ASSERT_TRUE(PackOf(u"Live"));
    EXPECT_TRUE(PackOf(u"Live")->IsEqual(*original));
    EXPECT_EQ(m_zirazos->GetCount(), kFactoryZirazoCount + 20);
    EXPECT_EQ(TempFolder::ReadFile(PresetPath("Tone 7")),
              TempFolder::ReadFile(m_folder.Path() / "Varn/Velmora/Zirazos/Tone 7.varnbrevandel"));
}

// The presets come out of the archive's bytes as the exporting library stored them: the same
// files and the same author, notes and tags for every one.
TEST_F(PackArchiveTest, ImportedPackGivesTheExportingLibrarysPresets)
{
    StartWithLivePack();
    ASSERT_EQ(ExportLibraryPackArchive(u"Live", Wide(m_archive)), S_OK);
    std::map<std::string, std::pair<std::string, RCPtr<LZirazoDescriptor>>> exported;
    for (const std::string& name : m_names) {
        const auto entry = m_zirazos->GetAt(static_cast<uint32_t>(m_zirazos->FindEntryByName(Wide(name))));
        exported[name] = {TempFolder::ReadFile(PresetPath(name)), entry->GetDescriptor()->Clone()};
    }
    MoveToAnotherComputer();
    RCPtr<LPackLibaryImportData> data;
    ASSERT_EQ(ReadLibraryPackArchive(Wide(m_archive), data), S_OK);
    ASSERT_GE(m_packs->CommitLibraryPackImport(data), 0);
    for (const auto& [name, original] : exported) {
        const int32_t index = m_zirazos->FindEntryByName(Wide(name));
        ASSERT_GE(index, 0) << name;
        const auto entry = m_zirazos->GetAt(static_cast<uint32_t>(index));
        const auto imported = entry->GetDescriptor();
        // The pack names "Tone 6" as "TONE 6" first: it is imported, and so named, as the pack names it.
        if (Narrow(entry->GetName()) == name)
            EXPECT_EQ(TempFolder::ReadFile(PresetPath(name)), original.first) << name;
        else
            EXPECT_EQ(TextOf(ReadPreset(Narrow(imported->GetFilePath())), kZirazoNameId), Narrow(entry->GetName())) << name;
        EXPECT_EQ(Narrow(imported->GetAuthor()), Narrow(original.second->GetAuthor())) << name;
        EXPECT_EQ(Narrow(imported->GetNotes()), Narrow(original.second->GetNotes())) << name;
        EXPECT_EQ(TagsOf(*imported), TagsOf(*original.second)) << name;
    }
}

// A damaged archive is refused with E_FAIL before anything is written or imported.
TEST_F(PackArchiveTest, DamagedArchiveIsRefusedAndChangesNothing)
{
    StartWithLivePack();
    ASSERT_EQ(ExportLibraryPackArchive(u"Live", Wide(m_archive)), S_OK);
    const std::string good = TempFolder::ReadFile(m_archive);
    MoveToAnotherComputer();
    const size_t firstData = 30 + WordAt(good, 26) % 0x10000 + WordAt(good, 28) % 0x10000;
    std::string flippedData = good;
    flippedData[firstData + 10] ^= 0x5A;
    std::string flippedDirectory = good;
    const size_t directory = good.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(directory, std::string::npos);
    flippedDirectory[directory + 16] ^= 0x5A; // the first entry's check sum
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"first half", good.substr(0, good.size() / 2)},
        {"end record cut", good.substr(0, good.size() - 10)},
        {"flipped deflate byte", flippedData},
        {"flipped check sum", flippedDirectory},
        {"not an archive", std::string(4096, 'x')},
    };
    const std::set<std::string> before = TreeOf(m_other->Path());
    const uint32_t zirazos = m_zirazos->GetCount();
    const std::string archive = (m_other->Path().parent_path() / ("kxtest-damaged-" + std::to_string(getpid()) + ".zip")).string();
    for (const auto& [what, bytes] : cases) {
        std::ofstream(archive, std::ios::binary) << bytes;
        RCPtr<LPackLibaryImportData> data;
        EXPECT_EQ(ReadLibraryPackArchive(Wide(archive), data), E_FAIL) << what;
        EXPECT_FALSE(data) << what;
        EXPECT_EQ(TreeOf(m_other->Path()), before) << what;
    }
    fs::remove(archive);
    EXPECT_EQ(m_packs->GetCount(), 0u);
    EXPECT_EQ(m_zirazos->GetCount(), zirazos);
}

TEST_F(PackArchiveTest, ExportFailuresWriteNoArchive)
{
    StartWithLivePack();
    EXPECT_EQ(ExportLibraryPackArchive(u"Nope", Wide(m_archive)), E_INVALIDARG);
    EXPECT_EQ(ExportLibraryPackArchive(u"Live", Wide(m_folder / "missing/Live.zip")), E_FAIL);
    EXPECT_FALSE(fs::exists(m_folder / "missing"));
    // A failed export leaves a file that was already there as it was.
    m_folder.WriteFile("out/Live.zip", "older archive");
    fs::remove(PresetPath("Tone 20"));
    EXPECT_EQ(ExportLibraryPackArchive(u"Live", Wide(m_archive)), E_FAIL);
    EXPECT_EQ(TempFolder::ReadFile(m_archive), "older archive");
    EXPECT_FALSE(fs::exists(m_archive + ".part"));
    LibrarianLibraries::SetPackLibrary(RCPtr<LZirazoPackLibrary>());
    EXPECT_EQ(ExportLibraryPackArchive(u"Live", Wide(m_archive)), E_FAIL);
}

TEST_F(PackArchiveTest, ImportOfAMissingFileIsInvalid)
{
    Start();
    RCPtr<LPackLibaryImportData> data;
    EXPECT_EQ(ReadLibraryPackArchive(Wide(m_folder / "none.zip"), data), E_INVALIDARG);
}

TEST_F(PackArchiveTest, HostileArchivesAreRefusedAndWriteNothingOutside)
{
    Start();
    const WideStringArray good = PackNames({"A"});
    WideStringArray traversal = PackNames({"A"});
    *traversal.GetAt(3) = u"../x";
    const std::string manifest = ManifestBlob("Evil", good);
    const std::string preset = "preset";
    const std::string info = "libraryInfo.brevandelLibrary";
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> cases = {
        {"traversal entry", {{"A.varnbrevandel", preset}, {"../escaped.varnbrevandel", preset}, {info, manifest}}},
        {"nested traversal", {{"A.varnbrevandel", preset}, {"sub/../../escaped", preset}, {info, manifest}}},
        {"absolute entry", {{"A.varnbrevandel", preset}, {"/tmp/escaped.varnbrevandel", preset}, {info, manifest}}},
        {"folder entry", {{"A.varnbrevandel", preset}, {"sub/A.varnbrevandel", preset}, {info, manifest}}},
        {"backslash entry", {{"A.varnbrevandel", preset}, {"..\\escaped", preset}, {info, manifest}}},
        {"drive entry", {{"A.varnbrevandel", preset}, {"C:escaped", preset}, {info, manifest}}},
        {"manifest names ../x", {{"A.varnbrevandel", preset}, {"../x.varnbrevandel", preset},
                                 {info, ManifestBlob("Evil", traversal)}}},
        {"entry not in manifest", {{"A.varnbrevandel", preset}, {"B.varnbrevandel", preset}, {info, manifest}}},
        {"missing preset", {{info, manifest}}},
        {"missing manifest", {{"A.varnbrevandel", preset}}},
        {"damaged manifest", {{"A.varnbrevandel", preset}, {info, "garbage"}}},
    };
    const std::set<std::string> before = TreeOf(m_folder.Path());
    for (const auto& [what, entries] : cases) {
        const std::string archive = (m_folder.Path().parent_path() / ("kxtest-hostile-" + std::to_string(getpid()) + ".zip")).string();
        WriteZip(archive, entries);
        RCPtr<LPackLibaryImportData> data;
        EXPECT_EQ(ReadLibraryPackArchive(Wide(archive), data), E_FAIL) << what;
        EXPECT_FALSE(data) << what;
        fs::remove(archive);
        EXPECT_EQ(TreeOf(m_folder.Path()), before) << what;
        EXPECT_FALSE(fs::exists(m_product + "/escaped.varnbrevandel")) << what;
        EXPECT_FALSE(fs::exists(m_product + "/x.varnbrevandel")) << what;
    }
    EXPECT_EQ(m_packs->GetCount(), 0u);
    EXPECT_EQ(m_zirazos->GetCount(), kFactoryZirazoCount);
}

// An entry is extracted under its own name, so only a name that stays one plain file in the
// extraction folder may pass: no folder, parent, separator or drive in it.
TEST(PackEntryNames, OnlyAPlainFileNameIsBare)
{
    for (const std::string& name : {std::string("A.varnbrevandel"), std::string("..a"), std::string("a..")})
        EXPECT_TRUE(IsBarePackEntryName(NarrowString(name.c_str()))) << name;
    for (const std::string& name : {std::string(""), std::string("."), std::string(".."), std::string("sub/A"),
                                    std::string("/A"), std::string("..\\A"), std::string("C:A")})
        EXPECT_FALSE(IsBarePackEntryName(NarrowString(name.c_str()))) << name;
}

TEST_F(PackArchiveTest, StaleExtractedFilesAreNeverUsed)
{
    Start();
    const WideStringArray names = PackNames({"A", "B"});
    m_folder.WriteFile("Varn/Velmora/tmpLibImportExtract/B.varnbrevandel", "left by an earlier import");
    const std::string archive = m_folder / "two.zip";
    WriteZip(archive, {{"A.varnbrevandel", "a"}, {"libraryInfo.brevandelLibrary", ManifestBlob("Two", names)}});
    RCPtr<LPackLibaryImportData> data;
    EXPECT_EQ(ReadLibraryPackArchive(Wide(archive), data), E_FAIL);
    EXPECT_FALSE(fs::exists(ExtractionFolder()));
}

TEST_F(PackArchiveTest, ACommitThatCannotImportAPresetAddsNoPack)
{
    Start();
    const std::string archive = m_folder / "bad.zip";
    const std::string good = TempFolder::ReadFile(m_zirazos->GetAt(0)->GetDescriptor()->GetFilePath().ToNarrow().GetConstBuffer());
    WriteZip(archive, {{"Good.varnbrevandel", good},
                       {"A.varnbrevandel", "not a preset"},
                       {"libraryInfo.brevandelLibrary", ManifestBlob("Bad", PackNames({"Good", "A"}))}});
    RCPtr<LPackLibaryImportData> data;
    ASSERT_EQ(ReadLibraryPackArchive(Wide(archive), data), S_OK);
    EXPECT_EQ(m_packs->CommitLibraryPackImport(data), E_FAIL);
    EXPECT_EQ(m_packs->GetCount(), 0u);
    EXPECT_FALSE(fs::exists(ExtractionFolder()));
    // A failure is no kill: the presets imported before it stay, also after a restart.
    EXPECT_FALSE(fs::exists(m_product + "/PacksLibrary.xml.pending"));
    Start();
    EXPECT_GE(m_zirazos->FindEntryByName(u"Good"), 0);
    EXPECT_TRUE(fs::exists(PresetPath("Good")));
}

namespace {

TEST_F(PackArchiveTest, APresetFileOnDemandLivesAsLongAsTheImportData)
{
    Start();
    const std::string archive = m_folder / "two.zip";
    WriteZip(archive, {{"Warm Pad.varnbrevandel", "pad bytes"},
                       {"libraryInfo.brevandelLibrary", ManifestBlob("Two", PackNames({"Warm Pad", "Init Zirazo"}))},
                       {"Init Zirazo.varnbrevandel", "init bytes"}});
    RCPtr<LPackLibaryImportData> data;
    ASSERT_EQ(ReadLibraryPackArchive(Wide(archive), data), S_OK);
    EXPECT_TRUE(data->GetZirazoFilePath(u"Not In The Pack").IsEmpty());
    const std::string path = ToUtf8(data->GetZirazoFilePath(u"WARM PAD"));
    EXPECT_EQ(fs::path(path).filename(), "WARM PAD.varnbrevandel");
    EXPECT_EQ(TempFolder::ReadFile(path), "pad bytes");
    EXPECT_EQ(fs::path(path).parent_path().parent_path(), fs::path(ExtractionFolder()));
    // A second read while this data lives leaves its folder alone.
    RCPtr<LPackLibaryImportData> other;
    ASSERT_EQ(ReadLibraryPackArchive(Wide(archive), other), S_OK);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_NE(ToUtf8(other->GetZirazoFilePath(u"Warm Pad")), ToUtf8(data->GetZirazoFilePath(u"Warm Pad")));
    data = nullptr;
    EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
    other = nullptr;
    EXPECT_TRUE(KXTest::TreeOf(ExtractionFolder()).empty());
}

} // namespace
