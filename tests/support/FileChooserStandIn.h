#pragma once
// A scripted stand-in for the system's file chooser: a program named zenity (or kdialog), first on
// PATH for the life of the object, that records its arguments and prints the answer it was told to
// give, with the exit code it was told to use. Without an answer it prints nothing and ends with 0.
//
// HideChoosers leaves PATH with only an empty folder, so that no chooser can be found; OnlyThis
// leaves only the stand-in's folder, so that a zenity of the system cannot come first.

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace KXTest {

class FileChooserStandIn {
public:
    explicit FileChooserStandIn(const std::string& program = "zenity")
    {
        // The script finds its files through the folder written into it and its programs by their
        // full paths (printf, [ and echo are the shell's own), so it runs on any PATH.
        const std::string folder = m_folder.Path().string();
        m_folder.WriteFile("bin/" + program, "#!/bin/sh\n"
                                         "printf '%s\\0' \"$@\" > '" + folder + "/arguments'\n"
                                         "[ -f '" + folder + "/delay' ] && /bin/sleep $(/bin/cat '" + folder + "/delay')\n"
                                         "[ -f '" + folder + "/answer' ] && /bin/cat '" + folder + "/answer'\n"
                                         "exit $(/bin/cat '" + folder + "/exit' 2>/dev/null || echo 0)\n");
        std::filesystem::permissions(m_folder.Path() / "bin" / program, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_environment.Set("PATH", (m_folder.Path() / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    }

    // What the chooser prints (the paths, one a line) and its exit code.
    void Answer(const std::string& output, int exitCode = 0)
    {
        m_folder.WriteFile("answer", output);
        m_folder.WriteFile("exit", std::to_string(exitCode));
    }

    // The chooser stays open this long before it answers.
    void Delay(const std::string& seconds) { m_folder.WriteFile("delay", seconds); }

    bool WasRun() const { return std::filesystem::exists(m_folder.Path() / "arguments"); }

    // The arguments of the last run, without the program's name.
    std::vector<std::string> Arguments() const
    {
        const std::string bytes = TempFolder::ReadFile(m_folder.Path() / "arguments");
        std::vector<std::string> arguments;
        size_t start = 0;
        for (size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
            arguments.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
        return arguments;
    }

    // The run is forgotten, so the next one can be told apart.
    void Forget() const { std::filesystem::remove(m_folder.Path() / "arguments"); }

    void OnlyThis() { m_environment.Set("PATH", (m_folder.Path() / "bin").string()); }

    void HideChoosers()
    {
        std::filesystem::create_directories(m_folder.Path() / "empty");
        m_environment.Set("PATH", (m_folder.Path() / "empty").string());
    }

private:
    TempFolder m_folder;
    ScopedEnvironment m_environment;
};

} // namespace KXTest
