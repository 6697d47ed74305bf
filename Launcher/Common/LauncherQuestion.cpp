/*
 * Puts a yes/no question to the user through the first channel that gives an answer: a dialog
 * program when a display is named, then the terminal. If neither works, it prints the reason and
 * answers No. The wide-text overload converts to UTF-8 and hands the system's channels to the
 * overload that decides, which reaches the outside solely through those callables.
 */
#include "Launcher/Common/LauncherQuestion.h"

#include "KXFramework/Platform/Processes/ChildProcess.h"
#include "KXFramework/Platform/Processes/FileChooserProcess.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cstdlib>
#include <iostream>

namespace KX::Launcher {
namespace {

// A variable that is set but empty counts as not set, so an empty DISPLAY names no display.
bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != 0;
}

// The dialog program's command for the question; empty when there is none.
std::vector<std::string> DialogCommand(const std::string& text, const std::string& caption,
                                       const QuestionChannels& channels)
{
    const std::string zenity = channels.findProgram("zenity");
    if (!zenity.empty())
        return {zenity, "--question", "--no-markup", "--title=" + caption, "--text=" + text};
    const std::string kdialog = channels.findProgram("kdialog");
    if (!kdialog.empty())
        return {kdialog, "--title", caption, "--yesno", text};
    return {};
}

// The match is exact: "yEs", "y" followed by a blank and an empty line all mean No, as the capital
// N in the prompt announces.
bool IsYes(const std::string& answer)
{
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

} // namespace

QuestionChannels QuestionChannels::System()
{
    QuestionChannels channels;
    channels.displayNamed = Named("DISPLAY") || Named("WAYLAND_DISPLAY");
    channels.onTerminal = Platform::IsStandardInputTerminal();
    channels.findProgram = Platform::FindProgramOnPath;
    channels.runProgram = [](const std::vector<std::string>& argv) {
        const Platform::ChildProcessResult result = Platform::RunChildProcess(argv);
        // A program that did not start has no exit code of its own, so it becomes -1, which
        // AskYesNo takks as no answer rather than as Yes or No.
        return result.startError != 0 ? -1 : result.exitCode;
    };
    channels.askTerminal = [](const std::string& prompt) {
        std::cerr << prompt << std::flush;
        std::string line;
        // At end of input the line stays empty, which IsYes takes as No.
        std::getline(std::cin, line);
        return line;
    };
    channels.printError = [](const std::string& line) { std::cerr << line << std::endl; };
    return channels;
}

bool AskYesNo(const std::string& text, const std::string& caption, const QuestionChannels& channels)
{
    if (channels.displayNamed) {
        const std::vector<std::string> command = DialogCommand(text, caption, channels);
        // With no dialog program the answer is -1 too, so both cases fall through to the terminal.
        const int answer = command.empty() ? -1 : channels.runProgram(command);
        // zenity and kdialog answer Yes with 0 and No with 1; anything else is no answer.
        if (answer == 0 || answer == 1)
            return answer == 0;
    }
    if (channels.onTerminal)
        return IsYes(channels.askTerminal(caption + ": " + text + " [y/N] "));
    channels.printError(channels.displayNamed
                            ? caption + ": " + text + " (no dialog program, zenity or kdialog, could ask: taken as No)"
                            : "no display: DISPLAY and WAYLAND_DISPLAY are not set and no terminal is there to ask \"" +
                                  text + "\" (taken as No)");
    return false;
}

bool AskYesNo(const WideString& text, const WideString& caption)
{
    return AskYesNo(ToUtf8(text), ToUtf8(caption), QuestionChannels::System());
}

} // namespace KX::Launcher
