// The generator gives the same bytes every run, and the build's descriptor is what it gives.
#include "TableText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Both runs write the same editor.appskin in the folder, so the second replaces the first; the
// text returned and compared is the .dsc file.
std::string RunProgram(const std::filesystem::path& folder, const std::string& name)
{
    const std::filesystem::path out = folder / name;
    const std::string command = std::string("'") + DSCGEN_PROGRAM + "' '" + DSCGEN_BUILT_MANIFEST + "' '" + DSCGEN_REPEATS +
                                "' '" + out.string() + "' '" + (folder / "editor.appskin").string() + "' '" +
                                DSCGEN_FRAGMENTS + "'";
    // In a function that returns a value GoogleTest allows EXPECT but not ASSERT, so the file is
    // read even after a failed run.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ToolText::ReadFileText(out.string());
}

TEST(DscgenDeterminism, TwoRunsGiveEqualBytesAndEqualTheBuiltDescriptor)
{
    const KXTest::TempFolder folder;
    const std::string first = RunProgram(folder.Path(), "first.dsc");
    const std::string second = RunProgram(folder.Path(), "second.dsc");
    // Two empty outputs would also be equal, so this comes first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, ToolText::ReadFileText(DSCGEN_BUILT_DESCRIPTOR));
    // Searching back from position 0 looks at the start alone: the result is 0 when the text
    // begins this way.
    EXPECT_EQ(first.rfind("{\n\t\"version\": 2,\n", 0), 0u);
}

} // namespace
