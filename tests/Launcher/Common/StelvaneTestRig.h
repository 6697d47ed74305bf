#pragma once
// A launcher in a home of its own: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and TMPDIR point into a
// fresh folder (with a blank in its name), its resources are a table the test fills, its
// started programs are recorded instead of run, and its diagnostic lines are kept.

#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Launcher/Common/Stelvane.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace StelvaneTest {

class Rig {
public:
    Rig()
    {
        m_home = m_folder.Path() / "home of user";
        std::filesystem::create_directories(m_home / "tmp");
        SetVariable("HOME", m_home);
        SetVariable("XDG_CONFIG_HOME", m_home / ".config");
        SetVariable("XDG_DATA_HOME", m_home / ".local/share");
        SetVariable("TMPDIR", m_home / "tmp");
    }
    // Sets an environment variable for the rig's lifetime.
    void SetVariable(const std::string& name, const std::filesystem::path& value) { m_environment.Set(name, value); }

    void AddResource(const std::u16string& type, const std::u16string& name, const std::string& bytes)
    {
        m_resources[{type, name}] = bytes;
    }
    // The exit code a started program (known by the file name of argv[0]) returns.
    void SetExitCode(const std::string& program, int code) { m_exitCodes[program] = code; }
    void WriteRunnerTable(const std::string& text) const
    {
        std::filesystem::create_directories(m_home / ".config/stelvane");
        m_folder.WriteFile("home of user/.config/stelvane/runner.conf", text);
    }

    KX::Launcher::StelvaneEnvironment Environment()
    {
        KX::Launcher::StelvaneEnvironment environment;
        environment.findResource = [this](const char16_t* type, const char16_t* name, KX::Platform::ResourceEntry& found) {
            const auto entry = m_resources.find({type, name});
            if (entry == m_resources.end())
                return false;
            found = {type, name, reinterpret_cast<const unsigned char*>(entry->second.data()), entry->second.size()};
            return true;
        };
        environment.runProcess = [this](const std::vector<std::string>& argv) {
            m_runs.push_back(argv);
            std::error_code error;
            if (std::filesystem::exists(PackagePath(), error))
                m_packageAtRun = KXTest::TempFolder::ReadFile(PackagePath());
            if (m_duringRun)
                m_duringRun();
            const auto code = m_exitCodes.find(std::filesystem::path(argv[0]).filename().string());
            return KX::Platform::ChildProcessResult{0, code == m_exitCodes.end() ? 0 : code->second};
        };
        environment.askYesNo = [this](const KX::WideString& text, const KX::WideString& caption) {
            m_questions.push_back({KX::ToUtf8(text), KX::ToUtf8(caption)});
            return m_answerYes;
        };
        environment.queryBitness = [this] { return m_bitness; };
        environment.printLine = [this](const std::string& line) { m_lines.push_back(line); };
        return environment;
    }

    std::filesystem::path Home() const { return m_home; }
    std::filesystem::path TempRoot() const { return m_home / "tmp"; }
    std::filesystem::path InstallersFolder() const
    {
        return m_home / ".local/share/Corvane/Installers/VarnBrevandelZirazoEditor";
    }
    std::string PackagePath() const { return (InstallersFolder() / "CorvaneInstaller.deb").string(); }
    std::vector<std::filesystem::path> TempFolders() const
    {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(TempRoot()))
            found.push_back(entry.path());
        return found;
    }

    KX::Launcher::WindowsBitness m_bitness{KX::Launcher::WindowsBitness::Is64, 0};
    bool m_answerYes = true;
    std::vector<std::vector<std::string>> m_runs;
    // The package file's bytes as the last started program found them, and what happens while
    // a program runs.
    std::string m_packageAtRun;
    std::function<void()> m_duringRun;
    std::vector<std::pair<std::string, std::string>> m_questions;
    std::vector<std::string> m_lines;

private:
    KXTest::ScopedEnvironment m_environment;
    KXTest::TempFolder m_folder;
    std::filesystem::path m_home;
    std::map<std::pair<std::u16string, std::u16string>, std::string> m_resources;
    std::map<std::string, int> m_exitCodes;
};

} // namespace StelvaneTest
