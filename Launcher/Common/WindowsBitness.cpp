/*
 * Judges from the running system's machine name whether it is 64-bit, QuerySystemBitness fetching
 * the name and BitnessOfMachine applying the rule.
 */
#include "Launcher/Common/WindowsBitness.h"

#include "KXFramework/Platform/Processes/ChildProcess.h"

namespace KX::Launcher {

WindowsBitness BitnessOfMachine(int result, const std::string& machine)
{
    // The error goes first, so a failed look-up is not taken for an empty name.
    if (result != 0)
        return {WindowsBitness::Failed, result};
    if (machine.empty())
        return {WindowsBitness::Absent, 0};
    // x86_64, aarch64, ppc64le, riscv64, loongarch64, sparc64 ... and the one without "64".
    const bool is64 = machine.find("64") != std::string::npos || machine == "s390x";
    return {is64 ? WindowsBitness::Is64 : WindowsBitness::Is32, 0};
}

WindowsBitness QuerySystemBitness()
{
    std::string machine;
    const int result = Platform::GetMachineName(machine);
    return BitnessOfMachine(result, machine);
}

} // namespace KX::Launcher
