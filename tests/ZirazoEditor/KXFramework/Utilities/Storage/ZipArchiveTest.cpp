/*
 * Packs, unpacks and reads zip archives in a temporary folder and checks the result codes together
 * with what ends up on disk or in the entry list. CreateZipArchive supplies the archives for the
 * packing tests, while the others call minizip directly to choose entry names freely or to get
 * bytes they can damage. Extraction needs an existing target folder, so the tests make one first,
 * except where its absence is the point. The in-memory tests go through ReadZipArchiveEntries,
 * which takes the whole archive as bytes and is bound by limits.
 */
#include "KXFramework/Utilities/Storage/ZipArchive.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <sys/stat.h>

using KX::WideString;
namespace fs = std::filesystem;

namespace {

using SourceList = KX::Array<KX::Pair<WideString, WideString>>;

// The first of the pair is the file on disk, the second the name it gets inside the archive.
void AddSource(SourceList& list, const std::string& path, const std::string& name)
{
    list.Add({KX::FromUtf8(path), KX::FromUtf8(name)});
}

// Writes an archive with raw entry names, as a hostile or foreign tool would.
void WriteRawArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile archive = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    // A fatal assertion in a helper returns from the helper only, so the calling test carries on
    // after a failure here.
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1), ZIP_OK);
        // An empty entry goes through here too, as a write of zero bytes.
        ASSERT_EQ(zipWriteInFileInZip(archive, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
        zipCloseFileInZip(archive);
    }
    // Closing writes the central directory, which the damage tests later look for by its
    // signature.
    zipClose(archive, nullptr);
}

time_t ModificationTime(const fs::path& path)
{
    // Zeroed first, so a file that cannot be read gives time 0 instead of an undefined value.
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtime;
}

} // namespace

TEST(ZipArchive, RoundTripKeepsNamesContentsAndTimes)
{
    KXTest::TempFolder temp;
    // The distinct ending shows that the last bytes of the 200004 arrive, not just a long run of
    // equal ones.
    temp.WriteFile("src/a.bin", std::string(200000, 'a') + "tail");
    temp.WriteFile("src/b.txt", "bee");
    // Without the back-dating, a file stamped with the moment of extraction would also pass the
    // time check below.
    fs::last_write_time(temp.Path() / "src/a.bin", fs::file_time_type::clock::now() - std::chrono::hours(30));
    SourceList sources;
    AddSource(sources, temp / "src/a.bin", "dir/a.bin");
    AddSource(sources, temp / "src/b.txt", "b.txt");
    ASSERT_EQ(KX::CreateZipArchive(KX::FromUtf8(temp / "pack.zip"), sources), KX::S_OK);

    fs::create_directory(temp.Path() / "out");
    ASSERT_EQ(KX::ExtractZipArchive(KX::FromUtf8(temp / "pack.zip"), KX::FromUtf8(temp / "out"), WideString()), KX::S_OK);
    EXPECT_EQ(KXTest::TempFolder::ReadFile(temp.Path() / "out/dir/a.bin"), std::string(200000, 'a') + "tail");
    // A bare entry name lands in a folder of its own name.
    EXPECT_EQ(KXTest::TempFolder::ReadFile(temp.Path() / "out/b.txt/b.txt"), "bee");
    // Zip stores times in steps of two seconds, so an exact match cannot be expected.
    EXPECT_LE(std::abs(ModificationTime(temp.Path() / "out/dir/a.bin") - ModificationTime(temp.Path() / "src/a.bin")), 2);
}

TEST(ZipArchive, MissingSourceStopsPackingWithAFailure)
{
    KXTest::TempFolder temp;
    temp.WriteFile("one", "1");
    SourceList sources;
    AddSource(sources, temp / "one", "one");
    AddSource(sources, temp / "missing", "missing");
    // This source exists, so only the failure on the one before it can keep it out of the archive.
    AddSource(sources, temp / "one", "never");
    EXPECT_EQ(KX::CreateZipArchive(KX::FromUtf8(temp / "p.zip"), sources), KX::E_FAIL);
    fs::create_directory(temp.Path() / "out");
    // The result is left unchecked on purpose: what matters is which entries the stopped packing
    // left behind.
    KX::ExtractZipArchive(KX::FromUtf8(temp / "p.zip"), KX::FromUtf8(temp / "out"), WideString());
    EXPECT_TRUE(fs::exists(temp.Path() / "out/one/one"));
    EXPECT_FALSE(fs::exists(temp.Path() / "out/never"));
}

