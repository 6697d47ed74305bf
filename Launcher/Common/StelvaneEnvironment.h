#pragma once
// What the launcher takes from the system: its resources, the started programs, the question
// box, the 64-bit answer and its diagnostic output. Tests replace any of them.

#include "KXFramework/Platform/Processes/ChildProcess.h"
#include "KXFramework/Platform/Files/ResourceTable.h"
#include "KXFramework/Utilities/Storage/StringT.h"
#include "Launcher/Common/WindowsBitness.h"

#include <functional>
#include <string>
#include <vector>

namespace KX::Launcher {

struct StelvaneEnvironment {
    std::function<bool(const char16_t* type, const char16_t* name, Platform::ResourceEntry& found)> findResource;
    std::function<Platform::ChildProcessResult(const std::vector<std::string>& argv)> runProcess;
    std::function<bool(const WideString& text, const WideString& caption)> askYesNo;
    std::function<WindowsBitness()> queryBitness;
    std::function<void(const std::string& line)> printLine;

    // The running system: the program's embedded resources, real processes (a program run
    // through pkexec checked first), stdout.
    static StelvaneEnvironment System();
};

} // namespace KX::Launcher
