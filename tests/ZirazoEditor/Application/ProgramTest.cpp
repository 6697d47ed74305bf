// The program's whole run: start-up failures, the exit request, the loop, the hand-over to a
// running editor and the exit codes.

#include "ShellTestSupport.h"

#include "KXFramework/Platform/Processes/SingleInstance.h"
#include "KXFramework/System/DebugLog.h"
#include "KXFramework/System/LIniFileManager.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/UdpListener.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace ShellTest;
using namespace KX;

namespace {

// Drives TestProgram from RunProgram to its exit code, in a temporary home and with message boxes
// recorded instead of shown. A test steers the run through ApplicationSetup::Get(): the function
// stored there is called from the constructor of the application the program makes, where it sets
// results or an onDrain hook that acts on a chosen pass of the queues. A run that reaches the loop
// goes on until something ends it, so most setups post NID_APP_EXIT_REQ. The tests with two
// editors let them meet through the single-instance lock and its listener, with one side forked
// where both must run at once.
constexpr char kErrorText[] = "The application encountered problems during startup and will now close.";

// The array has no null after its last argument, unlike the argv of main, so the count is what
// bounds it.
int RunTestProgram(TestProgram& program, std::vector<const char*> arguments = {"velmora"})
{
    return program.RunProgram(static_cast<int>(arguments.size()), arguments.data());
}

class ProgramTest : public ::testing::Test {
protected:
    // The setup is shared by the whole process, and its lambdas capture locals of the test by
    // reference. Left in place, it would be called by the next test's application after those
    // locals are gone.
    void TearDown() override { ApplicationSetup::Get() = nullptr; }

    // Built before the test's body and destroyed after it, so a program local to the body spends
    // its whole life inside this home.
    UserHome m_home;
    BoxRecorder m_boxes;
};

TEST_F(ProgramTest, DescriptorThatDoesNotLoadShowsTheEnglishBoxAndExitsNonZero)
{
    TestProgram program;
    // Sends the load to a folder that does not exist, so the run meets the real loader's failure.
    program.descriptorLoads = false;
    EXPECT_EQ(RunTestProgram(program), CProgramObject::kExitStartupFailed);
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, kErrorText);
    EXPECT_EQ(m_boxes.boxes[0].caption, "Error");
    EXPECT_EQ(m_boxes.boxes[0].type, 0x10u);
}

TEST_F(ProgramTest, StartupBoxTakesTheStringTablesTextsOnceItExists)
{
    TestProgram program;
    program.ShowStartupErrorBox();
    ASSERT_TRUE(program.InitApplication());
    ASSERT_TRUE(program.GetStringTable());
    // The table exists only after InitApplication, so the first box had to use the built-in
    // English; language 7 then gives the second box its German texts.
    program.GetStringTable()->currentLanguage = 7;
    program.ShowStartupErrorBox();
    program.GetStringTable()->currentLanguage = 0;
    ASSERT_EQ(m_boxes.boxes.size(), 2u);
    EXPECT_EQ(m_boxes.boxes[0].caption, "Error");
    EXPECT_EQ(m_boxes.boxes[1].caption, "Fehler");
    EXPECT_EQ(m_boxes.boxes[1].text, "Beim Starten der Anwendung sind Probleme aufgetreten. Die Anwendung wird jetzt beendet.");
}