TEST(ZipArchive, ArgumentFailures)
{
    KXTest::TempFolder temp;
    // An overlong path of 256 characters and a path with no file behind it both give E_INVALIDARG.
    // A file that exists but is no archive gives E_FAIL, as does a missing target folder.
    EXPECT_EQ(KX::ExtractZipArchive(KX::FromUtf8(std::string(256, 'x')), KX::FromUtf8(temp.Path().string()), WideString()), KX::E_INVALIDARG);
    EXPECT_EQ(KX::ExtractZipArchive(KX::FromUtf8(temp / "none.zip"), KX::FromUtf8(temp.Path().string()), WideString()), KX::E_INVALIDARG);
    temp.WriteFile("garbage.zip", "this is not an archive");
    EXPECT_EQ(KX::ExtractZipArchive(KX::FromUtf8(temp / "garbage.zip"), KX::FromUtf8(temp.Path().string()), WideString()), KX::E_FAIL);
    // The archive itself is valid here, so the missing folder alone accounts for the failure.
    WriteRawArchive(temp / "ok.zip", {{"a.txt", "a"}});
    EXPECT_EQ(KX::ExtractZipArchive(KX::FromUtf8(temp / "ok.zip"), KX::FromUtf8(temp / "no-such-folder"), WideString()), KX::E_FAIL);
}

TEST(ZipArchive, DamagedCheckSumFails)
{
    KXTest::TempFolder temp;
    const std::string data(5000, 'z');
    WriteRawArchive(temp / "d.zip", {{"d/data.bin", data}});
    std::string bytes = KXTest::TempFolder::ReadFile(temp / "d.zip");
    // The CRC sits at offset 14 of the local header; spoil it there and in the central directory.
    bytes[14] ^= 0x55;
    // The central header has one more two-byte field ahead of the CRC than the local header, which
    // puts the CRC at 16 instead of 14. Both copies are changed with the same mask so that they
    // still agree with each other and only the unpacked data contradicts them.
    const size_t central = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    bytes[central + 16] ^= 0x55;
    temp.WriteFile("d.zip", bytes);
    fs::create_directory(temp.Path() / "out");
    EXPECT_EQ(KX::ExtractZipArchive(KX::FromUtf8(temp / "d.zip"), KX::FromUtf8(temp / "out"), WideString()), KX::E_FAIL);
}

TEST(ZipArchive, ExtractingOverALongerFileLeavesNoTail)
{
    KXTest::TempFolder temp;
    WriteRawArchive(temp / "s.zip", {{"x/f.txt", "short"}});
    // Overwriting without truncating would leave "shorth longer stale content". Writing this file
    // also creates the out folder that extraction needs.
    temp.WriteFile("out/x/f.txt", "a much longer stale content");
    ASSERT_EQ(KX::ExtractZipArchive(KX::FromUtf8(temp / "s.zip"), KX::FromUtf8(temp / "out"), WideString()), KX::S_OK);
    EXPECT_EQ(KXTest::TempFolder::ReadFile(temp.Path() / "out/x/f.txt"), "short");
}

// The parameter is the name of the second entry in the archive.
class HostileZipArchive : public ::testing::TestWithParam<const char*> {};

