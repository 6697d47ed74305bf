/*
 * Decides what an installer request really runs, without running it. The table begins with
 * built-in entries, Load and Set replace or add entries by name, and ResolveInstallerCall turns a
 * file and its arguments into an InstallerCall. A name in the table goes through CommandOfEntry,
 * which puts in the package path or appends the call's arguments; an unknown one runs directly if
 * its path is absolute. Load and Set must therefore come before the calls they are to affect.
 */
#include "KXFramework/Platform/Processes/InstallerRunner.h"

#include "KXFramework/Platform/System/WindowsCommandLine.h"
#include "KXFramework/Platform/Files/XdgFolders.h"

#include <fstream>

#ifndef KX_PKEXEC_PATH
#define KX_PKEXEC_PATH "/usr/bin/pkexec"
#endif
#ifndef KX_APT_GET_PATH
#define KX_APT_GET_PATH "/usr/bin/apt-get"
#endif

namespace KX::Platform {

namespace {

const char kPackagePlaceholder[] = "<package>";
const char kMsiexecName[] = "msiexec";

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReplacePackage(std::string& argument, const std::string& packagePath)
{
    bool replaced = false;
    // The search goes on behind the inserted path, so a path that itself contains the placeholder
    // is not replaced again without end. With /tmp/a.deb, "--file=<package>" becomes
    // "--file=/tmp/a.deb".
    for (size_t at = argument.find(kPackagePlaceholder); at != std::string::npos;
         at = argument.find(kPackagePlaceholder, at + packagePath.size())) {
        // sizeof counts the terminating NUL: 10 - 1 gives the 9 characters to replace.
        argument.replace(at, sizeof kPackagePlaceholder - 1, packagePath);
        replaced = true;
    }
    return replaced;
}

InstallerCall CommandOfEntry(const std::string& name, const std::vector<std::string>& command,
    const std::vector<std::string>& arguments, const std::string& packagePath)
{
    InstallerCall call;
    call.name = name;
    if (command.empty()) {
        call.action = InstallerCallAction::Skip;
        return call;
    }
    // A new InstallerCall starts as Refuse, so returning early refuses it with an empty argv but
    // with the name filled in.
    if (command[0].empty() || command[0][0] != '/')
        return call;  // refused
    bool tookPackage = false;
    // Each argument is copied, because the replacement must not alter the table's entry.
    for (std::string argument : command) {
        // The |= calls ReplacePackage for every argument; a short-circuiting || would stop
        // replacing after the first hit.
        tookPackage |= ReplacePackage(argument, packagePath);
        call.argv.push_back(std::move(argument));
    }
    if (!tookPackage)
        call.argv.insert(call.argv.end(), arguments.begin(), arguments.end());
    call.action = InstallerCallAction::Run;
    return call;
}

} // namespace

InstallerRunnerTable::InstallerRunnerTable()
{
    m_entries[kMsiexecName] = {KX_PKEXEC_PATH, KX_APT_GET_PATH, "install", "-y", kPackagePlaceholder};
    m_entries["vcredist_x86.exe"] = {};
    m_entries["vcredist_x64.exe"] = {};
}

std::string InstallerRunnerTable::DefaultPath()
{
    return GetConfigHome() + "/stelvane/runner.conf";
}

void InstallerRunnerTable::Load(const std::string& path, std::vector<std::string>& problems)
{
    std::ifstream in(path);
    std::string line;
    // Blank and comment lines are counted too, so the number in a problem is the line's place in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        const size_t equals = text.find('=');
        const std::string name = equals == std::string::npos ? std::string() : Trim(text.substr(0, equals));
        if (name.empty()) {
            problems.push_back(path + ":" + std::to_string(number) + ": expected \"name = program [arguments]\"");
            continue;
        }
        // The split is at the first "=", so later ones stay in the command. A name given twice
        // keeps its last command.
        m_entries[name] = SplitCommandLine(text.substr(equals + 1));
    }
}

const std::vector<std::string>* InstallerRunnerTable::Find(const std::string& name) const
{
    // The pointer leads into the map: adding other names leaves it valid, but setting the same
    // name changes the command it shows.
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : &found->second;
}

void InstallerRunnerTable::Set(const std::string& name, std::vector<std::string> command)
{
    m_entries[name] = std::move(command);
}

InstallerCall ResolveInstallerCall(const InstallerRunnerTable& table, const std::string& file,
    const std::vector<std::string>& arguments, const std::string& packagePath)
{
    // Without the test for an empty path, an empty file would equal an empty package path and go
    // to the "msiexec" entry.
    const bool opensPackage = !packagePath.empty() && file == packagePath;
    const std::string name = opensPackage ? kMsiexecName : FileNameOf(file);
    if (const std::vector<std::string>* command = table.Find(name))
        return CommandOfEntry(name, *command, opensPackage ? std::vector<std::string>{packagePath} : arguments, packagePath);
    InstallerCall call;
    call.name = name;
    if (file.empty() || file[0] != '/')
        return call;  // refused: never a search of PATH
    call.action = InstallerCallAction::Run;
    call.argv.push_back(file);
    call.argv.insert(call.argv.end(), arguments.begin(), arguments.end());
    return call;
}

} // namespace KX::Platform