// Each failing step of the run, as a code: the box, an orderly shut-down and a failed exit.
TEST_F(ProgramTest, FailedRunStepsShowOneBoxAndShutDownInOrder)
{
    struct Case {
        const char* step;
        std::function<void(TestApplication&)> setup;
    };
    const Case cases[] = {
        {"main window", [](TestApplication& a) { a.mainWindowResult = E_FAIL; }},
        {"main control", [](TestApplication& a) { a.mainControlResult = E_INVALIDARG; }},
    };
    for (const Case& c : cases) {
        // Both cases share the fixture's recorder; without this the second case would count the
        // first one's box as well.
        m_boxes.boxes.clear();
        const std::string settings = m_home / "home/.config/Varn/Velmora/UserSettings.ini";
        ApplicationSetup::Get() = [&](TestApplication& application) {
            c.setup(application);
            // A change to the settings made before the failing step, so that the shut-down has
            // something to write.
            application.GetSettingsManager()->SetInt(application.GetSettingsFiles(1), u"Marker", 5);
        };
        TestProgram program;
        EXPECT_EQ(RunTestProgram(program), CProgramObject::kExitStartupFailed) << c.step;
        EXPECT_EQ(m_boxes.boxes.size(), 1u) << c.step;
        EXPECT_TRUE(std::filesystem::exists(settings)) << c.step << ": settings written on the way out";
        EXPECT_FALSE(program.HoldsApplication()) << c.step;
        // Otherwise the first case's file would satisfy the second case's check.
        std::filesystem::remove(settings);
    }
}

// Keeps whether a notification of one name was delivered.
struct DeliveryRecorder : public LNotificationClient {
    explicit DeliveryRecorder(const WideChar* name) : watched(name)
    {
        RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetApplicationNotificationCenter()), name);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& n) override
    {
        // Stays true once set, whatever other notifications follow.
        delivered = delivered || WideString(n->GetName().GetConstBuffer()) == watched;
    }
    WideString watched;
    bool delivered = false;
};

TEST_F(ProgramTest, ExitRequestAcceptedDrainsTheQueuesWritesTheSettingsAndExitsZero)
{
    // Declared outside the setup because it is read after the run has ended.
    RCPtr<DeliveryRecorder> late;
    ApplicationSetup::Get() = [&](TestApplication& application) {
        late = RCPtr<DeliveryRecorder>(new DeliveryRecorder(u"NID_LATE"));
        application.onDrain = [](TestApplication& app) {
            // The counter goes up before the hook is called, so the first pass is 1. Acting on
            // pass 3 alone keeps the exit request from being posted again on later passes.
            if (app.drains != 3)
                return;
            app.GetSettingsManager()->SetInt(app.GetSettingsFiles(1), u"Marker", 7);
            PostToApplicationCenter(NID_APP_EXIT_REQ);
            // Queued behind the exit request, so a loop that stopped dead at the exit would leave
            // it undelivered.
            PostToApplicationCenter(u"NID_LATE");
        };
    };
    TestProgram program;
    EXPECT_EQ(RunTestProgram(program), CProgramObject::kExitSuccess);
    EXPECT_TRUE(m_boxes.boxes.empty());
    EXPECT_TRUE(late->delivered) << "what was posted with the exit request is delivered before the end";
    // A manager of its own reads the file back, so the 7 must have reached the disk and not just
    // the application's memory.
    RCPtr<LIniFileManager> reader(new LIniFileManager());
    IIniFileManager::Handle document = nullptr;
    reader->OpenSettingsFile(FromUtf8(m_home / "home/.config/Varn/Velmora/UserSettings.ini"), u"1_0_0", u"Velmora", document);
    // Starts at 0, as does the default passed to GetInt, so a missing file or key cannot pass for
    // 7.
    int32_t marker = 0;
    reader->GetInt(document, u"Marker", 0, marker);
    EXPECT_EQ(marker, 7);
}

TEST_F(ProgramTest, ExitRefusedKeepsTheLoopGoing)
{
    int refusedWhileRunning = 0;
    ApplicationSetup::Get() = [&](TestApplication& application) {
        application.canExit = false;
        application.onDrain = [&](TestApplication& app) {
            if (app.drains == 2)
                PostToApplicationCenter(NID_APP_EXIT_REQ);
            // Later drains prove the loop went on; then the application gives in.
            if (app.drains == 8) {
                // Taken before the second request is posted: the one question so far belongs to
                // pass 2, and the request below leads to another.
                refusedWhileRunning = app.exitQuestions;
                EXPECT_FALSE(app.IsShuttingDown());
                app.canExit = true;
                PostToApplicationCenter(NID_APP_EXIT_REQ);
            }
        };
    };
    TestProgram program;
    EXPECT_EQ(RunTestProgram(program), CProgramObject::kExitSuccess);
    EXPECT_EQ(refusedWhileRunning, 1);
}

