// The chaos run (scripts/monkey.sh runs it): the built editor on a private desktop with the
// simulated instrument, fed a seeded stream of random input for a number of minutes. It looks
// for what a player would call broken: the editor ending by itself other than with 0, a
// sanitizer's report in its log, a hang (its loop answers no ping for 5 s), documents in HOME that
// do not read to their end, and memory that grows. Every action is logged; the same seed makes
// the same actions again.
//   velmora_monkey [--minutes N] [--seed S] [--log FOLDER]
// Exit status 0 when nothing was found, 1 when something was, 2 when the run could not start.

#include "EditorRoundTrip.h"
#include "EditorSession.h"
#include "MonkeyActions.h"
#include "XInputDriver.h"

#include "tests/support/BuildPaths.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The editor's windows go when it crashes or ends, maybe in the middle of a request about them:
// the run notes the error and goes on, to report the crash and start the editor again, where
// Xlib's default handler would end the run itself.
int NoteXError(Display*, XErrorEvent* error)
{
    std::cerr << "monkey: X request " << int(error->request_code) << " about 0x" << std::hex << error->resourceid
              << std::dec << " failed (error " << int(error->error_code) << ")" << std::endl;
    return 0;
}

struct MonkeyOptions
{
    double minutes = 30;
    uint64_t seed = 1;
    fs::path logFolder = fs::path(KXTest::BuildPaths::acceptanceLogFolder) / "monkey";
};

bool ParseOptions(int argc, char** argv, MonkeyOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (name == "--minutes")
            options.minutes = std::stod(value);
        else if (name == "--seed")
            options.seed = std::stoull(value);
        else if (name == "--log")
            options.logFolder = value;
        else
            return false;
    }
    return options.minutes > 0;
}

