/*
 * Looks up embedded resources by type and name, compares a found entry with the art file it was
 * made from, and checks that near misses are not found.
 */
#include "KXFramework/Platform/Files/ResourceTable.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

TEST(ResourceTable, EmbedsTheFileBytesUnderTypeAndName)
{
    KX::Platform::ResourceEntry icon{};
    ASSERT_TRUE(KX::Platform::FindResource(u"GDIPLUS", u"ICON128_PNG", icon));
    const auto source = std::filesystem::path(KXTest::BuildPaths::artFolder) / "icon128.png";
    EXPECT_EQ(icon.size, std::filesystem::file_size(source));
    // The eight-byte PNG signature is compared next, so a shorter entry must stop the test here.
    ASSERT_GE(icon.size, 8u);
    EXPECT_EQ(std::memcmp(icon.data, "\x89PNG\r\n\x1a\n", 8), 0);
}

TEST(ResourceTable, MissingTypeOrNameIsNotFound)
{
    KX::Platform::ResourceEntry entry{};
    EXPECT_FALSE(KX::Platform::FindResource(u"GDIPLUS", u"icon128_png", entry));  // names are exact
    EXPECT_FALSE(KX::Platform::FindResource(u"KXJSON", u"ICON128_PNG", entry));
    EXPECT_FALSE(KX::Platform::FindResource(nullptr, u"ICON128_PNG", entry));
    // The shipped program carries no splash picture.
    EXPECT_FALSE(KX::Platform::FindResource(u"GDIPLUS", u"SPLASH_PNG", entry));
}
