// The generator program: the same bytes every run, the build's descriptor is what it gives, and a
// refused fragment fails it (and so the build) with the fragment's name.
#include "TableText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Runs the real generator program through the shell and judges it by its exit status and the files
// it leaves. RunProgram hands over the art manifest, the repeats table, two output paths and the
// build's fragments folder, then returns the descriptor's text. The first test compares two such
// runs with each other and with the build's own file. The second composes its own command, since
// it adds a second fragments folder, catches the error output and expects a failing status.
std::string RunProgram(const std::filesystem::path& folder, const std::string& name)
{
    const std::filesystem::path out = folder / name;
    const std::string command = std::string("'") + KXTest::BuildPaths::dscgenProgram + "' '" + KXTest::BuildPaths::artManifest + "' '" + KXTest::BuildPaths::repeatsTable +
                                "' '" + out.string() + "' '" + (folder / "editor.appskin").string() + "' '" +
                                KXTest::BuildPaths::fragmentsFolder + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ToolText::ReadFileText(out.string());
}

TEST(DscgenProgram, TwoRunsGiveEqualBytesAndEqualTheBuiltDescriptor)
{
    const KXTest::TempFolder folder;
    const std::string first = RunProgram(folder.Path(), "first.dsc");
    const std::string second = RunProgram(folder.Path(), "second.dsc");
    // Two empty outputs would compare equal, so emptiness is ruled out first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, ToolText::ReadFileText(KXTest::BuildPaths::applicationDescriptor));
    // rfind with position 0 can match only at the very start: it gives 0 when the text begins this
    // way and npos otherwise.
    EXPECT_EQ(first.rfind("{\n\t\"version\": 2,\n", 0), 0u);
}

TEST(DscgenProgram, ARefusedFragmentFailsTheRunNamingFragmentAndRecord)
{
    const KXTest::TempFolder folder;
    folder.WriteFile("fragments/Bad.json", R"({"looks": [{"name": "L", "clientPart": {"name": "Gone", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}}]})");
    const std::string command = std::string("'") + KXTest::BuildPaths::dscgenProgram + "' '" + KXTest::BuildPaths::artManifest + "' '" + KXTest::BuildPaths::repeatsTable +
                                "' '" + (folder / "out.dsc") + "' '" + (folder / "editor.appskin") + "' '" +
                                KXTest::BuildPaths::fragmentsFolder + "' '" + (folder / "fragments") + "' 2>'" + (folder / "errors.txt") + "'";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(KXTest::TempFolder::ReadFile(folder.Path() / "errors.txt"),
              "dscgen: Bad.json: look \"L\": undefined part \"Gone\"\n");
    // A refused run must leave no descriptor behind that a later step could take for a good one.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.dsc"));
}

} // namespace