TEST_F(ProgramTest, HandlerThatThrowsInsideTheLoopShowsOneBoxAndLeavesInOrder)
{
    struct Thrower : public LNotificationClient {
        void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& n) override
        {
            if (WideString(n->GetName().GetConstBuffer()) == WideString(u"NID_THROWS"))
                ThrowRuntimeError("Runtime Error : handler failed");
        }
    };
    RCPtr<Thrower> thrower(new Thrower());
    ApplicationSetup::Get() = [&](TestApplication& application) {
        thrower->RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetApplicationNotificationCenter()), u"NID_THROWS");
        application.onDrain = [](TestApplication& app) {
            if (app.drains == 3)
                PostToApplicationCenter(u"NID_THROWS");
        };
    };
    TestProgram program;
    // No exit request is posted here: the exception itself ends the loop. The exit code is still
    // success, because the start-up steps had all passed.
    EXPECT_EQ(RunTestProgram(program), CProgramObject::kExitSuccess);
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, kErrorText);
    thrower->UnregisterAll();
}

TEST_F(ProgramTest, IdleAsksForMoreAtMostOnCountsZeroAndOne)
{
    bool checked = false;
    ApplicationSetup::Get() = [&](TestApplication& application) {
        // The queues now report more work on every pass, so the false for count 2 comes from the
        // count and not from a lack of work.
        application.alwaysBusy = true;
        application.onDrain = [&](TestApplication& app) {
            if (app.drains != 2 || checked)
                return;
            // Set before the OnIdle calls, so that the hook does nothing if they drain the queues
            // again.
            checked = true;
            // The hook is given only the application, so the running program is looked up here.
            CProgramObject* program = CProgramObject::GetCurrent();
            EXPECT_TRUE(program->OnIdle(0));
            EXPECT_TRUE(program->OnIdle(1));
            EXPECT_FALSE(program->OnIdle(2));
            PostToApplicationCenter(NID_APP_EXIT_REQ);
        };
    };
    TestProgram program;
    EXPECT_EQ(RunTestProgram(program), CProgramObject::kExitSuccess);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(program.OnIdle(0)) << "no application: no idle time wanted";
}

TEST_F(ProgramTest, DebugSwitchesOfTheCommandLine)
{
    KXTest::UdpListener listener;
    TestProgram program;
    ApplicationSetup::Get() = [](TestApplication& application) { PostToApplicationCenter(NID_APP_EXIT_REQ); (void)application; };
    // The string has to outlive the run, since the argument list holds only a pointer into it.
    const std::string port = "-debug_console:" + std::to_string(listener.Port());
    ASSERT_EQ(RunTestProgram(program, {"velmora", port.c_str()}), CProgramObject::kExitSuccess);
    EXPECT_EQ(DebugLog::Instance().GetPort(), listener.Port());
    DebugLog::Instance().Narrow() << "to the listener" << std::flush;
    std::vector<std::string> datagrams;
    // Stops at the wanted text or after five datagrams; the empty() test comes first because
    // back() needs an element.
    for (int i = 0; i < 5 && (datagrams.empty() || datagrams.back() != "to the listener"); ++i)
        datagrams.push_back(listener.Receive()); // the sender's launch banner comes first
    EXPECT_EQ(datagrams.back(), "to the listener");
    // The log is one object for the whole process, so the port would otherwise stay set for the
    // tests that follow.
    DebugLog::Instance().SetPort(-1);
}

// --- two processes ---------------------------------------------------------------------------

