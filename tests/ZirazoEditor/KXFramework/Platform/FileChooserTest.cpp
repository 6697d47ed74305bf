// The chooser layer: patterns, argument vectors, reading what a chooser prints, finding it on PATH.

#include "KXFramework/Platform/Processes/FileChooser.h"
#include "KXFramework/Platform/Processes/FileChooserProcess.h"
#include "tests/support/FileChooserStandIn.h"

#include <gtest/gtest.h>

namespace KX::Platform {
namespace {

using Arguments = std::vector<std::string>;

// Only a pattern that is exactly "*.*" turns into "*"; the same characters inside a longer pattern
// stay, as "a*.*x" shows. A semicolon list is converted piece by piece and joined with spaces, so
// "*.syx;*.*" gives "*.syx *".
TEST(FileChooser, WindowsPatternsBecomeChooserPatterns)
{
    const std::pair<const char*, const char*> cases[] = {
        {"*.syx", "*.syx"}, {"*.*", "*"}, {"*.syx;*.mid", "*.syx *.mid"}, {"*.syx;*.*", "*.syx *"}, {"a*.*x", "a*.*x"},
    };
    for (const auto& [windows, chooser] : cases)
        EXPECT_EQ(ChooserPattern(windows), chooser) << windows;
}

// The NUL case passes its length, 17, because a string built from the bare literal would end at
// its leading NUL and be empty.
TEST(FileChooser, PrintedLinesBecomePaths)
{
    // Only line ends separate paths, so a space stays part of the name.
    EXPECT_EQ(SplitChosenPaths("/a/b c.syx\n"), Arguments{"/a/b c.syx"});
    // The carriage return is dropped, the blank line adds no entry, and the last path counts
    // although no newline follows it. The extra parentheses keep the macro from splitting the
    // braced list at its commas.
    EXPECT_EQ(SplitChosenPaths("/a/1\n/a/2\r\n\n/a/3"), (Arguments{"/a/1", "/a/2", "/a/3"}));
    EXPECT_TRUE(SplitChosenPaths("\n").empty());
    EXPECT_TRUE(SplitChosenPaths("").empty());
    // No path holds a NUL: such a line names nothing, not the part before or after it.
    EXPECT_EQ(SplitChosenPaths(std::string("\0/a/1\n/a/2\n/a/\0x\n", 17)), Arguments{"/a/2"});
}

TEST(FileChooser, KdialogGetsItsOperandsAfterTheMode)
{
    FileChooserRequest request;
    request.title = "Open";
    request.filters = {{"Presets (*.syx)", "*.syx"}, {"All Files (*.*)", "*.*"}};
    request.multiple = true;
    request.initialPath = "/home/user/";
    // Each filter is written pattern first, then "|" and its label, the reverse of the request's
    // order, with a newline between filters. The pattern is converted on the way, so "*.*" arrives
    // as "*" while its label keeps the original text.
    EXPECT_EQ(KdialogArguments(request), (Arguments{"--getopenfilename", "/home/user/", "*.syx|Presets (*.syx)\n*|All Files (*.*)",
                                                    "--title", "Open", "--multiple", "--separate-output"}));
    request.save = true;
    request.multiple = false;
    // With no initial path, "." fills the second position, so the operand after the mode is still
    // present.
    request.initialPath.clear();
    EXPECT_EQ(KdialogArguments(request).at(0), "--getsavefilename");
    EXPECT_EQ(KdialogArguments(request).at(1), ".");
}

TEST(FileChooser, AnOwnerWindowComesLastForEitherChooser)
{
    FileChooserRequest request;
    request.initialPath = "/home/user/";
    request.ownerWindow = 4194313;
    const Arguments zenity = ZenityArguments(request);
    // Zenity takes the window id joined to its option, whereas kdialog takes it as a separate
    // argument, hence three trailing elements here and two below.
    EXPECT_EQ(Arguments(zenity.end() - 3, zenity.end()), (Arguments{"--filename=/home/user/", "--modal", "--attach=4194313"}));
    const Arguments kdialog = KdialogArguments(request);
    EXPECT_EQ(Arguments(kdialog.end() - 2, kdialog.end()), (Arguments{"--attach", "4194313"}));
    // Zero means no owner. Searching for the bare option name catches both the joined and the
    // separate form.
    request.ownerWindow = 0;
    for (const Arguments& arguments : {ZenityArguments(request), KdialogArguments(request)})
        for (const std::string& argument : arguments)
            EXPECT_EQ(argument.find("--attach"), std::string::npos) << argument;
}

TEST(FileChooser, IsFoundOnPathAndRunWithItsArgumentsWhole)
{
    KXTest::FileChooserStandIn chooser;
    const std::string zenity = FindProgramOnPath("zenity");
    ASSERT_FALSE(zenity.empty());
    EXPECT_NE(zenity.find("/bin/zenity"), std::string::npos);
    EXPECT_TRUE(FindProgramOnPath("no-such-chooser-program").empty());
    EXPECT_TRUE(FindProgramOnPath("../zenity").empty()) << "names only, never paths";

    chooser.Answer("/x/a b.syx\n/x/c.syx\n");
    FileChooserRequest request;
    // Spaces and both kinds of quote must reach the chooser unchanged within a single argument.
    request.title = "Open 'this' \"now\"";
    request.multiple = true;
    const FileChooserResult result = RunFileChooser(request);
    EXPECT_EQ(result.outcome, FileChooserOutcome::Chosen);
    EXPECT_EQ(result.paths, (Arguments{"/x/a b.syx", "/x/c.syx"}));
    EXPECT_EQ(chooser.Arguments().at(1), "--title=Open 'this' \"now\"");

    chooser.Answer("", 1);
    EXPECT_EQ(RunFileChooser(request).outcome, FileChooserOutcome::Cancelled);
    // Finding no chooser is reported as Failed, so callers can tell it from a user's cancel.
    chooser.HideChoosers();
    EXPECT_EQ(RunFileChooser(request).outcome, FileChooserOutcome::Failed);
}

TEST(FileChooserProcess, AProgramThatCannotStartReportsIt)
{
    const CapturedProcessResult result = RunProcessCapturingOutput({"/no/such/program"});
    EXPECT_NE(result.startError, 0);
    EXPECT_TRUE(result.output.empty());
    // An empty argument vector names no program and is also reported through startError.
    EXPECT_NE(RunProcessCapturingOutput({}).startError, 0);
}

TEST(FileChooser, WithoutZenityKdialogIsRun)
{
    KXTest::FileChooserStandIn chooser("kdialog");
    chooser.OnlyThis();
    // If zenity could still be found, the expectations below would not show that kdialog is the
    // fallback.
    ASSERT_TRUE(FindProgramOnPath("zenity").empty());
    FileChooserRequest request;
    request.title = "Open";
    request.filters = {{"Presets (*.syx)", "*.syx"}};
    request.multiple = true;
    chooser.Answer("/x/a b.syx\n/x/c.syx\n");
    const FileChooserResult result = RunFileChooser(request);
    EXPECT_EQ(result.outcome, FileChooserOutcome::Chosen);
    EXPECT_EQ(result.paths, (Arguments{"/x/a b.syx", "/x/c.syx"}));
    EXPECT_EQ(chooser.Arguments(), KdialogArguments(request));

    chooser.Answer("", 1);
    EXPECT_EQ(RunFileChooser(request).outcome, FileChooserOutcome::Cancelled);
    // With no output, 1 reads as Cancelled but 2 as Failed.
    chooser.Answer("", 2);
    EXPECT_EQ(RunFileChooser(request).outcome, FileChooserOutcome::Failed);
}

} // namespace
} // namespace KX::Platform
