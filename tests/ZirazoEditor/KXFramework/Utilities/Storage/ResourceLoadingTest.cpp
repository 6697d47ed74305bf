/*
 * Checks the loader that takes one name and reads either an embedded resource or a file. Names
 * beginning with "::" are turned into resource names and looked up under a given type; other names
 * are opened as paths, even when "::" occurs further in. Both routes fill the caller's byte
 * vector, and a resource or file that is not found gives E_FAIL.
 */
#include "KXFramework/Utilities/Storage/ResourceLoading.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include "tests/support/StringPrinter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

using KX::WideString;

TEST(ResourceLoading, DataNamesMapToResourceNames)
{
    // The leading "::" is dropped, letters become capitals, and the dot and the blank both become
    // underscores.
    EXPECT_EQ(KX::ResourceNameOfDataName(KX::FromUtf8("::splash.png")), u"SPLASH_PNG");
    EXPECT_EQ(KX::ResourceNameOfDataName(KX::FromUtf8("::arrow back.png")), u"ARROW_BACK_PNG");
}

TEST(ResourceLoading, ResourceByDataName)
{
    std::vector<uint8_t> bytes;
    ASSERT_EQ(KX::LoadResourceOrFileBytes(KX::FromUtf8("::icon128.png"), KX::FromUtf8("GDIPLUS"), bytes), KX::S_OK);
    const auto file = std::filesystem::path(KXTest::BuildPaths::artFolder) / "icon128.png";
    EXPECT_EQ(bytes.size(), std::filesystem::file_size(file));
    const std::string expected = KXTest::TempFolder::ReadFile(file);
    EXPECT_EQ(bytes, std::vector<uint8_t>(expected.begin(), expected.end()));
    KX::GlobalMemory memory;
    ASSERT_EQ(KX::LoadResourceOrFileToGlobal(KX::FromUtf8("::Icon128.png"), KX::FromUtf8("GDIPLUS"), memory), KX::S_OK);
    EXPECT_EQ(memory.size, bytes.size());
    // The type is part of the lookup: the name that loaded as GDIPLUS is not found as KXJSON.
    EXPECT_EQ(KX::LoadResourceOrFileBytes(KX::FromUtf8("::icon128.png"), KX::FromUtf8("KXJSON"), bytes), KX::E_FAIL);
    EXPECT_EQ(KX::LoadResourceOrFileBytes(KX::FromUtf8("::missing.png"), KX::FromUtf8("GDIPLUS"), bytes), KX::E_FAIL);
}

TEST(ResourceLoading, FilesAreReadWhole)
{
    KXTest::TempFolder temp;
    // The explicit length 3 keeps the zero byte, at which a plain literal would end.
    temp.WriteFile("data.bin", std::string("a\0b", 3));
    temp.WriteFile("empty", "");
    temp.WriteFile("x::y", "colons inside");
    // Starts with old contents, which the load must replace rather than extend.
    std::vector<uint8_t> bytes{9, 9};
    ASSERT_EQ(KX::LoadResourceOrFileBytes(KX::FromUtf8(temp / "data.bin"), KX::FromUtf8("GDIPLUS"), bytes), KX::S_OK);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 0, 'b'}));
    ASSERT_EQ(KX::LoadResourceOrFileBytes(KX::FromUtf8(temp / "empty"), KX::FromUtf8("GDIPLUS"), bytes), KX::S_OK);
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(KX::LoadResourceOrFileBytes(KX::FromUtf8(temp / "x::y"), KX::FromUtf8("GDIPLUS"), bytes), KX::S_OK);
    EXPECT_EQ(bytes.size(), 13u);
    EXPECT_EQ(KX::LoadResourceOrFileBytes(KX::FromUtf8(temp / "none"), KX::FromUtf8("GDIPLUS"), bytes), KX::E_FAIL);
}
