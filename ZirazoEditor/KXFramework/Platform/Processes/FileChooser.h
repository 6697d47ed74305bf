#pragma once
// The system's file chooser in place of the common open and save dialogs: zenity, else kdialog,
// run as a child program with an argument vector (never through a shell) that prints the chosen
// path or paths. A chooser that is missing, fails or prints nothing chose nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace KX::Platform {

struct FileChooserFilter {
    std::string description;  // UTF-8, shown as it stands
    std::string pattern;      // "*.syx", or several joined by ";" as in "*.syx;*.mid"
};

struct FileChooserRequest {
    bool save = false;
    std::string title;
    std::vector<FileChooserFilter> filters;
    bool multiple = false;
    bool confirmOverwrite = false;
    // The folder to start in (ending with "/") or a file to propose; empty for the chooser's own choice.
    std::string initialPath;
    // The X11 window the chooser stands over as its owner's dialog; 0 for none.
    uint64_t ownerWindow = 0;
};

enum class FileChooserOutcome { Chosen, Cancelled, Failed };

struct FileChooserResult {
    FileChooserOutcome outcome = FileChooserOutcome::Failed;
    std::vector<std::string> paths;  // UTF-8, in the order the chooser gave them; only when Chosen
};

// The argument vectors after the program's path, in this order: the filters, the title, multiple
// selection, overwrite confirmation, the initial folder or name, then the owner window.
std::vector<std::string> ZenityArguments(const FileChooserRequest& request);
std::vector<std::string> KdialogArguments(const FileChooserRequest& request);

// "*.*" (every file on Windows) becomes "*", and ";" between patterns a space.
std::string ChooserPattern(const std::string& windowsPattern);

// Splits a chooser's output into paths: one a line, the line ends dropped, empty lines and lines
// holding a NUL (which no path can) skipped.
std::vector<std::string> SplitChosenPaths(const std::string& output);

// Shows zenity, else kdialog, found on PATH, and waits for it.
FileChooserResult RunFileChooser(const FileChooserRequest& request);

// Closes every chooser RunFileChooser is showing; their calls return soon after.
void EndRunningFileChoosers();

} // namespace KX::Platform
