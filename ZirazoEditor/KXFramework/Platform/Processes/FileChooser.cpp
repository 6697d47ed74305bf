/*
 * Turns a file chooser request into a command line for zenity or kdialog, runs the program and
 * reads its exit code and output back as a result. Windows-style filter patterns are translated on
 * the way, because both programs separate patterns by spaces. Several chosen paths are asked for
 * one a line, which is the form the output is split by. The call blocks until the chooser has
 * ended, so closing an open one has to come from another thread.
 */
#include "KXFramework/Platform/Processes/FileChooser.h"

#include "KXFramework/Platform/Processes/FileChooserProcess.h"

namespace KX::Platform {

namespace {

// Both choosers answer 1 when the user cancelled.
constexpr int kCancelledExitCode = 1;

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// kdialog's filter: one "patterns|description" line per filter.
std::string KdialogFilter(const std::vector<FileChooserFilter>& filters)
{
    std::string filter;
    for (const FileChooserFilter& entry : filters) {
        // The line end goes between filters only, so none trails the last one.
        if (!filter.empty())
            filter += "\n";
        filter += ChooserPattern(entry.pattern) + "|" + entry.description;
    }
    return filter;
}

// The result starts as Failed, so each early return without an outcome reports failure.
FileChooserResult ResultOf(const CapturedProcessResult& run)
{
    FileChooserResult result;
    if (run.startError != 0)
        return result;
    // Tested before the output is looked at, so anything printed by a cancelled chooser is
    // ignored.
    if (run.exitCode == kCancelledExitCode) {
        result.outcome = FileChooserOutcome::Cancelled;
        return result;
    }
    result.paths = SplitChosenPaths(run.output);
    // Only a chooser that ended well and named something chose it.
    if (run.exitCode != 0 || result.paths.empty()) {
        result.paths.clear();
        return result;
    }
    result.outcome = FileChooserOutcome::Chosen;
    return result;
}

} // namespace

// The added spaces at both ends let "*.*" match only as a whole pattern, also when first or last.
// "*.syx;*.*" becomes " *.syx *.* ", then " *.syx * ", and without the outer spaces "*.syx *". An
// empty pattern stays empty.
std::string ChooserPattern(const std::string& windowsPattern)
{
    std::string pattern = ReplaceAll(windowsPattern, ";", " ");
    pattern = " " + pattern + " ";
    pattern = ReplaceAll(pattern, " *.* ", " * ");
    return pattern.substr(1, pattern.size() - 2);
}

std::vector<std::string> SplitChosenPaths(const std::string& output)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        // The last path may come without a line end; it then runs to the end of the output.
        if (end == std::string::npos)
            end = output.size();
        // "/a\r\n\n/b" gives "/a" and "/b": the carriage return is cut off and the empty line
        // skipped.
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.find('\0') == std::string::npos)
            paths.push_back(line);
        start = end + 1;
    }
    return paths;
}

// Each value is joined to its option by "=", so one that starts with a dash is not read as an
// option. The filter "SysEx" with "*.syx;*.mid" becomes "--file-filter=SysEx | *.syx *.mid".
std::vector<std::string> ZenityArguments(const FileChooserRequest& request)
{
    std::vector<std::string> arguments{"--file-selection"};
    if (request.save)
        arguments.push_back("--save");
    for (const FileChooserFilter& filter : request.filters)
        arguments.push_back("--file-filter=" + filter.description + " | " + ChooserPattern(filter.pattern));
    if (!request.title.empty())
        arguments.push_back("--title=" + request.title);
    if (request.multiple) {
        arguments.push_back("--multiple");
        // A line end cannot be typed into a file name, unlike zenity's own separator "|".
        arguments.push_back("--separator=\n");
    }
    if (request.confirmOverwrite)
        arguments.push_back("--confirm-overwrite");
    if (!request.initialPath.empty())
        arguments.push_back("--filename=" + request.initialPath);
    if (request.ownerWindow != 0) {
        arguments.push_back("--modal");
        arguments.push_back("--attach=" + std::to_string(request.ownerWindow));
    }
    return arguments;
}

std::vector<std::string> KdialogArguments(const FileChooserRequest& request)
{
    std::vector<std::string> arguments{request.save ? "--getsavefilename" : "--getopenfilename"};
    // The start path and the filter are the operands of the mode option and come right after it.
    arguments.push_back(request.initialPath.empty() ? std::string(".") : request.initialPath);
    arguments.push_back(KdialogFilter(request.filters));
    if (!request.title.empty()) {
        arguments.push_back("--title");
        arguments.push_back(request.title);
    }
    if (request.multiple) {
        arguments.push_back("--multiple");
        // Makes kdialog print one path a line, as SplitChosenPaths expects; otherwise it puts them
        // on one line.
        arguments.push_back("--separate-output");
    }
    if (request.ownerWindow != 0) {
        arguments.push_back("--attach");
        arguments.push_back(std::to_string(request.ownerWindow));
    }
    return arguments;
}

// kdialog is tried only when zenity is not installed, not when zenity fails. With neither found,
// the result is Failed at once.
FileChooserResult RunFileChooser(const FileChooserRequest& request)
{
    std::vector<std::string> argv;
    if (std::string zenity = FindProgramOnPath("zenity"); !zenity.empty()) {
        argv.push_back(std::move(zenity));
        for (std::string& argument : ZenityArguments(request))
            argv.push_back(std::move(argument));
    } else if (std::string kdialog = FindProgramOnPath("kdialog"); !kdialog.empty()) {
        argv.push_back(std::move(kdialog));
        for (std::string& argument : KdialogArguments(request))
            argv.push_back(std::move(argument));
    } else {
        return FileChooserResult();
    }
    return ResultOf(RunProcessCapturingOutput(argv));
}

// A child killed by the signal has the exit code -1, so its RunFileChooser call reports Failed,
// not Cancelled.
void EndRunningFileChoosers() { EndProcessesCapturingOutput(); }

} // namespace KX::Platform
