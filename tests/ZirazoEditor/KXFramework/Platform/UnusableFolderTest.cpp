// Why a folder cannot be used, as the start-up warning names it: a folder that is missing because
// the one above it cannot hold it is blamed on that one, not called missing.
#include "KXFramework/Platform/Files/PosixFiles.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(UnusableFolder, TheCauseIsTheFolderAbove)
{
    KXTest::TempFolder folder;
    const std::string root = folder.Path().string();
    std::filesystem::create_directories(root + "/usable");
    folder.WriteFile("plain file", "x");
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {root + "/usable", ""},
        {root + "/missing/below", "it does not exist"},
        {root + "/plain file/Varn/Velmora", "it cannot be made: \"" + root + "/plain file\" is not a folder"},
        {root + "/plain file", "it is not a folder"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KX::Platform::DescribeUnusableFolder(c.path), c.reason) << c.path;
}

} // namespace