// Starts the program in a child process. After fork only the forking thread lives on in the
// child, so the child is started while the test has no other thread: no lock another thread held
// at the fork can stay taken in the child.
size_t ThreadsOfThisProcess()
{
    // Linux keeps one folder per thread under /proc/self/task, so a process with a single thread
    // gives 1.
    size_t threads = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++threads;
    return threads;
}

pid_t StartChild(const std::function<int()>& body)
{
    if (ThreadsOfThisProcess() != 1) {
        ADD_FAILURE() << "a child is forked only while the test has no other thread";
        // ExitCodeOf passes this -1 on without waiting, as it does when fork itself fails.
        return -1;
    }
    const pid_t child = ::fork();
    // The child leaves through _exit, which skips exit handlers, static destructors and the
    // fixture's clean-up. A normal return would carry on with the test run in the child and delete
    // the temporary home that the parent still uses.
    if (child == 0)
        ::_exit(body());
    return child;
}

// Waits for the child's end and gives its exit code.
int ExitCodeOf(pid_t child)
{
    // To waitpid, -1 means any child and 0 any child of the process group, so a failed start must
    // not get that far.
    if (child <= 0)
        return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code; -1 keeps it apart from a success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProgramTest, SecondEditorHandsItsCommandLineOverAndExitsZero)
{
    // The test itself plays the running editor: it holds the lock under the name the program uses,
    // and listens.
    Platform::SingleInstanceLock first("KXFrameworkVarnBrevandelEditorMainWindowClassPrevent");
    ASSERT_TRUE(first.IsFirstInstance());
    Platform::HandOverListener listener(first);
    ASSERT_TRUE(listener.IsListening()) << listener.GetError();
    // The listening socket takes the child's connection before anyone accepts it, so the test
    // receives on its own thread once the child runs.
    const pid_t child = StartChild([] {
        TestProgram program;
        return RunTestProgram(program, {"velmora", "some file.varnbrevandel"});
    });
    std::vector<std::pair<uint32_t, std::string>> received;
    // Receiving comes before waiting for the child: the child ends well only when its command line
    // is taken, so the other order would hold the test up until the child gave up.
    EXPECT_EQ(listener.Receive([&](uint32_t code, const std::string& data) { received.emplace_back(code, data); }, 5000), 1);
    EXPECT_EQ(ExitCodeOf(child), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, 1125u);
    // The arguments arrive as one string, and the one with a space in it is put in quotes.
    EXPECT_EQ(received[0].second, "velmora \"some file.varnbrevandel\"");
}

// A running editor that never takes the command line: after seconds, not a minute, the second one
// ends with a failure the desktop user sees in a box and a terminal reads on standard error.
TEST_F(ProgramTest, ASecondEditorThatGetsNoAnswerSaysSoInABoxAndOnStandardError)
{
    // The lock is held but no listener is made, so the second editor finds a first one that never
    // answers.
    Platform::SingleInstanceLock first("KXFrameworkVarnBrevandelEditorMainWindowClassPrevent");
    ASSERT_TRUE(first.IsFirstInstance());
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    // Runs in the test's own process, not in a child, so that the recorder and the captured
    // standard error see what it says.
    TestProgram program;
    EXPECT_EQ(RunTestProgram(program), CProgramObject::kExitStartupFailed);
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_LT(waited, std::chrono::seconds(20));
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, "Another editor is running and does not answer.");
    EXPECT_EQ(m_boxes.boxes[0].caption, "Error");
    EXPECT_EQ(m_boxes.boxes[0].type, 0x10u);
    EXPECT_NE(written.find("Error: Another editor is running and does not answer.\n"), std::string::npos) << written;
}

