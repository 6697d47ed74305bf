// The editor told to end by a signal, as a desktop's log-out (SIGTERM), Ctrl+C in its terminal
// (SIGINT) or a closed terminal (SIGHUP) tells it, at the moments a player can be in: starting,
// looking at a box, choosing a file, or doing nothing. Each time it ends as a close ends it: exit
// code 0, its documents whole, and the next start meets nothing damaged.

#include "PlayerTest.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kNotInstalled[] = "Factory Zirazos Not Installed";

struct EndSignal
{
    int number;
    const char* name;
};

constexpr EndSignal kEndSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

class EdgesSignalScenarios : public PlayerTest {
protected:
    // Sends the signal and waits for the editor to end by itself; the failure names the moment.
    static void ExpectEndsAsAClose(const EndSignal& signal, const std::string& moment)
    {
        ASSERT_TRUE(Session().SignalEditor(signal.number)) << moment << ": the editor was not running";
        const std::optional<int> status = Session().WaitForEditorExit(30s);
        ASSERT_TRUE(status) << moment << ": " << signal.name << " did not end the editor\n" << Session().LogTail("velmora");
        EXPECT_EQ(*status, 0) << moment << ": " << signal.name << " ended the editor with status " << *status << "\n"
                              << Session().LogTail("velmora");
        ExpectWholeDocuments(moment + ", " + signal.name);
    }

    // Every settings and library document in HOME reads to its end.
    static void ExpectWholeDocuments(const std::string& moment)
    {
        std::error_code ignored;
        for (auto file = fs::recursive_directory_iterator(Home(), ignored); file != fs::recursive_directory_iterator();
             file.increment(ignored)) {
            const std::string extension = file->path().extension().string();
            if (!file->is_regular_file(ignored) || (extension != ".xml" && extension != ".ini"))
                continue;
            const std::string text = ReadFile(file->path());
            EXPECT_NE(text.find("</plist>"), std::string::npos) << moment << ": " << file->path() << " is not whole";
        }
        EXPECT_FALSE(fs::exists(Documents() / "ZirazoLibrary.xml.damaged")) << moment;
        EXPECT_FALSE(fs::exists(Documents() / "PacksLibrary.xml.damaged")) << moment;
    }
};

// Started and not yet showing its window: the signal comes once the editor has taken its
// one-editor lock, the first thing it does (before that it is not yet running its own code).
TEST_F(EdgesSignalScenarios, ASignalWhileStartingEndsTheEditorAsACloseDoes)
{
    const fs::path runtime = Session().GetEnvironment().at("XDG_RUNTIME_DIR");
    const auto locked = [&] {
        std::error_code ignored;
        for (const fs::directory_entry& file : fs::directory_iterator(runtime, ignored))
            if (file.path().extension() == ".lock")
                return true;
        return false;
    };
    for (const EndSignal& signal : kEndSignals) {
        if (Session().EditorRuns())
            ASSERT_TRUE(Session().CloseEditor());
        std::error_code ignored;
        for (const fs::directory_entry& file : fs::directory_iterator(runtime, ignored))
            fs::remove(file.path(), ignored);
        std::string error;
        ASSERT_TRUE(Session().StartEditorOnly(error)) << error;
        ASSERT_TRUE(WaitUntil(locked)) << "the editor took no lock";
        ExpectEndsAsAClose(signal, "starting");
    }
    RestartEditor();
    ASSERT_TRUE(WaitForStillScreen());
}

TEST_F(EdgesSignalScenarios, ASignalWhileTheWindowIdlesEndsTheEditorAsACloseDoes)
{
    for (const EndSignal& signal : kEndSignals) {
        if (!Session().EditorRuns())
            RestartEditor();
        ASSERT_TRUE(WaitForStillScreen());
        ExpectEndsAsAClose(signal, "idle");
    }
}

// The start-up's box over an unusable library folder (a file where the folder should be): the
// box goes with the editor, and nothing waits for its answer.
TEST_F(EdgesSignalScenarios, ASignalWhileAStartUpBoxIsOpenEndsTheEditorAsACloseDoes)
{
    for (const EndSignal& signal : kEndSignals) {
        Session().WaitForEditorExit(0ms);
        if (Session().EditorRuns())
            ASSERT_TRUE(Session().CloseEditor());
        std::error_code ignored;
        fs::remove_all(Documents() / "Zirazos", ignored);
        fs::remove(Documents() / "ZirazoLibrary.xml", ignored);
        std::ofstream(Documents() / "Zirazos") << "not a folder";
        RestartEditor();
        const std::optional<ShownWindow> box = WaitForWindowTitled(kNotInstalled);
        ASSERT_TRUE(box) << "no box for the presets the start could not install";
        ExpectEndsAsAClose(signal, "a box open");
        EXPECT_TRUE(WaitUntilClosed(*box, 10s)) << signal.name << ": the box outlived the editor";
    }
    std::error_code ignored;
    fs::remove(Documents() / "Zirazos", ignored);
    RestartEditor();
    ASSERT_TRUE(WaitForStillScreen());
}

// Load From File's chooser is another program: it closes with the editor.
TEST_F(EdgesSignalScenarios, ASignalWhileAFileChooserIsOpenEndsTheEditorAsACloseDoes)
{
    for (const EndSignal& signal : kEndSignals) {
        if (!Session().EditorRuns())
            RestartEditor();
        ASSERT_TRUE(WaitForStillScreen());
        Key("ctrl+o");
        const std::optional<ShownWindow> chooser = WaitForOtherProgramWindow();
        ASSERT_TRUE(chooser) << "Ctrl+O opened no file chooser";
        ExpectEndsAsAClose(signal, "a file chooser open");
        EXPECT_TRUE(WaitUntilClosed(*chooser, 20s)) << signal.name << ": the chooser outlived the editor";
    }
}

} // namespace
} // namespace KXAcceptance
