/*
 * Runs the launcher's steps in order. The command line comes first because it sets the installer
 * arguments, then the bitness because it picks the package. A carried uninstall program leads to a
 * branch that may ask the user and must succeed before the package runs; without one, the
 * redistributables are installed directly.
 */
#include "Launcher/Common/Stelvane.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Launcher/Common/StelvaneResources.h"

#include <cstdio>

using KX::WideString;

CStelvane::CStelvane(const std::string& commandLine, KX::Launcher::StelvaneEnvironment environment)
    : m_commandLine(KX::FromUtf8(commandLine))
    , m_environment(std::move(environment))
{
}

bool CStelvane::InitInstance()
{
    ParseCommandLine();
    if (!Run64BitTest())
        return false;
    if (HasResource(kExeType, kUninstallName)) {
        if (!RunUninstallBranch())
            return false;
    } else {
        InstallVcRedistributables();
    }
    // The result is not looked at: the extract folder is deleted whether or not the install
    // worked.
    RunMsi(m_is64BitWindows ? kPackage64Name : kPackage32Name);
    DeleteExtractFolder();
    return false;
}

bool CStelvane::Run64BitTest()
{
    const KX::Launcher::WindowsBitness bitness = m_environment.queryBitness();
    if (bitness.kind == KX::Launcher::WindowsBitness::Failed) {
        m_exitCode = bitness.errorCode;
        return false;
    }
    m_is64BitWindows = bitness.kind == KX::Launcher::WindowsBitness::Is64;
    return true;
}

// Goes on with the package only when the question (if there is one) was answered Yes and the
// last uninstall program succeeded; a failed one leaves the temporary folder for inspection.
bool CStelvane::RunUninstallBranch()
{
    WideString question, caption;
    // If either text is missing or empty, nothing is asked and the run goes on as after a Yes.
    if (LoadString(kQuestionStringId, question) && LoadString(kCaptionStringId, caption)
        && !m_environment.askYesNo(question, caption))
        return false;
    InstallVcRedistributables();
    int result = RunExeResource(kUninstallName, kUninstallFileName, WideString());
    if (HasResource(kExeType, kUninstall2Name))
        result = RunExeResource(kUninstall2Name, kUninstall2FileName, WideString());
    return result == 0;
}

bool CStelvane::HasResource(const char16_t* type, const char16_t* name) const
{
    KX::Platform::ResourceEntry entry{};
    return m_environment.findResource(type, name, entry);
}

bool CStelvane::LoadString(const char16_t* id, WideString& text) const
{
    KX::Platform::ResourceEntry entry{};
    if (!m_environment.findResource(kStringType, id, entry) || entry.size == 0)
        return false;
    // The resource is read by its size, so it needs no terminator.
    text = KX::FromUtf8(std::string(reinterpret_cast<const char*>(entry.data), entry.size));
    return !text.IsEmpty();
}

int CStelvane::Print(const char* format, int code)
{
    char line[128];
    // The format must take exactly one int. Longer lines are cut at 127 characters, and the code
    // is handed back so that callers can print and return in one statement.
    std::snprintf(line, sizeof line, format, code);
    m_environment.printLine(line);
    return code;
}
