/*
 * Pins down how registry keys, values and whole trees behave on top of the text store. Except for
 * the mapping of key names at the end, the tests write a store file, open a CRegistryKey by root
 * number and path, and check result codes, variants and the text left in the file.
 * ReadRegistryTree turns an open key into nested pairs, and WriteRegistryTree puts such a tree
 * below another key. Malformed input gets its own tests, for single values and for the store as a
 * whole.
 */
#include "RegistryFixture.h"

#include <gtest/gtest.h>

using StelvaneTest::RegistryRig;

namespace {

const char* const kKey = "HKEY_CURRENT_USER\\Software\\Test";

TEST(RegistryKey, OpenTwiceGivesOneAndMissingKeysFail)
{
    RegistryRig rig;
    rig.WriteStore("[HKEY_CURRENT_USER\\Software\\Test]\n");
    // Open(true) accepts only a key that is there already, while Open(false) also succeeds for one
    // the store does not have yet.
    CRegistryKey key(1, u"Software\\Test");
    EXPECT_EQ(key.Open(true), KX::S_OK);
    // S_FALSE is a success code too, so a caller that compares with S_OK would take a second Open
    // for a failure.
    EXPECT_EQ(key.Open(true), KX::S_FALSE);
    EXPECT_TRUE(key.IsOpen());
    CRegistryKey missing(1, u"Software\\Missing");
    EXPECT_EQ(missing.Open(true), KX::E_FAIL);
    EXPECT_FALSE(missing.IsOpen());
    // Roots run from 0 to 3, so root 4 fails even when the key need not exist.
    CRegistryKey noRoot(4, u"Software\\Test");
    EXPECT_EQ(noRoot.Open(false), KX::E_FAIL);
    EXPECT_TRUE(CRegistryKey::Exists(1, u"Software"));   // a parent of a stored key
    EXPECT_FALSE(CRegistryKey::Exists(2, u"Software\\Test"));
    key.Close();
    EXPECT_FALSE(key.IsOpen());
    // Close drops the path as well, so a caller that still needs it has to copy it before.
    EXPECT_TRUE(key.GetPath().IsEmpty());
}

TEST(RegistryTree, EmptyKeyReadsAsEmptyArray)
{
    RegistryRig rig;
    rig.WriteStore("[HKEY_CURRENT_USER\\Software\\Test]\n");
    CRegistryKey key(1, u"Software\\Test");
    ASSERT_EQ(key.Open(true), KX::S_OK);
    KX::VariantBase tree;
    EXPECT_EQ(KX::Launcher::ReadRegistryTree(key, tree), KX::S_OK);
    // A key without content must still give an array: an empty variant would not count as a tree.
    EXPECT_TRUE(tree.IsArray());
    EXPECT_EQ(tree.GetElementCount(), 0u);
}

TEST(RegistryTree, SubkeysComeBeforeValuesAndReadingCreatesNothing)
{
    RegistryRig rig;
    // The value v comes first in the file and B before A, so the expected order B, A, v shows that
    // subkeys precede values and otherwise keep the order of the store.
    const std::string store = "[HKEY_CURRENT_USER\\Software\\Test]\n\"v\"=dword:00000001\n"
                              "[HKEY_CURRENT_USER\\Software\\Test\\B\\Deep]\n\"x\"=\"y\"\n"
                              "[HKEY_CURRENT_USER\\Software\\Test\\A]\n\"w\"=hex:\n";
    rig.WriteStore(store);
    CRegistryKey key(1, u"Software\\Test");
    ASSERT_EQ(key.Open(true), KX::S_OK);
    KX::VariantBase tree;
    // "w" is an empty binary, no variant blob: it reads as the empty variant and is kept.
    EXPECT_EQ(KX::Launcher::ReadRegistryTree(key, tree), KX::S_OK);
    ASSERT_EQ(tree.GetElementCount(), 3u);
    EXPECT_EQ(StelvaneTest::NameAt(tree, 0), "B");
    EXPECT_EQ(StelvaneTest::NameAt(tree, 1), "A");
    EXPECT_EQ(StelvaneTest::NameAt(tree, 2), "v");
    EXPECT_EQ(rig.ReadStore(), store); // "B" exists only through "B\Deep": it was not made
}

TEST(RegistryTree, ValueKindsSurviveARoundTrip)
{
    RegistryRig rig;
    KX::VariantBase real;
    real.Set(2.5);
    // The store text has no type for a real number, so 2.5 is kept as a binary value that holds
    // the serialized variant.
    const std::string blob = KX::Platform::ProfileStore::FormatBinary(StelvaneTest::BlobOf(real));
    // The text value carries escaped quotes and a two-byte UTF-8 character, so both the escaping
    // and the conversion to and from wide strings have to come out even.
    rig.WriteStore(std::string("[HKEY_CURRENT_USER\\Software\\Test]\n") +
                   "\"text\"=\"abc \\\"\xC3\xA9\\\"\"\n"
                   "\"number\"=dword:0000002a\n"
                   "\"blob\"=" + blob + "\n"
                   "\"qword\"=hex(b):01,02,03,04,05,06,07,08\n");
    CRegistryKey source(1, u"Software\\Test");
    ASSERT_EQ(source.Open(true), KX::S_OK);
    KX::VariantBase tree;
    ASSERT_EQ(KX::Launcher::ReadRegistryTree(source, tree), KX::S_OK);
    // The target is a new key, so what is found there can only come from WriteRegistryTree.
    CRegistryKey target(1, u"Software\\Copy");
    ASSERT_EQ(target.Open(false), KX::S_OK);
    ASSERT_EQ(KX::Launcher::WriteRegistryTree(tree, target), KX::S_OK);

    const struct {
        const char* name;
        std::string raw;
    } cases[] = {
        {"text", "\"abc \\\"\xC3\xA9\\\"\""},
        {"number", "dword:0000002a"},
        {"blob", blob},
        {"qword", KX::Platform::ProfileStore::FormatBinary(StelvaneTest::BlobOf(KX::VariantBase()))}, // no blob: the empty variant
    };
    for (const auto& expected : cases)
        EXPECT_EQ(rig.Raw("HKEY_CURRENT_USER\\Software\\Copy", expected.name), expected.raw) << expected.name;
    // An empty variant takes 12 bytes, which makes 12 the smallest size that an array element can
    // have in a blob.
    EXPECT_EQ(StelvaneTest::BlobOf(KX::VariantBase()).size(), 12u);
}

TEST(RegistryValue, MalformedDataNeverReadsPastItsBytes)
{
    RegistryRig rig;
    KX::VariantBase element;
    element.Set(uint32_t{5});
    const KX::VariantBase items[] = {element, element};
    KX::VariantBase array;
    array.SetArray(items, 2);
    std::vector<uint8_t> zeroSized = StelvaneTest::BlobOf(array);
    // These four bytes follow the 12 at the head of the array blob. A walk that moves on by the
    // element's size would stay in place at 0.
    for (int i = 12; i < 16; ++i)
        zeroSized[static_cast<size_t>(i)] = 0; // the first element's size word
    // The type hex(1) is a string in UTF-16 with the low byte first, so 61,00 is the letter a, and
    // hex(4) is a dword, which needs four bytes.
    rig.WriteStore(std::string("[HKEY_CURRENT_USER\\Software\\Test]\n") +
                   "\"odd\"=hex(1):61,00,62,00,63\n"
                   "\"open\"=hex(1):61,00,62,00\n"
                   "\"inner\"=hex(1):61,00,00,00,62,00\n"
                   "\"empty\"=hex(1):00,00\n"
                   "\"shortdword\"=hex(4):01,02\n"
                   "\"zero\"=" + KX::Platform::ProfileStore::FormatBinary(zeroSized) + "\n");
    CRegistryKey key(1, u"Software\\Test");
    ASSERT_EQ(key.Open(true), KX::S_OK);
    // Data longer than its text ends at the first terminator: inner holds a, a zero and b, and
    // reads as a. A terminator alone and a dword of two bytes are refused.
    const struct {
        const char16_t* name;
        KX::HRESULT result;
        const char* text;
    } cases[] = {
        {u"odd", KX::S_OK, "ab"},   // the odd last byte is dropped
        {u"open", KX::S_OK, "ab"},  // no terminator: ends with the data
        {u"inner", KX::S_OK, "a"},
        {u"empty", KX::E_FAIL, ""},
        {u"shortdword", KX::E_FAIL, ""},
    };
    for (const auto& expected : cases) {
        KX::VariantBase value;
        EXPECT_EQ(key.ReadValue(expected.name, value), expected.result) << KX::ToUtf8(expected.name);
        if (expected.result == KX::S_OK) {
            EXPECT_STREQ(value.GetStringA(), expected.text);
        }
    }
    KX::VariantBase value;
    // The damaged array still reads with S_OK, but neither of its two elements is kept.
    EXPECT_EQ(key.ReadValue(u"zero", value), KX::S_OK);
    EXPECT_EQ(value.GetElementCount(), 0u); // a size below 12 ends the walk
}

TEST(RegistryKey, NamesOf255CharactersStopTheListing)
{
    RegistryRig rig;
    // The two lengths lie on either side of the limit: 254 characters are listed, 255 are not.
    const std::string fits(254, 'f');
    const std::string tooLong(255, 'l');
    rig.WriteStore("[HKEY_CURRENT_USER\\Software\\Test]\n\"a\"=dword:00000001\n\"" + fits + "\"=dword:00000002\n\"" +
                   tooLong + "\"=dword:00000003\n\"z\"=dword:00000004\n");
    CRegistryKey key(1, u"Software\\Test");
    ASSERT_EQ(key.Open(true), KX::S_OK);
    std::vector<KX::WideString> names;
    // The listing fails but keeps the names found before the long one. The short name z comes
    // after it and is missing, so a caller that ignores the result would work with an incomplete
    // list.
    EXPECT_EQ(key.EnumValueNames(names), KX::E_FAIL);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(KX::ToUtf8(names[1]), fits);
}

TEST(RegistryStore, MalformedStoreIsRefusedAndKept)
{
    // The rows after the first break one rule each: no comma at the end of hex data, eight digits
    // for a dword, a closing bracket, a key before the first value, a closing quote, and no loose
    // text.
    const std::string cases[] = {
        "[HKEY_CURRENT_USER\\Software\\Test]\n\"v\"=hex:0\n",         // truncated hex
        "[HKEY_CURRENT_USER\\Software\\Test]\n\"v\"=hex:01,\n",
        "[HKEY_CURRENT_USER\\Software\\Test]\n\"v\"=dword:123\n",
        "[HKEY_CURRENT_USER\\Software\\Test\n",
        "\"v\"=\"outside a key\"\n",
        "[HKEY_CURRENT_USER\\Software\\Test]\n\"v\"=\"unclosed\n",
        "[HKEY_CURRENT_USER\\Software\\Test]\nstray text\n",
    };
    for (const std::string& store : cases) {
        RegistryRig rig;
        rig.WriteStore(store);
        // The key opened is not the one with the bad line: one such line makes the store as a
        // whole unusable.
        CRegistryKey key(1, u"Software\\Other");
        EXPECT_EQ(key.Open(false), KX::E_FAIL) << store;
        KX::Platform::Registry registry = rig.Store();
        // A write has to be refused as well, because saving a store that was only partly
        // understood would lose the rest of it. The four bytes are the dword 1, low byte first.
        EXPECT_FALSE(registry.SetValue(kKey, "n", {KX::Platform::RegDword, {1, 0, 0, 0}})) << store;
        EXPECT_NE(registry.LastError().find("KXProfile.reg: line "), std::string::npos) << registry.LastError();
        EXPECT_EQ(rig.ReadStore(), store);
        // A refused write must not leave its .new file beside the store either.
        EXPECT_FALSE(std::filesystem::exists(rig.StorePath() + ".new"));
    }
}

TEST(RegistryStore, WritesKeepTheEditorsValues)
{
    RegistryRig rig;
    // This section belongs to another program and has to stay byte for byte, including the blank
    // line after it. The new section is added behind it.
    const std::string window = "[HKEY_CURRENT_USER\\Software\\Varn\\Velmora\\Main]\n\"WP\"=hex:2c,00\n\n";
    rig.WriteStore(window);
    CRegistryKey key(2, u"Software\\Corvane");
    ASSERT_EQ(key.Open(false), KX::S_OK);
    KX::VariantBase text;
    text.Set("x");
    EXPECT_EQ(key.WriteValue(u"Name", text), KX::S_OK);
    EXPECT_EQ(rig.ReadStore(), window + "[HKEY_LOCAL_MACHINE\\Software\\Corvane]\n\"Name\"=\"x\"\n\n");
    // ProfileStore opens the same file on its own and still has to find the old value after the
    // write.
    EXPECT_EQ(KX::Platform::ProfileStore(rig.StorePath()).GetBinary(
                  "HKEY_CURRENT_USER\\Software\\Varn\\Velmora\\Main", "WP"),
              (std::vector<uint8_t>{0x2c, 0}));
}

TEST(RegistryStore, ViewsOfTheLocalMachineSoftware)
{
    // WOW6432Node is put in only if all of these hold: root 2, a 64-bit system, wow64Key false,
    // and Software as the whole first part of the path. Case does not matter there and the given
    // spelling is kept, as SOFTWARE shows, while SoftwareX is a different key.
    const struct {
        int root;
        const char* path;
        bool wow64Key;
        bool system64;
        const char* name;
    } cases[] = {
        {2, "Software\\Corvane", false, true, "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Corvane"},
        {2, "SOFTWARE", false, true, "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node"},
        {2, "Software\\Corvane", true, true, "HKEY_LOCAL_MACHINE\\Software\\Corvane"},
        {2, "Software\\Corvane", false, false, "HKEY_LOCAL_MACHINE\\Software\\Corvane"},
        {2, "SoftwareX", false, true, "HKEY_LOCAL_MACHINE\\SoftwareX"},
        {1, "Software\\Corvane", false, true, "HKEY_CURRENT_USER\\Software\\Corvane"},
        {0, "", false, false, "HKEY_CLASSES_ROOT"},
        {3, "S", false, false, "HKEY_USERS\\S"},
    };
    for (const auto& expected : cases)
        EXPECT_EQ(KX::Platform::Registry::KeyName(expected.root, expected.path, expected.wow64Key, expected.system64),
                  expected.name);
    // KeyName gives no name for a root outside 0 to 3. A line break is refused because a key takes
    // up one line of the store, and the break would split it.
    EXPECT_FALSE(KX::Platform::Registry::KeyName(-1, "Software", false, false));
    EXPECT_FALSE(KX::Platform::Registry::KeyName(4, "Software", false, false));
    EXPECT_FALSE(KX::Platform::Registry::KeyName(1, "Software\nx", false, false));
}

} // namespace
