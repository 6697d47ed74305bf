#include "KXFramework/Utilities/Storage/ResourceLoading.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using KX::WideString;

namespace {
WideString W(const std::string& text)
{
    WideString wide;
    wide.AssignNarrow(text.c_str(), static_cast<int32_t>(text.size()));
    return wide;
}
} // namespace

TEST(ResourceLoading, DataNamesMapToResourceNames)
{
    EXPECT_TRUE(KX::ResourceNameOfDataName(W("::splash.png")) == u"SPLASH_PNG");
    EXPECT_TRUE(KX::ResourceNameOfDataName(W("::arrow back.png")) == u"ARROW_BACK_PNG");
}

TEST(ResourceLoading, ResourceByDataName)
{
    std::vector<uint8_t> bytes;
    ASSERT_EQ(KX::LoadResourceOrFileBytes(W("::splash.png"), W("GDIPLUS"), bytes), KX::S_OK);
    const auto file = std::filesystem::path(KX_SOURCE_DIR) / "ZirazoEditor/Resources/GDIPLUS/Splash.png";
    EXPECT_EQ(bytes.size(), std::filesystem::file_size(file));
    const std::string expected = KXTest::TempFolder::ReadFile(file);
    EXPECT_EQ(bytes, std::vector<uint8_t>(expected.begin(), expected.end()));
    KX::GlobalMemory memory;
    ASSERT_EQ(KX::LoadResourceOrFileToGlobal(W("::Splash.png"), W("GDIPLUS"), memory), KX::S_OK);
    EXPECT_EQ(memory.size, bytes.size());
    EXPECT_EQ(KX::LoadResourceOrFileBytes(W("::splash.png"), W("KXJSON"), bytes), KX::E_FAIL);
    EXPECT_EQ(KX::LoadResourceOrFileBytes(W("::missing.png"), W("GDIPLUS"), bytes), KX::E_FAIL);
}

TEST(ResourceLoading, FilesAreReadWhole)
{
    KXTest::TempFolder temp;
    temp.WriteFile("data.bin", std::string("a\0b", 3));
    temp.WriteFile("empty", "");
    temp.WriteFile("x::y", "colons inside");
    std::vector<uint8_t> bytes{9, 9};
    ASSERT_EQ(KX::LoadResourceOrFileBytes(W(temp / "data.bin"), W("GDIPLUS"), bytes), KX::S_OK);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 0, 'b'}));
    ASSERT_EQ(KX::LoadResourceOrFileBytes(W(temp / "empty"), W("GDIPLUS"), bytes), KX::S_OK);
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(KX::LoadResourceOrFileBytes(W(temp / "x::y"), W("GDIPLUS"), bytes), KX::S_OK);
    EXPECT_EQ(bytes.size(), 13u);
    EXPECT_EQ(KX::LoadResourceOrFileBytes(W(temp / "none"), W("GDIPLUS"), bytes), KX::E_FAIL);
}
