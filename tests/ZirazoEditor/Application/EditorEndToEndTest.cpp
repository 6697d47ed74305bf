// The editor started whole under the display, with a home of its own, the loopback socket named
// and the simulated instrument program attached: its main window with what the descriptor's main
// control is (a plain panel stands in for the main control's class here), its folders, the factory
// content and the connection; a second editor hands over and ends with 0; a refused exit keeps it
// running; the close button then ends it with the placement and settings written, exit code 0.
// The screenshot shell-3/main-window.png shows the window as it starts.

#include "tests/ZirazoEditor/KXFramework/Controls/DialogWindowTestSupport.h"

#include "Application/MFCFrameworkApp.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Platform/MidiLoopbackOptIn.h"
#include "KXFramework/Platform/ProfileStore.h"
#include "KXFramework/Platform/ScreenReadBack.h"
#include "KXFramework/Platform/WindowMessages.h"
#include "ShellTestSupport.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <thread>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace KX;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Observed {
    bool windowShown = false;
    bool mainControl = false;
    bool connected = false;
    int32_t width = 0, height = 0;
    int secondExit = -1;
    bool keptRunningWhenRefused = false;
    int closeQuestions = 0;
};

pid_t Spawn(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

class EndToEndApplication;
std::function<void(EndToEndApplication&)>& DrainHook()
{
    static std::function<void(EndToEndApplication&)> hook;
    return hook;
}

class EndToEndApplication : public LApplication {
public:
    using LApplication::LApplication;
    bool canExit = true;
    int exitQuestions = 0;

    HRESULT RunApplicationStartup() override
    {
        const HRESULT result = LApplication::RunApplicationStartup();
        // The main control's class is not built yet: a plain panel takes its descriptor.
        GetControlFactory()->RegisterControlClass(WideString(u"ZirazoEditor.MainControl"), &CreateControlInstance<LPanel>);
        return result;
    }
    bool CanExit() override
    {
        ++exitQuestions;
        return canExit;
    }
    bool ProcessQueuedEvents(bool sendIdle) override
    {
        if (DrainHook())
            DrainHook()(*this);
        return LApplication::ProcessQueuedEvents(sendIdle);
    }

protected:
    ~EndToEndApplication() override = default;
};

void PressCloseButton(EndToEndApplication& application)
{
    Platform::WindowMessage close;
    close.kind = Platform::WindowMessageKind::Close;
    if (OSWindow* window = application.GetMainWindow())
        window->HandleMessage(close);
}

TEST(EditorEndToEnd, StartsConnectsHandsOverRefusesAndCloses)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0)
        GTEST_SKIP() << "needs a display (scripts/with-display.sh)";
    const std::string keptDisplay = display;
    ShellTest::UserHome home;
    ShellTest::BoxRecorder boxes;
    KXTest::ScopedEnvironment environment;
    environment.Set("DISPLAY", keptDisplay);
    const std::string socket = home / "run/velmora/midi-loopback";
    environment.Set(Platform::kLoopbackSocketVariable, socket);
    const pid_t simulator = Spawn({KX_BREVANDEL_SIM_PROGRAM, "--exit-with-editor", "--socket", socket});
    ASSERT_GT(simulator, 0);

    Observed seen;
    enum class Phase { Starting, HandingOver, Refusing, Closing } phase = Phase::Starting;
    const Clock::time_point begun = Clock::now();
    Clock::time_point phaseStart = begun;
    pid_t second = -1;
    DrainHook() = [&](EndToEndApplication& app) {
        const double inPhase = std::chrono::duration<double>(Clock::now() - phaseStart).count();
        switch (phase) {
        case Phase::Starting: {
            OSWindow* window = app.GetMainWindow();
            LRootModuleEngine* engine = app.GetEngine();
            seen.connected = engine && engine->GetConnectionState() == LRootModuleEngine::DeviceConnectionState::Connected;
            if (!window || (!seen.connected && inPhase < 20.0) || inPhase < 1.0)
                return;
            seen.windowShown = true;
            const RCPtr<LControl>& root = app.GetRootWindowAt(0)->GetRootControl();
            seen.mainControl = root && ToUtf8(root->GetName()) == "mainControl";
            const RectT<int32_t> rect = window->GetWindowRect();
            seen.width = rect.width;
            seen.height = rect.height;
            KX::Testing::WriteScreenshot(Platform::ReadScreenPixels(window->GetNativeHandle(), rect.x, rect.y, rect.width, rect.height),
                                         rect.width, rect.height, "main-window", "shell-3");
            second = Spawn({KX_VELMORA_PROGRAM, "--from-the-test"});
            phase = Phase::HandingOver;
            phaseStart = Clock::now();
            return;
        }
        case Phase::HandingOver: {
            int status = 0;
            if (second > 0 && waitpid(second, &status, WNOHANG) == second) {
                seen.secondExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else if (inPhase < 30.0) {
                return;
            } else if (second > 0) {
                kill(second, SIGKILL);
                waitpid(second, &status, 0);
            }
            app.canExit = false;
            PressCloseButton(app);
            phase = Phase::Refusing;
            phaseStart = Clock::now();
            return;
        }
        case Phase::Refusing:
            if (inPhase < 0.5)
                return;
            seen.keptRunningWhenRefused = !app.IsShuttingDown() && app.GetMainWindow() != nullptr;
            seen.closeQuestions = app.exitQuestions;
            app.canExit = true;
            PressCloseButton(app);
            phase = Phase::Closing;
            return;
        case Phase::Closing:
            return;
        }
    };

    MFCFrameworkApp<EndToEndApplication> program;
    const char* arguments[] = {"velmora"};
    const int exitCode = program.RunProgram(1, arguments);
    DrainHook() = nullptr;

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
    EXPECT_TRUE(seen.windowShown);
    EXPECT_TRUE(seen.mainControl) << "the descriptor's main control is the window's root control";
    EXPECT_EQ(seen.width, 1280);
    EXPECT_EQ(seen.height, 800);
    EXPECT_TRUE(seen.connected) << "the simulated instrument attached and answered";
    EXPECT_EQ(seen.secondExit, 0) << "the second editor hands over and ends";
    EXPECT_TRUE(seen.keptRunningWhenRefused);
    EXPECT_GE(seen.closeQuestions, 1);

    const fs::path documents = fs::path(home / "home") / "Documents/Varn/Velmora";
    for (const fs::path& made : {documents / "Zirazos", documents / "User Guide/Brevandel Zirazo Editor Manual - v1.0.pdf",
                                 documents / "ZirazoLibrary.xml", documents / "PacksLibrary.xml",
                                 fs::path(home / "home") / ".config/Varn/Velmora/UserSettings.ini"})
        EXPECT_TRUE(fs::exists(made)) << made;
    const auto placement = Platform::ProfileStore().GetBinary(program.GetProfileKey(GetMainWindowClassName()), "WP");
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->size(), 44u);
    EXPECT_FALSE(fs::exists(socket)) << "the socket went with the editor";

    // The simulator ends with the editor it attached to.
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 100 && ended == 0; ++i) {
        ended = waitpid(simulator, &status, WNOHANG);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ended == 0) {
        kill(simulator, SIGTERM);
        waitpid(simulator, &status, 0);
    }
    EXPECT_EQ(ended, simulator) << "the simulator saw the editor go";
}

} // namespace
