#pragma once
// The one question box the launcher may show (the uninstall branch). The launcher opens no window
// of its own, so that it starts on any desktop without the editor's libraries: the question goes
// to the desktop's dialog program (zenity, else kdialog) when a display is there, else to the
// terminal it was started from.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <functional>
#include <string>
#include <vector>

namespace KX::Launcher {

// A Yes/No question with no icon and no owner; true only for Yes. A question that cannot be put
// is No, with the reason on standard error ("no display: ..." when there is no display and no
// terminal).
bool AskYesNo(const WideString& text, const WideString& caption);

// What AskYesNo stands on; tests replace them.
struct QuestionChannels {
    bool displayNamed = false;   // DISPLAY or WAYLAND_DISPLAY is set
    bool onTerminal = false;     // standard input is a terminal
    std::function<std::string(const std::string& name)> findProgram;  // empty: not found
    std::function<int(const std::vector<std::string>& argv)> runProgram;  // exit code, -1 not started
    std::function<std::string(const std::string& prompt)> askTerminal;  // the line answered
    std::function<void(const std::string& line)> printError;

    static QuestionChannels System();
};

bool AskYesNo(const std::string& text, const std::string& caption, const QuestionChannels& channels);

} // namespace KX::Launcher
