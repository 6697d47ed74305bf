// The editor's own part of start-up: its Windows hot keys after the framework's, its classes and
// engine only when those loaded, the engine's value setter, the user guide written once and whole,
// the program's cursors by the identity of their names, and the loopback socket served only on
// request.

#include "ShellTestSupport.h"

#include "Application/ProgramImages.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/CursorNameConstants.h"
#include "KXFramework/ControlBase/Windowing/KeyNames.h"
#include "KXFramework/Platform/Midi/MidiLoopbackOptIn.h"
#include "KXFramework/Platform/Files/ResourceTable.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/ParamValueApply.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace ShellTest;
using namespace KX;
namespace fs = std::filesystem;

namespace {

// Records what the start-up asked of it; its Initialize answers as told.
class RecordingEngine : public LRootModuleEngine {
public:
    // Does not call the base, so no real engine start takes place; the test alone decides the
    // result.
    HRESULT Initialize(int32_t firstParamId) override
    {
        initializedWith = firstParamId;
        return initializeResult;
    }
    // Keeps the id only and ignores the value.
    HRESULT SetParamValue(const ParamKey& key, const IVariant&) override
    {
        lastSetId = int64_t(key.m_id);
        return S_OK;
    }
    // -1 means never called, which keeps it apart from a call with 0.
    int32_t initializedWith = -1;
    HRESULT initializeResult = S_OK;
    int64_t lastSetId = -1;
};

// The test's application with two switches for making start-up fail. Both must be set before
// RunApplicationStartup, since they are read while it runs.
class StartupApplication : public TestApplication {
public:
    using TestApplication::TestApplication;
    bool withoutHotKeyStrings = false;
    HRESULT initializeResult = S_OK;
    // A borrowed pointer: the reference returned by MakeEngine owns the engine. Null means that
    // start-up never got as far as asking for one.
    RecordingEngine* engine = nullptr;

protected:
    RCPtr<LRootModuleEngine> MakeEngine() override
    {
        engine = new RecordingEngine();
        // Passed on before the engine is handed over, so that its Initialize already answers as
        // the case wants.
        engine->initializeResult = initializeResult;
        return RCPtr<LRootModuleEngine>(engine);
    }
    ConstRCPtr<LStringTable> GetWindowsHotKeyStrings() override
    {
        // The empty reference plays a hot key table that could not be loaded; otherwise the real
        // table is used.
        return withoutHotKeyStrings ? ConstRCPtr<LStringTable>() : TestApplication::GetWindowsHotKeyStrings();
    }
};

RCPtr<LControlFactory> ShippedFactory()
{
    // Every call loads a factory of its own, so classes registered by one application do not show
    // up in another's.
    RCPtr<LControlFactory> factory = LControlFactory::Create(WideString(u"Velmora"));
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. Any success
    // code passes, not S_OK alone.
    EXPECT_GE(factory->Load(WideString(u"::"), 9), 0) << "the shipped descriptor";
    return factory;
}

// Asks for one of the editor's own classes as a sign that they were registered. The factory
// reports an unknown name by throwing, which is turned into false here.
bool HasApplicationClasses(LFrameworkApp& application)
{
    ControlCreateFunction create = nullptr;
    try {
        return application.GetControlFactory()->GetControlCreateFunction(WideString(u"ZirazoEditor.GlobalSettings.MIDI"), create) == S_OK;
    } catch (const std::runtime_error&) {
        return false; // an unknown class
    }
}

std::string ReadAll(const fs::path& path)
{
    // A missing file reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class EditorStartupTest : public ::testing::Test {
protected:
    // Without a factory argument the application gets an empty reference, enough for the tests
    // that look only at the guide or the engine.
    RCPtr<StartupApplication> Make(const RCPtr<LControlFactory>& factory = RCPtr<LControlFactory>())
    {
        return RCPtr<StartupApplication>(new StartupApplication(factory, RCPtr<LStringTable>(), WideString(u"velmora")));
    }
    fs::path GuidePath() const { return fs::path(m_home / "home") / "Documents/Varn/Velmora/User Guide/Brevandel Zirazo Editor Manual - v1.0.pdf"; }

    // googletest builds a new fixture for each test, so each one begins with a home of its own.
    // Declared first, it is also destroyed last.
    UserHome m_home;
    BoxRecorder m_boxes;
};

TEST_F(EditorStartupTest, WindowsHotKeysComeAfterTheFrameworksAndTheExitKeyStays)
{
    RCPtr<StartupApplication> application = Make(ShippedFactory());
    ASSERT_EQ(application->RunApplicationStartup(), S_OK);
    // One map holds the keys of both tables and the exit key. If the second table replaced the
    // first instead of adding to it, VKEY_DELETE would be missing below.
    const HotKeyMap& keys = application->GetGlobalHotKeyManager()->GetHotKeyMap();
    struct Case {
        const char16_t* key;
        const char16_t* notification;
    };
    const Case cases[] = {
        {u"VKEY_DELETE", u"NID_EDIT_DELETE_REQ"},           // "GHK"
        {u"Alt+VKEY_F4", NID_APP_EXIT_REQ},                 // the base's exit key
        {u"Ctrl+VKEY_C", u"NID_EDIT_COPY_REQ"},             // "GHK_WIN"
        {u"Ctrl+VKEY_X", u"NID_EDIT_CUT_REQ"},
        {u"Ctrl+VKEY_V", u"NID_EDIT_PASTE_REQ"},
        {u"Ctrl+VKEY_O", u"NID_MENU_FILE_LOAD_ZIRAZO_FROM_FILE"},
        {u"Ctrl+VKEY_S", u"NID_MENU_FILE_SAVE_ZIRAZO_TO_FILE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(keys.FindNotification(ParseKeyCombination(WideString(c.key)))), ToUtf8(WideString(c.notification)))
            << ToUtf8(WideString(c.key));
    EXPECT_TRUE(HasApplicationClasses(*application));
    ASSERT_NE(application->engine, nullptr);
    // The recorder starts at -1, so 0 proves that Initialize was called, and with that id.
    EXPECT_EQ(application->engine->initializedWith, 0);
    EXPECT_EQ(application->GetEngine(), application->engine) << "the engine interface hands out the same engine";
    application->RunApplicationShutdown();
}

TEST_F(EditorStartupTest, StartupStepsByWhatFails)
{
    // Each case gives the two switches, the result start-up must return, and whether the classes
    // and the engine must be there afterwards.
    struct Case {
        const char* name;
        bool withoutHotKeyStrings;
        HRESULT initializeResult;
        HRESULT expected;
        bool classesAndEngine;
    };
    // The cases show the order of the steps. Without the hot key table start-up stops before the
    // classes and the engine; an engine that refuses to start has already been made, so both are
    // present although the result is E_FAIL.
    const Case cases[] = {
        {"all goes well", false, S_OK, S_OK, true},
        {"no string table for the hot keys", true, S_OK, E_INVALIDARG, false},
        {"the engine does not start", false, E_FAIL, E_FAIL, true},
    };
    for (const Case& c : cases) {
        // Removes the copy written by the case before, so that the guide found below must come
        // from this start. In the first case there is nothing to remove, which is no error.
        fs::remove(GuidePath());
        RCPtr<StartupApplication> application = Make(ShippedFactory());
        application->withoutHotKeyStrings = c.withoutHotKeyStrings;
        application->initializeResult = c.initializeResult;
        EXPECT_EQ(application->RunApplicationStartup(), c.expected) << c.name;
        EXPECT_EQ(HasApplicationClasses(*application), c.classesAndEngine) << c.name;
        EXPECT_EQ(application->engine != nullptr, c.classesAndEngine) << c.name;
        EXPECT_TRUE(fs::exists(GuidePath())) << c.name << ": the guide is written whatever the result";
        application->RunApplicationShutdown();
    }
}

TEST_F(EditorStartupTest, UserGuideIsWrittenWholeAndOnlyWhenMissing)
{
    Platform::ResourceEntry guide{};
    // ASSERT, because the entry's data is read on the next line.
    ASSERT_TRUE(Platform::FindResource(u"USER_GUIDE", u"SOFTWARE_USER_GUIDE_ENGLISH", guide));
    // Built with an explicit size, since a binary document may contain zero bytes that would cut
    // the text short.
    const std::string shipped(reinterpret_cast<const char*>(guide.data), guide.size);
    const fs::path partial = GuidePath().string() + ".partial";
    // One whole start and shutdown with a new application. The result is not looked at, as only
    // the file left behind matters here.
    auto start = [&] {
        RCPtr<StartupApplication> application = Make();
        application->RunApplicationStartup();
        application->RunApplicationShutdown();
    };

    start();
    EXPECT_EQ(ReadAll(GuidePath()), shipped) << "the first start writes it";

    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next start.
    std::ofstream(GuidePath(), std::ios::trunc) << "my notes";
    start();
    EXPECT_EQ(ReadAll(GuidePath()), "my notes") << "a user's edited copy stays";

    fs::remove(GuidePath());
    start();
    EXPECT_EQ(ReadAll(GuidePath()), shipped) << "deleted, it is written again";

    // A write that cannot finish leaves no guide, so the next start tries again.
    fs::remove(GuidePath());
    // A directory in the place of the partial file cannot be opened for writing, which makes the
    // write fail without touching permissions.
    fs::create_directory(partial);
    start();
    EXPECT_FALSE(fs::exists(GuidePath()));
    // fs::remove also takes away an empty directory, which clears the way for the next attempt.
    fs::remove(partial);
    start();
    EXPECT_EQ(ReadAll(GuidePath()), shipped);
    EXPECT_FALSE(fs::exists(partial)) << "nothing is left beside it";
}

TEST_F(EditorStartupTest, TheEngineIsTheApplicationsWhileItLives)
{
    RCPtr<StartupApplication> application = Make();
    EXPECT_EQ(application->GetEngine(), nullptr) << "no engine before start-up";
    ASSERT_EQ(application->RunApplicationStartup(), S_OK);
    // ASSERT, because the engine is dereferenced on the next line.
    ASSERT_EQ(application->GetEngine(), application->engine);
    EngineValueTarget target(*application->GetEngine());
    // The value goes through the target to the engine's SetParamValue, so the recorder must hold
    // the id 7 in place of its initial -1.
    EXPECT_EQ(ApplyParamValue(7, 3, &target), S_OK);
    EXPECT_EQ(application->engine->lastSetId, 7);
    application->RunApplicationShutdown();
    application = nullptr;
}

TEST_F(EditorStartupTest, CursorsByTheIdentityOfTheFrameworksNames)
{
    // The base's system cursors need a display; the program's own come from its images.
    RCPtr<LApplication> application(new LApplication(RCPtr<LControlFactory>(), RCPtr<LStringTable>(), WideString()));
    void* dropCopy = nullptr;
    ASSERT_TRUE(FindProgramCursor(CursorNames::DropCopy(), dropCopy));
    EXPECT_EQ(application->GetCursor(CursorNames::DropCopy()), dropCopy);
    const WideString copied = CursorNames::DropCopy();
    // The lookup goes by the shared text, not by the address of the string object, so a copy still
    // finds the cursor.
    EXPECT_EQ(application->GetCursor(copied), dropCopy) << "a copy shares the constant's text";

    // Starts as something other than null, so that the null found after the first call must have
    // been written by it.
    void* answered = reinterpret_cast<void*>(1);
    // Holds pointers to the constants themselves, so that their identity reaches the lookup
    // unchanged.
    for (const WideString* none : {&CursorNames::SplitV(), &CursorNames::SplitH(), &CursorNames::Rotate(),
                                   &CursorNames::Mag(), &CursorNames::MagPlus(), &CursorNames::MagMinus()}) {
        // True together with a null cursor means that the name is known but has no image. That is
        // a final answer: GetCursor returns null as well.
        EXPECT_TRUE(FindProgramCursor(*none, answered)) << ToUtf8(*none);
        EXPECT_EQ(answered, nullptr) << ToUtf8(*none);
        EXPECT_EQ(application->GetCursor(*none), nullptr) << ToUtf8(*none);
    }
    // An equal text built elsewhere, and every other name, go to the base's table.
    for (const char16_t* elsewhere : {u"UI_CURSOR_DROP_COPY", u"UI_CURSOR_ROTATE", u"UI_CURSOR_HAND"})
        EXPECT_FALSE(FindProgramCursor(WideString(elsewhere), answered)) << ToUtf8(WideString(elsewhere));
    // The qualified call goes round the editor's override, so this compares its answer with the
    // one from the base's table.
    EXPECT_EQ(application->GetCursor(WideString(u"UI_CURSOR_DROP_COPY")),
              application->LApplicationBase<LApplication>::GetCursor(WideString(u"UI_CURSOR_DROP_COPY")));
}

TEST_F(EditorStartupTest, WithoutARootWindowTheEditorMayExitAndHasNoStatusBar)
{
    // The application is only constructed, never started, so it has no window and no control that
    // could refuse the exit.
    RCPtr<LApplication> application(new LApplication(RCPtr<LControlFactory>(), RCPtr<LStringTable>(), WideString()));
    EXPECT_EQ(application->GetRootWindowCount(), 0u);
    EXPECT_TRUE(application->CanExit());
    EXPECT_FALSE(application->GetStatusBar());
}

// --- the loopback socket ---

class LoopbackProgramTest : public ::testing::Test {
protected:
    // The setup function is global and captures locals of RunProgramOnce by reference, so it must
    // not be left for the next test.
    void TearDown() override { ApplicationSetup::Get() = nullptr; }
    // Runs the program until its third drain; what is seen then.
    struct Seen {
        bool defaultSocket = false;
        bool requestedSocket = false;
        bool peerAttached = false;
    };
    // Runs the whole program and looks at the sockets from inside its loop, because afterwards
    // they are gone. The closures refer to locals of this function, which holds because RunProgram
    // returns before they end.
    Seen RunProgramOnce(const std::string& requested)
    {
        Seen seen;
        ApplicationSetup::Get() = [&](TestApplication& application) {
            application.onDrain = [&](TestApplication& app) {
                // Only the third drain acts, so the loop has turned before the look and the exit
                // is requested once.
                if (app.drains != 3)
                    return;
                seen.defaultSocket = fs::exists(Platform::MidiLoopbackServer::DefaultSocketPath());
                // An empty request means that no socket was named, so the two fields keep their
                // false.
                if (!requested.empty()) {
                    seen.requestedSocket = fs::exists(requested);
                    seen.peerAttached = Platform::MidiLoopbackPeer::Connect(requested, "Varn Brevandel") != nullptr;
                }
                // Without this request the loop would keep running and RunProgram would not
                // return.
                PostToApplicationCenter(NID_APP_EXIT_REQ);
            };
        };
        TestProgram program;
        const char* arguments[] = {"velmora"};
        EXPECT_EQ(program.RunProgram(1, arguments), CProgramObject::kExitSuccess);
        return seen;
    }

    UserHome m_home;
    BoxRecorder m_boxes;
    KXTest::ScopedEnvironment m_environment;
};

TEST_F(LoopbackProgramTest, NoSocketWithoutTheVariable)
{
    // The variable may be set where the tests are run, so it is removed explicitly.
    m_environment.Unset(Platform::kLoopbackSocketVariable);
    const Seen seen = RunProgramOnce("");
    EXPECT_FALSE(seen.defaultSocket);
    EXPECT_FALSE(fs::exists(fs::path(m_home / "run") / "velmora")) << "not even its folder";
}

TEST_F(LoopbackProgramTest, TheNamedSocketServesWhileTheProgramRuns)
{
    const std::string path = m_home / "run/velmora/midi-loopback";
    // Must be set before the run, since the program decides at start-up whether to serve the
    // socket.
    m_environment.Set(Platform::kLoopbackSocketVariable, path);
    const Seen seen = RunProgramOnce(path);
    EXPECT_TRUE(seen.requestedSocket);
    EXPECT_TRUE(seen.peerAttached);
    // Looked at after RunProgram has returned; seen.requestedSocket shows that the file was there
    // during the run, so its absence means that it was removed.
    EXPECT_FALSE(fs::exists(path)) << "stopped after the application";
}

} // namespace
