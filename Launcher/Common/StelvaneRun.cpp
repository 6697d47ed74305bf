/*
 * Extracts the embedded installers, runs them as child processes and hands their result codes
 * back. The redistributables and the package both end in RunProgram, which asks the runner table
 * what to execute for a file and its parameters. RunMsi records the held package's path in
 * m_packagePath before it installs, because RunProgram passes that path on when it resolves the
 * call. The text in m_msiArguments decides both how the package is started and how quietly the
 * redistributables run.
 */
#include "Launcher/Common/Stelvane.h"

#include "KXFramework/Platform/Processes/InstallerProcess.h"
#include "KXFramework/Platform/System/SystemErrorCodes.h"
#include "KXFramework/Platform/System/WindowsCommandLine.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Launcher/Common/StelvaneResources.h"

using KX::WideString;

// Loaded on first use and kept; the table is put in place before Load, so a load with problems is
// not repeated and its messages are printed once.
const KX::Platform::InstallerRunnerTable& CStelvane::GetRunnerTable()
{
    if (!m_runnerTable) {
        m_runnerTable.emplace();
        std::vector<std::string> problems;
        m_runnerTable->Load(KX::Platform::InstallerRunnerTable::DefaultPath(), problems);
        for (const std::string& problem : problems)
            m_environment.printLine(problem);
    }
    return *m_runnerTable;
}

int CStelvane::RunProgram(const WideString& file, const WideString& parameters)
{
    const KX::Platform::InstallerCall call = KX::Platform::ResolveInstallerCall(GetRunnerTable(), KX::ToUtf8(file),
        KX::Platform::SplitCommandLine(KX::ToUtf8(parameters)), KX::ToUtf8(m_packagePath));
    switch (call.action) {
    // Returns 0, the same answer as a program that ran and succeeded, so callers cannot tell the
    // two apart.
    case KX::Platform::InstallerCallAction::Skip:
        m_environment.printLine(call.name + " skipped: no program in the runner table");
        return 0;
    case KX::Platform::InstallerCallAction::Refuse:
        m_environment.printLine(call.name + " refused: its program is not an absolute path");
        return KX::Platform::kErrorAccessDenied;
    case KX::Platform::InstallerCallAction::Run:
        break;
    }
    const KX::Platform::ChildProcessResult result = m_environment.runProcess(call.argv);
    // The result is the caller's to judge; the line is for whoever reads the launcher's output,
    // so that a missing prompt or tool, or a refused authorisation, is never silent.
    const std::string failure = KX::Platform::DescribeInstallerFailure(call, result);
    if (!failure.empty())
        m_environment.printLine(failure);
    return result.startError != 0 ? result.startError : result.exitCode;
}

int CStelvane::RunExeResource(const char16_t* name, const WideString& fileName, const WideString& parameters)
{
    WideString path;
    if (const int result = ExtractResource(name, kExeType, fileName, true, path))
        return result;
    return RunProgram(path, parameters);
}

int CStelvane::InstallVcRedistributables()
{
    // A substring test: "/i $MSIPATH /quiet" gives "/q /norestart", while empty arguments or ones
    // without the switch give "/passive /norestart".
    const bool quiet = !m_msiArguments.IsEmpty() && m_msiArguments.Find(WideString(kQuietSwitch)) >= 0;
    const WideString parameters = quiet ? kQuietRedistParameters : kPassiveRedistParameters;
    int result = 0;
    if (HasResource(kExeType, kRedist32Name))
        result = RunExeResource(kRedist32Name, kRedist32FileName, parameters);
    if (m_is64BitWindows && HasResource(kExeType, kRedist64Name))
        result = RunExeResource(kRedist64Name, kRedist64FileName, parameters);
    return result;
}

int CStelvane::RunMsi(const char16_t* name)
{
    WideString path;
    const int extracted = ExtractResource(name, kMsiType, kPackageFileName, false, path, m_heldPackage);
    // Only a file this run holds is its own to remove: one held by another launcher stays.
    if (m_heldPackage.IsOpen())
        m_packagePath = path;
    // The path is recorded before this test, so the clean-up also covers a file that was held when
    // extraction failed.
    if (extracted != 0) {
        RemoveExtractedPackage();
        return extracted;
    }
    const int result = InstallPackage(path);
    RemoveExtractedPackage();
    return result;
}

int CStelvane::InstallPackage(const WideString& path)
{
    if (m_msiArguments.IsEmpty())
        return RunProgram(path, WideString());
    // With the package at /tmp/a.deb, "/i $MSIPATH /quiet" becomes "/i "/tmp/a.deb" /quiet"; the
    // quotes keep a path with spaces together when RunProgram splits the parameters.
    m_msiArguments.Replace(kPackagePathPlaceholder, WideString(u"\"") + path + WideString(u"\""));
    return RunProgram(kMsiexecName, m_msiArguments);
}