TEST_P(HostileZipArchive, IsRefusedAndWritesNothing)
{
    KXTest::TempFolder temp;
    // The acceptable entry comes first: an extractor that checked each name just before writing it
    // would already have put fine.txt in the target.
    WriteRawArchive(temp / "h.zip", {{"fine.txt", "fine"}, {GetParam(), "evil"}});
    fs::create_directory(temp.Path() / "target");
    EXPECT_EQ(KX::ExtractZipArchive(KX::FromUtf8(temp / "h.zip"), KX::FromUtf8(temp / "target"), WideString()), KX::E_FAIL);
    EXPECT_TRUE(fs::is_empty(temp.Path() / "target"));
    int files = 0;
    // The walk covers the parent of the target as well, because that is where a name such as
    // "../x" would land.
    for (const auto& entry : fs::recursive_directory_iterator(temp.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);  // only the archive itself
    EXPECT_FALSE(fs::exists("/etc/x-kxtest"));
}

// The names cover climbing out directly and from within a folder, absolute and drive paths, a
// backslash as separator, an empty component and components that are a single dot.
INSTANTIATE_TEST_SUITE_P(Names, HostileZipArchive,
                         ::testing::Values("../x", "/etc/x-kxtest", "a/../../x", "C:\\x", "..\\x", "a//b", "./x", "dir/."));

TEST(ZipArchive, EntryNameSafety)
{
    EXPECT_TRUE(KX::IsSafeZipEntryName(KX::NarrowString("a.txt")));
    // Two dots inside a longer component are fine, and so is a backslash between folders. Only a
    // component that is nothing but dots, as in the last case, is refused.
    EXPECT_TRUE(KX::IsSafeZipEntryName(KX::NarrowString("dir\\sub/file..name")));
    EXPECT_TRUE(KX::IsSafeZipEntryName(KX::NarrowString("dir/")));
    EXPECT_FALSE(KX::IsSafeZipEntryName(KX::NarrowString("")));
    EXPECT_FALSE(KX::IsSafeZipEntryName(KX::NarrowString("..")));
}

TEST(ZipArchiveInMemory, ReadsEveryEntryInOrder)
{
    KXTest::TempFolder temp;
    const std::string big = std::string(200000, 'a') + "tail";
    WriteRawArchive(temp / "m.zip", {{"one.bin", big}, {"dir/two.txt", "two"}, {"empty", ""}});
    const std::string archive = KXTest::TempFolder::ReadFile(temp / "m.zip");
    std::vector<KX::ZipEntryBytes> entries;
    // The limits are the number of entries and the size of one entry, both inclusive: the largest
    // entry has exactly 200004 bytes. All three together have 200007, so the size limit is not a
    // total.
    ASSERT_EQ(KX::ReadZipArchiveEntries(std::vector<uint8_t>(archive.begin(), archive.end()), {3, big.size()}, entries), KX::S_OK);
    ASSERT_EQ(entries.size(), 3u);
    const std::pair<std::string, std::string> expected[] = {{"one.bin", big}, {"dir/two.txt", "two"}, {"empty", ""}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(entries[k].m_name, expected[k].first);
        EXPECT_EQ(std::string(entries[k].m_bytes.begin(), entries[k].m_bytes.end()), expected[k].second);
    }
}

// Damage and limits each fail the whole read and hand back no entry.
TEST(ZipArchiveInMemory, DamageAndLimitsFailTheWholeRead)
{
    KXTest::TempFolder temp;
    WriteRawArchive(temp / "m.zip", {{"a", std::string(5000, 'a')}, {"b", "bee"}});
    const std::string good = KXTest::TempFolder::ReadFile(temp / "m.zip");
    const size_t directory = good.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(directory, std::string::npos);
    std::string badSum = good;
    // Only the central directory's copy of the CRC is changed here, and that is enough to fail the
    // read.
    badSum[directory + 16] ^= 0x55;
    struct Case {
        const char* what;
        std::string bytes;
        KX::ZipReadLimits limits;
    };
    // The good archive holds two entries, the larger of 5000 bytes, so each of the last two cases
    // is exactly one below what it needs.
    const Case cases[] = {
        {"empty", "", {2, 5000}},
        {"garbage", std::string(100, 'x'), {2, 5000}},
        {"cut in half", good.substr(0, good.size() / 2), {2, 5000}},
        {"directory cut", good.substr(0, directory + 10), {2, 5000}},
        {"check sum", badSum, {2, 5000}},
        {"too many entries", good, {1, 5000}},
        {"entry too large", good, {2, 4999}},
    };
    for (const Case& c : cases) {
        // Starting with one element shows that a failed read clears the list, not merely that it
        // adds nothing.
        std::vector<KX::ZipEntryBytes> entries(1);
        EXPECT_EQ(KX::ReadZipArchiveEntries(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()), c.limits, entries), KX::E_FAIL)
            << c.what;
        EXPECT_TRUE(entries.empty()) << c.what;
    }
    // The unchanged archive passes with limits that fit exactly, so the failures above come from
    // what each case altered.
    std::vector<KX::ZipEntryBytes> entries;
    EXPECT_EQ(KX::ReadZipArchiveEntries(std::vector<uint8_t>(good.begin(), good.end()), {2, 5000}, entries), KX::S_OK);
}
