#pragma once
// What runs when the installer launcher starts an installer. Windows starts "msiexec", the
// run-time redistributables and the package itself; here each call is mapped to a program of
// the runner table, $XDG_CONFIG_HOME/stelvane/runner.conf, one line per name:
//
//     name = <absolute program> [arguments]
//
// An argument "<package>" (also inside a longer argument) becomes the package path; an entry
// without it takes the call's own arguments after its own. An entry with nothing after "=" maps
// the name to nothing, so the call is skipped. The defaults: "msiexec" is
// `pkexec apt-get install -y <package>`, and the two redistributables, which have no counterpart
// here (apt resolves the package's dependencies), map to nothing.

#include <map>
#include <string>
#include <vector>

namespace KX::Platform {

class InstallerRunnerTable {
public:
    InstallerRunnerTable();  // the defaults

    // The configuration home ($XDG_CONFIG_HOME, else ~/.config) and "/stelvane/runner.conf".
    static std::string DefaultPath();

    // Reads the table over the defaults; a missing file leaves them. Lines that cannot be read
    // are passed over and described in problems.
    void Load(const std::string& path, std::vector<std::string>& problems);

    // The command of a name, or null when the table does not know it.
    const std::vector<std::string>* Find(const std::string& name) const;
    void Set(const std::string& name, std::vector<std::string> command);

private:
    std::map<std::string, std::vector<std::string>> m_entries;
};

enum class InstallerCallAction { Run, Skip, Refuse };

struct InstallerCall {
    InstallerCallAction action = InstallerCallAction::Refuse;
    std::string name;               // the table name the call went to
    std::vector<std::string> argv;  // what runs, for Run
};

// The call of a file: "msiexec", the package (opened: the "msiexec" entry with the package as
// its argument) or an extracted program, known by its file name. A program the table does not
// know runs as it stands when its path is absolute. Programs are never searched on PATH: a
// relative one is refused.
InstallerCall ResolveInstallerCall(const InstallerRunnerTable& table, const std::string& file,
    const std::vector<std::string>& arguments, const std::string& packagePath);

} // namespace KX::Platform
