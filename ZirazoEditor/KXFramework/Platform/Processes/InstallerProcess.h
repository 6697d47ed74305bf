#pragma once
// Running an installer call of the runner table, and the line that tells why one did not do its
// work. The package is installed through pkexec, the desktop's authorisation prompt, which answers
// for itself with 126 (the prompt was dismissed) and 127 (not authorised, or nobody there to ask);
// every other exit code is that of the program it ran.

#include "KXFramework/Platform/Processes/ChildProcess.h"
#include "KXFramework/Platform/Processes/InstallerRunner.h"

#include <string>
#include <vector>

namespace KX::Platform {

// The program argv starts in the end: under pkexec the one pkexec is to run, else argv[0].
std::string ProgramOfInstallerCall(const std::vector<std::string>& argv);

// Runs argv like RunChildProcess. Under pkexec the program it is to run must be there first: a
// missing one fails the start (2) before anyone is asked for a password.
ChildProcessResult RunInstallerProcess(const std::vector<std::string>& argv);

// The diagnostic line of a call that did not start or did not end with exit code 0; empty when
// it did.
std::string DescribeInstallerFailure(const InstallerCall& call, const ChildProcessResult& result);

} // namespace KX::Platform
