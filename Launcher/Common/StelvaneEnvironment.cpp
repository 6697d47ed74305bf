/*
 * Connects the launcher to the running system by filling each callable of the environment with a
 * real function.
 */
#include "Launcher/Common/StelvaneEnvironment.h"

#include "KXFramework/Platform/Processes/InstallerProcess.h"
#include "Launcher/Common/LauncherQuestion.h"

#include <cstdio>

namespace KX::Launcher {

namespace {

void PrintToStandardOutput(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);  // the installers write to the same output
}

} // namespace

StelvaneEnvironment StelvaneEnvironment::System()
{
    StelvaneEnvironment environment;
    environment.findResource = Platform::FindResource;
    environment.runProcess = Platform::RunInstallerProcess;
    // The lambda is needed because AskYesNo is overloaded: its bare name would not tell
    // std::function which one to take.
    environment.askYesNo = [](const WideString& text, const WideString& caption) { return AskYesNo(text, caption); };
    environment.queryBitness = QuerySystemBitness;
    environment.printLine = PrintToStandardOutput;
    return environment;
}

} // namespace KX::Launcher
