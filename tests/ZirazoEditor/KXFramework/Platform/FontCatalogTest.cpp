/*
 * Checks how installed font families are named and how font files are listed. The family names and
 * the system's files come from the machine itself, so those tests need DejaVu Sans and DejaVu Sans
 * Mono installed. The folder test writes its own files instead, and so can compare the whole list
 * and its order.
 */
#include "KXFramework/Platform/Drawing/FontCatalog.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using KX::Platform::ListFontFiles;

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length is compared first, since the subtraction would wrap round for a text shorter than
    // its ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(FontCatalog, NamesEachFamilyByItsRegularFace)
{
    const std::vector<std::string> families = KX::Platform::ListInstalledFontFamilies();
    EXPECT_TRUE(Contains(families, KX::Platform::kDefaultFontFace));
    EXPECT_TRUE(Contains(families, "DejaVu Sans Mono"));
    EXPECT_FALSE(Contains(families, "DejaVu Sans Bold"));
    EXPECT_FALSE(Contains(families, "DejaVu Sans Mono Oblique"));
}

TEST(FontCatalog, SystemFilesHoldTheDefaultFaceWithTrueTypeFilesFirst)
{
    std::vector<std::string> files;
    ASSERT_TRUE(ListFontFiles("", files));
    const auto isDefault = [](const std::string& path) { return EndsWith(path, "/DejaVuSans.ttf"); };
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), isDefault));
    const auto firstCollection = std::find_if(files.begin(), files.end(), [](const std::string& p) { return EndsWith(p, ".ttc"); });
    // With no .ttc file the range is empty and this holds by itself.
    EXPECT_TRUE(std::all_of(firstCollection, files.end(), [](const std::string& p) { return EndsWith(p, ".ttc"); }));
    EXPECT_TRUE(std::all_of(files.begin(), files.end(), [](const std::string& p) { return EndsWith(p, ".ttf") || EndsWith(p, ".ttc"); }));
}

TEST(FontCatalog, AFolderGivesItsOwnTrueTypeFilesInOrder)
{
    KXTest::TempFolder temp;
    // Written out of order on purpose, with endings in both cases, another font type and a file in
    // a subfolder.
    for (const char* name : {"b.ttc", "c.ttf", "a.TTF", "d.otf", "e.TTC", "sub/f.ttf"})
        temp.WriteFile(name, "x");
    std::vector<std::string> files;
    ASSERT_TRUE(ListFontFiles(temp.Path().string(), files));
    const std::vector<std::string> expected{temp / "a.TTF", temp / "c.ttf", temp / "b.ttc", temp / "e.TTC"};
    EXPECT_EQ(files, expected);
    // The list still holds four paths here, so the failing call has to empty it.
    EXPECT_FALSE(ListFontFiles(temp / "missing", files));
    EXPECT_TRUE(files.empty());
}
