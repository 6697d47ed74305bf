#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/Launcher/Common/StelvaneTestRig.h"

#include <gtest/gtest.h>

namespace {

struct CommandLineCase {
    const char* text;
    const char* msiArguments;
};

const CommandLineCase kCases[] = {
    {"", ""},
    {"-quiet", "/i $MSIPATH /quiet"},
    {"/QUIET", "/i $MSIPATH /quiet"},
    {"-msiargs \"/i $MSIPATH /qn\"", "/i $MSIPATH /qn"},
    {"-msiargs |x|", "x"},
    {"-msiargs \t|/i a b|", "/i a b"},      // blanks and tabs before the delimiter are passed over
    {"-msiargs\t\"x\"", ""},                 // a tab does not end a switch name: "msiargs\t" is unknown
    {"-quiet -msiargs \"x\"", "x"},
    {"-msiargs \"x\" -quiet", "/i $MSIPATH /quiet"},
    {"-msiargs \"/i $MSIPATH", ""},           // unclosed: nothing set, "/i" is a switch of its own
    {"-quiet -msiargs \"/i x", "/i $MSIPATH /quiet"},
    {"setup-quiet", "/i $MSIPATH /quiet"},    // a dash inside a word starts a switch
    {"-quiet -msiargs \"\"", ""},              // an empty value clears the arguments
    {"-msiargs", ""},
    {"-msiargs   ", ""},
    {"-msiargs \"", ""},                        // the delimiter is the last character
    {"-other -quiet", "/i $MSIPATH /quiet"},
    {"C:/path/quiet", "/i $MSIPATH /quiet"},  // a slash in a path starts a switch too
    {"quiet", ""},
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, SetsTheMsiArguments)
{
    StelvaneTest::Rig rig;
    CStelvane launcher(GetParam().text, rig.Environment());
    launcher.ParseCommandLine();
    EXPECT_EQ(KX::ToUtf8(launcher.GetMsiArguments()), GetParam().msiArguments) << "command line: " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLine, testing::ValuesIn(kCases));

} // namespace