// A library folder the editor cannot make is told at start; the editor still runs.
TEST_F(ProgramTest, AnUnusableLibraryFolderIsToldAndTheEditorRuns)
{
    // A plain file where the documents folder should be: no folder can be made beneath it.
    const std::string plainFile = m_home / "not a folder";
    std::ofstream(plainFile) << "x";
    KXTest::ScopedEnvironment environment;
    environment.Set("XDG_DOCUMENTS_DIR", plainFile);
    ApplicationSetup::Get() = [](TestApplication& application) {
        application.onDrain = [](TestApplication& app) {
            if (app.drains == 2)
                PostToApplicationCenter(NID_APP_EXIT_REQ);
        };
    };
    testing::internal::CaptureStderr();
    TestProgram program;
    EXPECT_EQ(RunTestProgram(program), CProgramObject::kExitSuccess);
    const std::string written = testing::internal::GetCapturedStderr();
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].caption, "Warning");
    // Searching from position 0 for a match at 0 is a test for the beginning of the text; the
    // reason in the brackets is not compared.
    EXPECT_EQ(m_boxes.boxes[0].text.rfind("The library folder \"" + plainFile + "/Varn/Velmora\" cannot be used (", 0), 0u)
        << m_boxes.boxes[0].text;
    EXPECT_NE(written.find("Warning: The library folder"), std::string::npos) << written;
}

// The first editor is starting: it holds the lock and listens only once its main window exists.
// A second editor waits for it meanwhile and never runs beside it.
TEST_F(ProgramTest, SecondEditorWaitsForTheStartingEditorAndNeverRunsBesideIt)
{
    Platform::SingleInstanceLock first("KXFrameworkVarnBrevandelEditorMainWindowClassPrevent");
    ASSERT_TRUE(first.IsFirstInstance());
    // A file, because what the child changes in its memory after the fork is not seen here. The
    // setup writes it from the application's constructor, so it shows that the second editor got
    // as far as making an application.
    const std::string marker = m_home / "started";
    const pid_t child = StartChild([&] {
        ApplicationSetup::Get() = [&](TestApplication&) {
            std::ofstream(marker) << "started";
            PostToApplicationCenter(NID_APP_EXIT_REQ);
        };
        TestProgram program;
        return RunTestProgram(program);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = 0;
    // With WNOHANG a result of 0 means that the child is still running; one that had ended would
    // give its process id.
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the second editor did not wait";
    Platform::HandOverListener listener(first);
    ASSERT_TRUE(listener.IsListening()) << listener.GetError();
    EXPECT_EQ(listener.Receive([](uint32_t, const std::string&) {}, 5000), 1);
    EXPECT_EQ(ExitCodeOf(child), 0);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the second editor ran in full";
}

TEST_F(ProgramTest, SecondEditorRunsOnceTheFirstHasGone)
{
    // The first editor is a process of its own: a lock held here would be inherited by the second.
    int ready[2];
    // The pipe tells the test when the holder has tried for the lock, so the second editor cannot
    // start too early and find it free.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = StartChild([&] {
        Platform::SingleInstanceLock first("KXFrameworkVarnBrevandelEditorMainWindowClassPrevent");
        const char held = first.HoldsLock() ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        // The lock object lives until the return below, so the lock stays taken for about 700 ms
        // after the byte is sent, and the second editor starts while it is held.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        return 0;
    });
    // Without a child nobody writes to the pipe: the read would wait for ever.
    ASSERT_GT(holder, 0);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    const std::string marker = m_home / "started";
    const pid_t child = StartChild([&] {
        ApplicationSetup::Get() = [&](TestApplication&) {
            std::ofstream(marker) << "started";
            PostToApplicationCenter(NID_APP_EXIT_REQ);
        };
        TestProgram program;
        const int result = RunTestProgram(program);
        // A run that did not become the first instance gives 10 whatever its own result, so the
        // check for 0 proves both a clean exit and that the lock was taken over.
        return program.IsFirstInstance() ? result : 10;
    });
    EXPECT_EQ(ExitCodeOf(holder), 0);
    EXPECT_EQ(ExitCodeOf(child), 0);
    EXPECT_TRUE(std::filesystem::exists(marker));
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
