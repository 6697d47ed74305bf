#include "KXFramework/Platform/ResourceTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

TEST(ResourceTable, EmbedsTheFileBytesUnderTypeAndName)
{
    KX::Platform::ResourceEntry splash{};
    ASSERT_TRUE(KX::Platform::FindResource(u"GDIPLUS", u"SPLASH_PNG", splash));
    const auto source = std::filesystem::path(KX_SOURCE_DIR) / "ZirazoEditor/Resources/GDIPLUS/Splash.png";
    EXPECT_EQ(splash.size, std::filesystem::file_size(source));
    ASSERT_GE(splash.size, 8u);
    EXPECT_EQ(std::memcmp(splash.data, "\x89PNG\r\n\x1a\n", 8), 0);
}

TEST(ResourceTable, MissingTypeOrNameIsNotFound)
{
    KX::Platform::ResourceEntry entry{};
    EXPECT_FALSE(KX::Platform::FindResource(u"GDIPLUS", u"splash_png", entry));  // names are exact
    EXPECT_FALSE(KX::Platform::FindResource(u"KXJSON", u"SPLASH_PNG", entry));
    EXPECT_FALSE(KX::Platform::FindResource(nullptr, u"SPLASH_PNG", entry));
}
