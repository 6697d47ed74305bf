/*
 * Checks that named values written to a registry-export text file come back unchanged, and that
 * missing or malformed ones read as no value. The fixture gives each test its own temporary folder
 * and a store on a path inside it. Tests write through that store, then read through it, through a
 * second store on the same path, or as raw file text.
 */
#include "KXFramework/Platform/Files/ProfileStore.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using KX::Platform::ProfileStore;

namespace {

const std::string kKey = ProfileStore::CurrentUserKey("Varn", "Velmora", "KXFrameworkVarnBrevandelEditorMainWindowClass");

class ProfileStoreTest : public ::testing::Test {
protected:
    KXTest::TempFolder m_folder;
    ProfileStore m_store{m_folder / "config/KXProfile.reg"};
};

TEST_F(ProfileStoreTest, BinaryValuesSurviveByteForByte)
{
    std::vector<uint8_t> placement(44);
    // 37 is odd, so the 44 bytes are all different, and they wrap past 255: 200, 237, 18, 55 and
    // so on.
    for (size_t i = 0; i < placement.size(); ++i)
        placement[i] = static_cast<uint8_t>(i * 37 + 200);
    ASSERT_TRUE(m_store.SetBinary(kKey, "WP", placement));
    // A second store on the same path answers, so the bytes must have gone through the file.
    EXPECT_EQ(ProfileStore(m_store.GetPath()).GetBinary(kKey, "WP"), placement);
    ASSERT_TRUE(m_store.SetBinary(kKey, "Empty", {}));
    EXPECT_EQ(m_store.GetBinary(kKey, "Empty"), std::vector<uint8_t>());
}

TEST_F(ProfileStoreTest, FileHasTheRegistryExportShape)
{
    ASSERT_TRUE(m_store.SetBinary(kKey, "WP", {0x2c, 0x00, 0xff}));
    EXPECT_EQ(KXTest::TempFolder::ReadFile(m_store.GetPath()),
              "[HKEY_CURRENT_USER\\Software\\Varn\\Velmora\\KXFrameworkVarnBrevandelEditorMainWindowClass]\n"
              "\"WP\"=hex:2c,00,ff\n\n");
    EXPECT_EQ(std::filesystem::status(m_store.GetPath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ProfileStoreTest, KeysAndNamesIgnoreCaseAndReplaceInPlace)
{
    ASSERT_TRUE(m_store.SetString(kKey, "Name", "first"));
    ASSERT_TRUE(m_store.SetString("hkey_current_user\\software\\varn\\velmora\\kxframeworkvarnbrevandeleditormainwindowclass", "NAME", "second"));
    EXPECT_EQ(m_store.GetString(kKey, "name"), "second");
    EXPECT_EQ(KXTest::TempFolder::ReadFile(m_store.GetPath()).find("first"), std::string::npos);
}

TEST_F(ProfileStoreTest, TextWithQuotesBackslashesAndLineBreaksRoundTrips)
{
    const std::string text = "a \"quoted\" C:\\path\nsecond line\r";
    ASSERT_TRUE(m_store.SetString(kKey, "na\"me", text));
    EXPECT_EQ(m_store.GetString(kKey, "na\"me"), text);
}

TEST_F(ProfileStoreTest, MissingFileKindMismatchAndDeletion)
{
    EXPECT_FALSE(m_store.GetBinary(kKey, "WP"));
    EXPECT_FALSE(m_store.DeleteValue(kKey, "WP"));
    ASSERT_TRUE(m_store.SetString(kKey, "WP", "not binary"));
    // The name exists now but holds quoted text, so reading it as binary gives no value rather
    // than the text's bytes.
    EXPECT_FALSE(m_store.GetBinary(kKey, "WP"));
    EXPECT_TRUE(m_store.DeleteValue(kKey, "WP"));
    EXPECT_FALSE(m_store.GetString(kKey, "WP"));
}

TEST_F(ProfileStoreTest, ValuesOfOtherKindsAndOtherWritersSurviveAChange)
{
    m_folder.WriteFile("config/KXProfile.reg",
                       "; written by hand\r\n[HKEY_LOCAL_MACHINE\\Software\\Varn]\r\n\"Count\"=dword:00000010\r\n");
    // This store exists before m_store writes WP, so its own write keeps WP only if it starts from
    // what the file holds by then.
    ProfileStore other(m_store.GetPath());
    ASSERT_TRUE(m_store.SetBinary(kKey, "WP", {1}));
    ASSERT_TRUE(other.SetString(kKey, "Other", "x"));
    EXPECT_EQ(m_store.GetRawValue("HKEY_LOCAL_MACHINE\\Software\\Varn", "Count"), "dword:00000010");
    EXPECT_EQ(m_store.GetBinary(kKey, "WP"), std::vector<uint8_t>{1});
    EXPECT_EQ(m_store.GetString(kKey, "Other"), "x");
}

TEST(ProfileStoreBinary, MalformedHexIsNoValue)
{
    // In turn: a single digit, letters that are not hex, a wrong separator, a trailing comma, and
    // two other kinds of value.
    for (const char* raw : {"hex:2", "hex:zz", "hex:01;02", "hex:01,", "dword:1", "\"text\""})
        EXPECT_FALSE(ProfileStore::ParseBinary(raw)) << raw;
}

TEST(ProfileStorePath, DefaultFileLiesInTheConfigHome)
{
    KXTest::ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(ProfileStore::GetDefaultPath(), "/somewhere/config/KXProfile.reg");
    EXPECT_EQ(ProfileStore::CurrentUserKey("C", "A", ""), "HKEY_CURRENT_USER\\Software\\C\\A");
}

TEST(ProfileStorePath, UnwritableFolderFailsAndLeavesNothing)
{
    // Linux lets nobody create folders under /proc, root included, so the write fails whoever runs
    // the test.
    ProfileStore store("/proc/kx-no-such/KXProfile.reg");
    EXPECT_FALSE(store.SetString("K", "N", "v"));
}

} // namespace