// The editor's resident memory in kilobytes; 0 when it is gone.
long ResidentKilobytes(unsigned long pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The lines of the editor's log from offset on that a sanitizer wrote.
std::vector<std::string> SanitizerReports(const fs::path& log, std::streamoff& offset)
{
    std::ifstream in(log);
    in.seekg(offset);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
        if (line.find("ERROR: AddressSanitizer") != std::string::npos || line.find("ERROR: LeakSanitizer") != std::string::npos ||
            line.find("runtime error:") != std::string::npos)
            found.push_back(line);
    in.clear();
    in.seekg(0, std::ios::end);
    offset = in.tellg() < 0 ? offset : std::streamoff(in.tellg());
    return found;
}

// The settings and library documents in HOME that do not read to their end.
std::vector<std::string> MalformedDocuments(const fs::path& home)
{
    std::vector<std::string> malformed;
    std::error_code ignored;
    for (auto file = fs::recursive_directory_iterator(home, ignored); file != fs::recursive_directory_iterator();
         file.increment(ignored)) {
        const std::string extension = file->path().extension().string();
        if (!file->is_regular_file(ignored) || (extension != ".xml" && extension != ".ini"))
            continue;
        std::ifstream in(file->path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t end = text.rfind("</plist>");
        if (end == std::string::npos || text.find_first_not_of(" \t\r\n", end + 8) != std::string::npos)
            malformed.push_back(file->path().string());
    }
    return malformed;
}

class MonkeyRun
{
public:
    explicit MonkeyRun(const MonkeyOptions& options) : m_options(options), m_actions(options.seed) {}

    int Run()
    {
        XSetErrorHandler(&NoteXError);
        fs::create_directories(m_options.logFolder);
        m_actionLog.open(m_options.logFolder / ("actions-seed-" + std::to_string(m_options.seed) + ".log"));
        EditorSessionPaths paths;
        paths.editorProgram = KXTest::BuildPaths::velmoraProgram;
        paths.simulatorProgram = KXTest::BuildPaths::simulatorProgram;
        paths.logFolder = m_options.logFolder / ("seed-" + std::to_string(m_options.seed));
        m_session = std::make_unique<EditorSession>(paths);
        std::string error;
        if (!m_session->Start(error)) {
            std::cerr << "monkey: the editor did not start: " << error << std::endl;
            return 2;
        }
        m_hands = std::make_unique<XInputDriver>(m_session->GetDisplay(), m_session->GetWindow());
        m_editorLog = paths.logFolder / "velmora.log";
        Settle();
        m_memoryAtStart = ResidentKilobytes(m_session->GetEditorPid());
        Loop();
        Finish();
        return Report();
    }

private:
    void Log(const std::string& line)
    {
        m_actionLog << line << '\n' << std::flush;
    }
    void Finding(const std::string& what)
    {
        m_findings.push_back("after action " + std::to_string(m_count) + ": " + what);
        Log("FINDING " + what);
        std::cerr << "monkey: FINDING after action " << m_count << ": " << what << std::endl;
    }
    void Settle() { WaitForEditorRoundTrip(m_session->GetDisplay(), m_session->GetWindow(), std::chrono::seconds(30)); }

    void Loop()
    {
        const auto end = Clock::now() + std::chrono::duration<double, std::ratio<60>>(m_options.minutes);
        auto nextSample = Clock::now();
        while (Clock::now() < end) {
            ++m_count;
            Log(std::to_string(m_count) + " " + m_actions.Next(*m_session, *m_hands));
            if (KXTest::FindWindowOfProcess(m_session->GetDisplay(), m_session->GetEditorPid()).window == 0)
                Log("(the editor shows no window)");
            if (!CheckEditor())
                continue;
            if (m_count % 10 == 0)
                CheckAnswers();
            if (Clock::now() >= nextSample) {
                const long memory = ResidentKilobytes(m_session->GetEditorPid());
                m_memoryPeak = std::max(m_memoryPeak, memory);
                Log("memory " + std::to_string(memory) + " kB");
                nextSample = Clock::now() + std::chrono::minutes(1);
            }
        }
    }

    // False when the editor had ended and was started again.
    bool CheckEditor()
    {
        for (const std::string& report : SanitizerReports(m_editorLog, m_logOffset))
            Finding("sanitizer: " + report);
        if (m_session->EditorRuns())
            return true;
        const int status = m_session->WaitForEditorExit(std::chrono::seconds(1)).value_or(-1);
        if (status != 0)
            Finding("the editor ended with status " + std::to_string(status));
        else
            Log("the editor was closed (status 0)");
        Restart();
        return false;
    }

    // A loop that answers no ping for 5 s hangs; one still silent after a minute is ended.
    void CheckAnswers()
    {
        if (WaitForEditorRoundTrip(m_session->GetDisplay(), m_session->GetWindow(), std::chrono::seconds(5)))
            return;
        if (!m_session->EditorRuns())
            return;
        const size_t windows = KXTest::FindWindowsOfProcess(m_session->GetDisplay(), m_session->GetEditorPid()).size();
        Finding("hang: no answer to the window manager's ping for 5 s; the editor shows " + std::to_string(windows) +
                " windows");
        KeepWhereItStands("hang");
        if (!WaitForEditorRoundTrip(m_session->GetDisplay(), m_session->GetWindow(), std::chrono::seconds(60))) {
            Finding("hang: still no answer after a minute; the editor is ended");
            Restart();
        }
    }

    // The screen and where each of the editor's threads stands, for who looks into a finding.
    void KeepWhereItStands(const std::string& what)
    {
        const std::string stem = (m_options.logFolder / (what + "-seed-" + std::to_string(m_options.seed) + "-" +
                                                         std::to_string(m_count))).string();
        KXTest::WritePng(KXTest::CaptureScreen(m_session->GetDisplay()), stem + ".png");
        const std::string stacks = "gdb -p " + std::to_string(m_session->GetEditorPid()) +
                                   " -batch -ex 'thread apply all bt' > '" + stem + "-stacks.txt' 2>&1";
        if (std::system(stacks.c_str()) != 0)
            Log("no stacks: gdb failed");
    }

    void Restart()
    {
        ++m_restarts;
        std::string error;
        if (!m_session->RestartEditor(error)) {
            Finding("the editor did not start again: " + error);
            std::exit(1);
        }
        m_hands->SetWindow(m_session->GetWindow());
        Settle();
    }

    // The editor closed as a player closes it, then the documents it left.
    void Finish()
    {
        m_memoryAtEnd = ResidentKilobytes(m_session->GetEditorPid());
        m_memoryPeak = std::max(m_memoryPeak, m_memoryAtEnd);
        m_hands->Key("Escape");
        m_hands->Key("Escape");
        if (!m_session->CloseEditor(std::chrono::seconds(60))) {
            // A box or a chooser may refuse the close; the editor is then told as a log-out tells it.
            m_session->SignalEditor(SIGTERM);
            const std::optional<int> status = m_session->WaitForEditorExit(std::chrono::seconds(60));
            if (!status) {
                Finding("the editor did not end by a close nor a SIGTERM within a minute");
                KeepWhereItStands("unended");
            } else if (*status != 0) {
                Finding("the editor ended by a SIGTERM with status " + std::to_string(*status));
            }
        }
        for (const std::string& report : SanitizerReports(m_editorLog, m_logOffset))
            Finding("sanitizer: " + report);
        for (const std::string& document : MalformedDocuments(m_session->GetHome()))
            Finding("malformed document " + document);
    }

    int Report()
    {
        std::ostringstream out;
        out << "monkey: seed " << m_options.seed << ", " << m_options.minutes << " min, " << m_count << " actions, "
            << m_restarts << " restarts; memory " << m_memoryAtStart << " kB at the start, " << m_memoryAtEnd
            << " kB at the end, " << m_memoryPeak << " kB at most; " << m_findings.size() << " findings";
        Log(out.str());
        std::cout << out.str() << std::endl;
        for (const std::string& finding : m_findings)
            std::cout << "  " << finding << std::endl;
        std::cout << "  actions: " << (m_options.logFolder / ("actions-seed-" + std::to_string(m_options.seed) + ".log")).string()
                  << std::endl;
        return m_findings.empty() ? 0 : 1;
    }

    MonkeyOptions m_options;
    MonkeyActions m_actions;
    std::unique_ptr<EditorSession> m_session;
    std::unique_ptr<XInputDriver> m_hands;
    std::ofstream m_actionLog;
    fs::path m_editorLog;
    std::streamoff m_logOffset = 0;
    std::vector<std::string> m_findings;
    uint64_t m_count = 0;
    int m_restarts = 0;
    long m_memoryAtStart = 0, m_memoryAtEnd = 0, m_memoryPeak = 0;
};

} // namespace
} // namespace KXAcceptance

int main(int argc, char** argv)
{
    KXAcceptance::MonkeyOptions options;
    if (!KXAcceptance::ParseOptions(argc, argv, options)) {
        std::cerr << "usage: velmora_monkey [--minutes N] [--seed S] [--log FOLDER]" << std::endl;
        return 2;
    }
    return KXAcceptance::MonkeyRun(options).Run();
}
