#pragma once
// The launcher's 64-bit test. On Windows a 32-bit launcher asks whether it runs under 64-bit
// Windows; here the answer comes from the machine name of the running system.

#include <string>

namespace KX::Launcher {

struct WindowsBitness {
    enum Kind { Absent, Is32, Is64, Failed };
    Kind kind = Absent;   // Absent: the system gave no answer, which counts as 32-bit
    int errorCode = 0;    // for Failed: the system error code, which becomes the exit code
};

// The answer for a machine-name look-up that returned result (0 or a system error code).
WindowsBitness BitnessOfMachine(int result, const std::string& machine);

// The answer for the running system.
WindowsBitness QuerySystemBitness();

} // namespace KX::Launcher
