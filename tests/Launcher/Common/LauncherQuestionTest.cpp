/*
 * Runs AskYesNo against a described machine instead of a real desktop or terminal. Machine turns
 * its fields into the callbacks of QuestionChannels, and these write the programs run, the prompts
 * and the error lines back into the same object. The tests follow the order in which the channels
 * are tried: a dialog program if there is a display, then the terminal, and in the end an error
 * line with the answer no.
 */
#include "Launcher/Common/LauncherQuestion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KX::Launcher::QuestionChannels;

// Channels of a machine the case describes; what was asked is kept.
struct Machine {
    // The defaults describe a desktop with a display but no dialog program and no terminal, so a
    // test sets only what differs.
    bool display = true;
    bool terminal = false;
    std::vector<std::string> programs;  // found on PATH, as /usr/bin/<name>
    int dialogAnswer = 0;               // exit code of the dialog program
    std::string typed;                  // the terminal's answer

    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> prompts;
    std::vector<std::string> errors;

    // The callbacks capture this, so the Machine must outlive the channels made from it. The two
    // flags are copied at the call, while programs, dialogAnswer and typed are read only when a
    // callback runs.
    QuestionChannels Channels()
    {
        QuestionChannels channels;
        channels.displayNamed = display;
        channels.onTerminal = terminal;
        channels.findProgram = [this](const std::string& name) {
            for (const std::string& program : programs)
                if (program == name)
                    return "/usr/bin/" + name;
            // An empty path tells the caller that the program was not found.
            return std::string();
        };
        channels.runProgram = [this](const std::vector<std::string>& argv) {
            runs.push_back(argv);
            return dialogAnswer;
        };
        channels.askTerminal = [this](const std::string& prompt) {
            prompts.push_back(prompt);
            return typed;
        };
        channels.printError = [this](const std::string& line) { errors.push_back(line); };
        return channels;
    }
};

TEST(LauncherQuestion, TheDesktopsDialogProgramAsksWhenADisplayIsThere)
{
    // Exit code 0 means yes and 1 means no. Both programs are present, yet only one run is
    // expected: zenity goes first, and its no is an answer that does not lead on to kdialog.
    for (const int answer : {0, 1}) {
        Machine machine;
        machine.programs = {"zenity", "kdialog"};
        machine.dialogAnswer = answer;
        EXPECT_EQ(AskYesNo("Remove the earlier version?", "Installer", machine.Channels()), answer == 0);
        ASSERT_EQ(machine.runs.size(), 1u);
        // The option --no-markup makes zenity show the question as plain text, so characters such
        // as < in it are not read as markup.
        EXPECT_EQ(machine.runs[0], (std::vector<std::string>{"/usr/bin/zenity", "--question", "--no-markup",
                                       "--title=Installer", "--text=Remove the earlier version?"}));
    }
    Machine kde;
    kde.programs = {"kdialog"};
    EXPECT_TRUE(AskYesNo("Remove?", "Installer", kde.Channels()));
    ASSERT_EQ(kde.runs.size(), 1u);
    EXPECT_EQ(kde.runs[0], (std::vector<std::string>{"/usr/bin/kdialog", "--title", "Installer", "--yesno", "Remove?"}));
}

TEST(LauncherQuestion, TheTerminalAsksWhenNoDialogCan)
{
    // A dialog exit code other than 0 and 1 is no answer, so -1 and 5 both lead on to the
    // terminal. There y, Y and yes count as yes, and an empty line as no, in keeping with the
    // [y/N] of the prompt.
    const struct {
        bool display;
        std::vector<std::string> programs;
        int dialogAnswer;
        const char* typed;
        bool yes;
    } cases[] = {
        {false, {"zenity"}, 0, "y", true},   // no display: the dialog program is not tried
        {false, {}, 0, "yes", true},
        {false, {}, 0, "", false},
        {false, {}, 0, "no", false},
        {true, {}, 0, "Y", true},            // a display but no dialog program
        {true, {"zenity"}, -1, "y", true},   // the dialog program did not start
        {true, {"zenity"}, 5, "n", false},   // nor answer
    };
    for (const auto& c : cases) {
        Machine machine;
        machine.display = c.display;
        machine.terminal = true;
        machine.programs = c.programs;
        machine.dialogAnswer = c.dialogAnswer;
        machine.typed = c.typed;
        EXPECT_EQ(AskYesNo("Remove?", "Installer", machine.Channels()), c.yes) << c.typed;
        ASSERT_EQ(machine.prompts.size(), 1u);
        EXPECT_EQ(machine.prompts[0], "Installer: Remove? [y/N] ");
        // A dialog may have run only if there was both a display and a program. The first row has
        // zenity but no display, so its runs must stay empty.
        EXPECT_EQ(machine.runs.empty(), !c.display || c.programs.empty());
        EXPECT_TRUE(machine.errors.empty());
    }
}

TEST(LauncherQuestion, NobodyToAskIsNoAndSaysWhy)
{
    Machine headless;
    headless.display = false;
    EXPECT_FALSE(AskYesNo("Remove?", "Installer", headless.Channels()));
    ASSERT_EQ(headless.errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    EXPECT_EQ(headless.errors[0].rfind("no display: ", 0), 0u) << headless.errors[0];
    EXPECT_TRUE(headless.prompts.empty());

    // Here the display is there but neither a dialog program nor a terminal, so the error has to
    // name the programs that would help.
    Machine bare;
    EXPECT_FALSE(AskYesNo("Remove?", "Installer", bare.Channels()));
    ASSERT_EQ(bare.errors.size(), 1u);
    EXPECT_NE(bare.errors[0].find("zenity or kdialog"), std::string::npos) << bare.errors[0];
}

} // namespace
