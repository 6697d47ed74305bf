// The editor started whole under the display, with a home of its own, the loopback socket named
// and the simulated instrument program attached: its main window with the main control and its
// status bar, its folders, the factory content and the connection; a second editor hands over and
// ends with 0; while the main control's build-a-pack panel shows, and while that panel receives the
// instrument's presets, the close button is refused and the editor keeps running; once the pack is
// built the close button ends it with the placement, settings and the new pack written, exit 0.

#include "Application/MFCFrameworkApp.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/StatusBar.h"
#include "KXFramework/Platform/Midi/MidiLoopbackOptIn.h"
#include "KXFramework/Platform/Files/ProfileStore.h"
#include "KXFramework/Platform/Windows/WindowMessages.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/LibrarianLibraryEntry.h"
#include "Panel/Engine/Librarian/PackDescriptor.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DriverCommon/MainControl.h"
#include "Panel/UI/Librarian/CreateLibraryPackFromDevicePanel.h"
#include "ShellTestSupport.h"
#include "tests/support/BuildPaths.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <thread>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. Spawn passes it on, so a child starts with the
// environment as it stands at that moment.
extern char** environ;

namespace {

using namespace KX;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char16_t kPackName[] = u"Shell Test Pack";
constexpr char16_t kPackPrefix[] = u"ShellTest";

// Filled in by the drain hook while the program runs and checked after it has returned. The
// initial values all fail their expectations, so a phase that was never reached shows up as a
// failure.
struct Observed {
    bool windowShown = false;
    bool mainControl = false;
    bool statusBar = false;
    HRESULT statusText = E_FAIL;
    bool connected = false;
    int32_t width = 0, height = 0;
    int secondExit = -1;
    bool panelFound = false;
    bool keptRunningWhilePanelShown = false;
    bool transferStarted = false;
    bool keptRunningWhileReceiving = false;
    // Stays 0 when the close button was not pressed during the transfer, so a value above 0 shows
    // that the refusal fell within it.
    uint32_t receivedWhenRefused = 0;
    bool transferEnded = false;
    uint32_t receivedAtEnd = 0;
    bool packInLibrary = false;
    int refusals = 0;
};

// Starts the program named by the first argument, which must be a path because posix_spawn does
// not search PATH. It returns at once with the child's id, or -1 when the start failed; the caller
// has to reap the child with waitpid.
pid_t Spawn(const std::vector<std::string>& arguments)
{
    // The pointers borrow the text of the arguments, which outlives the call.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument list must end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

class EndToEndApplication;
// The application is created inside the program object, so the test cannot hand it a callback
// beforehand; this static is the meeting point. It outlives the test, so whoever sets it must
// clear it before the captured locals go.
std::function<void(EndToEndApplication&)>& DrainHook()
{
    static std::function<void(EndToEndApplication&)> hook;
    return hook;
}

// The program's own application; it counts the main control's refusals and lets the test look in
// on every pass of the loop.
class EndToEndApplication : public LApplication {
public:
    using LApplication::LApplication;
    int refusals = 0;

    bool CanExit() override
    {
        // The base's answer is returned unchanged; only the answers that say no are counted.
        const bool may = LApplication::CanExit();
        refusals += may ? 0 : 1;
        return may;
    }
    bool ProcessQueuedEvents(bool sendIdle) override
    {
        // Runs on the loop's own thread before the queued events, so a hook that blocked would
        // stall the whole editor. The test therefore polls and returns.
        if (DrainHook())
            DrainHook()(*this);
        return LApplication::ProcessQueuedEvents(sendIdle);
    }

protected:
    // Protected, so outside code can neither delete the application nor put it on the stack.
    ~EndToEndApplication() override = default;
};

// The names of the packs the library document holds, each entry read back as the library reads it.
std::set<std::string> StoredPackNames(const fs::path& document)
{
    // A document that cannot be opened reads as empty text and gives an empty set, so the caller's
    // lookup fails without a special case.
    std::ifstream in(document, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::set<std::string> names;
    for (size_t at = text.find("<string>"); at != std::string::npos; at = text.find("<string>", at + 1)) {
        // 8 is the length of the opening tag. With "<string>abcd</string>" at 0, begin is 8 and
        // end is 12, so 4 characters are taken.
        const size_t begin = at + 8, end = text.find("</string>", begin);
        // An opening tag without its closing one ends the scan; the names found so far are kept.
        if (end == std::string::npos)
            break;
        WideString encoded;
        encoded.AssignNarrow(text.data() + begin, int32_t(end - begin));
        // Text that does not decode to an entry is passed over, and equal names fold into one.
        if (const auto entry = LLibrarianLibraryEntry<LPackDescriptor>::FromBase64(encoded))
            names.insert(ToUtf8(entry->GetName()));
    }
    return names;
}

// Null while there is no root window, and also when its root control is of another type.
LMainControl* MainControlOf(EndToEndApplication& application)
{
    if (application.GetRootWindowCount() == 0 || !application.GetRootWindowAt(0))
        return nullptr;
    return dynamic_cast<LMainControl*>(application.GetRootWindowAt(0)->GetRootControl().Get());
}

// A null at any step carries through to a null result. The local references end on return, so the
// pointer relies on the view still holding the panel; callers look it up again on each pass
// instead of keeping it.
LCreateLibraryPackFromDevicePanel* BuildPackPanelOf(EndToEndApplication& application)
{
    LMainControl* main = MainControlOf(application);
    const RCPtr<LDeviceView> view = main ? main->GetDeviceView() : RCPtr<LDeviceView>();
    const RCPtr<LControl> panel = view ? view->GetChildControl(LControl::Text(u"createLibraryPackFromDevicePanel")) : RCPtr<LControl>();
    return dynamic_cast<LCreateLibraryPackFromDevicePanel*>(panel.Get());
}

// Hands the close message straight to the window's handler instead of queueing it, so it has been
// handled when this returns. Without a main window it does nothing.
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
    // Copied before the environment is changed, because the text getenv points to may not survive
    // a change.
    const std::string keptDisplay = display;
    ShellTest::UserHome home;
    ShellTest::BoxRecorder boxes;
    KXTest::ScopedEnvironment environment;
    environment.Set("DISPLAY", keptDisplay);
    // With the variable gone SDL picks its video driver itself, so a driver forced from outside
    // cannot keep the window off the display.
    environment.Unset("SDL_VIDEODRIVER");
    const std::string socket = home / "run/velmora/midi-loopback";
    environment.Set(Platform::kLoopbackSocketVariable, socket);
    // Started before the editor runs, so nothing serves the socket yet; the Starting phase allows
    // time for the connection.
    const pid_t simulator = Spawn({KXTest::BuildPaths::simulatorProgram, "--exit-with-editor", "--socket", socket});
    // Going on with -1 would be harmful: to waitpid it means any child, and to kill every process
    // that may be signalled.
    ASSERT_GT(simulator, 0);

    Observed seen;
    // RunProgram blocks until the editor ends, so the steps are taken from inside its loop. Each
    // pass does the work of one phase and either returns to wait or moves on, restarting
    // phaseStart so that the time limits count from the phase's own beginning.
    enum class Phase { Starting, HandingOver, PanelShown, Receiving, Received, Closing } phase = Phase::Starting;
    const Clock::time_point begun = Clock::now();
    Clock::time_point phaseStart = begun;
    pid_t second = -1;
    // These two flags make a step happen once, although its phase is passed many times.
    bool lookedAfterRefusal = false;
    bool pressedWhileShown = false;
    DrainHook() = [&](EndToEndApplication& app) {
        const double inPhase = std::chrono::duration<double>(Clock::now() - phaseStart).count();
        switch (phase) {
        case Phase::Starting: {
            OSWindow* window = app.GetMainWindow();
            LRootModuleEngine* engine = app.GetEngine();
            // Written anew on each pass, so the value that counts is the one from the pass that
            // leaves this phase.
            seen.connected = engine && engine->GetConnectionState() == LRootModuleEngine::DeviceConnectionState::Connected;
            // At least one second passes in any case, and a missing connection is waited for up to
            // 20 seconds. Connected at 0.4 s, the phase goes on at 1.0 s; never connected, it goes
            // on at 20 s and the expectation on the connection fails.
            if (!window || (!seen.connected && inPhase < 20.0) || inPhase < 1.0)
                return;
            seen.windowShown = true;
            const RCPtr<LControl>& root = app.GetRootWindowAt(0)->GetRootControl();
            LMainControl* main = MainControlOf(app);
            // A main control that was found implies a root control, so testing it first protects
            // the call through root.
            seen.mainControl = main != nullptr && ToUtf8(root->GetName()) == "mainControl";
            const RCPtr<LControl> bar = app.GetStatusBar();
            // Compares the objects themselves: the bar the application hands out must be the very
            // child of the main control, not just another status bar.
            seen.statusBar = main != nullptr && dynamic_cast<LStatusBar*>(bar.Get()) != nullptr &&
                             bar.Get() == main->GetChildControl(LControl::Text(u"statusBar")).Get();
            seen.statusText = app.SetStatusText(WideString(u"Ready"), true);
            const RectT<int32_t> rect = window->GetWindowRect();
            seen.width = rect.width;
            seen.height = rect.height;
            second = Spawn({KXTest::BuildPaths::velmoraProgram, "--from-the-test"});
            phase = Phase::HandingOver;
            phaseStart = Clock::now();
            return;
        }
        case Phase::HandingOver: {
            int status = 0;
            // WNOHANG keeps this editor's loop turning; a blocking wait would stall the editor
            // that the second one has to reach.
            if (second > 0 && waitpid(second, &status, WNOHANG) == second) {
                // A death by signal is moved above 128, so signal 11 gives 139 and cannot pass for
                // the expected 0.
                seen.secondExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else if (inPhase < 30.0) {
                return;
            } else if (second > 0) {
                // After 30 seconds the second editor is ended and reaped, and secondExit keeps its
                // -1. The test still goes on to the later phases.
                kill(second, SIGKILL);
                waitpid(second, &status, 0);
            }
            // The build-a-pack panel's first step: shown, it keeps the editor from closing.
            if (LCreateLibraryPackFromDevicePanel* build = BuildPackPanelOf(app))
                seen.panelFound = build->Start(WideString(kPackName)) == S_OK;
            phase = Phase::PanelShown;
            phaseStart = Clock::now();
            return;
        }
        case Phase::PanelShown: {
            // The close button once the panel is laid out; a look half a second later.
            if (!pressedWhileShown && inPhase >= 0.3) {
                pressedWhileShown = true;
                PressCloseButton(app);
            }
            if (inPhase < 0.8)
                return;
            LCreateLibraryPackFromDevicePanel* build = BuildPackPanelOf(app);
            seen.keptRunningWhilePanelShown = !app.IsShuttingDown() && app.GetMainWindow() != nullptr;
            // Its next step receives the instrument's 256 presets; the close button is pressed
            // once the first have come.
            if (build != nullptr) {
                // The prefix has to be in its box before the step that reads it. OnNext is called
                // directly, with empty references in place of a real notification.
                build->GetPrefixTextBox()->SetText(WideString(kPackPrefix));
                build->OnNext(RCPtr<LNotificationDistributor>(), RCPtr<LNotification>());
                seen.transferStarted = build->IsReceiving();
            }
            phase = Phase::Receiving;
            phaseStart = Clock::now();
            return;
        }
        case Phase::Receiving: {
            LCreateLibraryPackFromDevicePanel* build = BuildPackPanelOf(app);
            // Waits while fewer than 8 presets are in, and also leaves when the panel is gone or
            // the transfer has stopped. The button is pressed only if the transfer is still
            // running: at 5 the phase waits, at 8 it presses.
            if (build == nullptr || !build->IsReceiving() || build->GetReceivedCount() >= 8) {
                if (build != nullptr && build->IsReceiving()) {
                    PressCloseButton(app);
                    seen.receivedWhenRefused = build->GetReceivedCount();
                }
                phase = Phase::Received;
                phaseStart = Clock::now();
            } else if (inPhase > 30.0) {
                phase = Phase::Received;
                phaseStart = Clock::now();
            }
            return;
        }
        case Phase::Received: {
            LCreateLibraryPackFromDevicePanel* build = BuildPackPanelOf(app);
            if (!lookedAfterRefusal && inPhase >= 0.5) {
                lookedAfterRefusal = true;
                seen.keptRunningWhileReceiving = !app.IsShuttingDown() && app.GetMainWindow() != nullptr;
            }
            // A panel that has stopped receiving but still shows has not ended; it must be hidden
            // too. A panel that is gone counts as ended, but then the count below is 0 and fails
            // the 256 expected.
            const bool ended = build == nullptr || (!build->IsReceiving() && !build->GetLayout()->visible);
            // Both the end of the build and the look after the refusal are needed. A build done at
            // 0.2 s still waits for the look at 0.5 s; after 120 seconds the phase goes on with
            // ended false.
            if ((!ended || !lookedAfterRefusal) && inPhase < 120.0)
                return;
            seen.transferEnded = ended;
            seen.receivedAtEnd = build != nullptr ? build->GetReceivedCount() : 0;
            const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
            seen.packInLibrary = packs && packs->FindEntryByName(WideString(kPackName)) >= 0;
            // Taken before the last press, so only answers to the earlier closes are counted.
            seen.refusals = app.refusals;
            PressCloseButton(app);
            phase = Phase::Closing;
            return;
        }
        // Nothing is left to do; the passes run on until the accepted close ends the loop.
        case Phase::Closing:
            return;
        }
    };

    MFCFrameworkApp<EndToEndApplication> program;
    const char* arguments[] = {"velmora"};
    const int exitCode = program.RunProgram(1, arguments);
    // The hook refers to locals of this test and sits in a static, so it must not outlive them.
    DrainHook() = nullptr;

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
    EXPECT_TRUE(seen.windowShown);
    EXPECT_TRUE(seen.mainControl) << "the descriptor's main control is the window's root control";
    EXPECT_TRUE(seen.statusBar) << "the status bar is the main control's";
    EXPECT_EQ(seen.statusText, S_OK);
    EXPECT_EQ(seen.width, 1280);
    EXPECT_EQ(seen.height, 800);
    EXPECT_TRUE(seen.connected) << "the simulated instrument attached and answered";
    EXPECT_EQ(seen.secondExit, 0) << "the second editor hands over and ends";
    EXPECT_TRUE(seen.panelFound) << "the main control's build-a-pack panel";
    EXPECT_TRUE(seen.keptRunningWhilePanelShown);
    EXPECT_TRUE(seen.transferStarted);
    EXPECT_GT(seen.receivedWhenRefused, 0u) << "closed while the presets came in";
    EXPECT_TRUE(seen.keptRunningWhileReceiving);
    EXPECT_TRUE(seen.transferEnded) << "the build ran to its end";
    EXPECT_EQ(seen.receivedAtEnd, 256u);
    EXPECT_TRUE(seen.packInLibrary);
    // One refusal while the panel was shown and one during the transfer; further questions to
    // CanExit may add to the count.
    EXPECT_GE(seen.refusals, 2) << "both closes were refused by the main control";

    const fs::path documents = fs::path(home / "home") / "Documents/Varn/Velmora";
    for (const fs::path& made : {documents / "Zirazos", documents / "User Guide/Brevandel Zirazo Editor Manual - v1.0.pdf",
                                 documents / "ZirazoLibrary.xml", documents / "PacksLibrary.xml",
                                 fs::path(home / "home") / ".config/Varn/Velmora/UserSettings.ini"})
        EXPECT_TRUE(fs::exists(made)) << made;
    const auto placement = Platform::ProfileStore().GetBinary(program.GetProfileKey(GetMainWindowClassName()), "WP");
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->size(), 44u);
    EXPECT_FALSE(fs::exists(socket)) << "the socket went with the editor";
    // Read from the file after the editor has ended, whereas packInLibrary asked the live library;
    // together they cover the pack in memory and on disk.
    EXPECT_TRUE(StoredPackNames(documents / "PacksLibrary.xml").count(ToUtf8(WideString(kPackName))))
        << "the pack built from the instrument was kept";

    // The simulator ends with the editor it attached to.
    int status = 0;
    pid_t ended = 0;
    // Polls 100 times with 50 ms between, about 5 seconds, since the simulator needs a moment to
    // notice the end.
    for (int i = 0; i < 100 && ended == 0; ++i) {
        ended = waitpid(simulator, &status, WNOHANG);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A simulator still running is ended and reaped so that no child is left behind. The result of
    // this wait is not stored in ended, which stays 0 and fails the check below.
    if (ended == 0) {
        kill(simulator, SIGTERM);
        waitpid(simulator, &status, 0);
    }
    EXPECT_EQ(ended, simulator) << "the simulator saw the editor go";
}

} // namespace
