// The device view's preset files and library commands over the real engine and the simulated
// instrument: the file dialogs as the system's chooser sees them (a scripted stand-in first on
// PATH), the load with "Use Zirazo Volume", its messages, the live load that waits for the last of
// a quick run of requests, the export and "Save Zirazo" with their failed writes, and the library
// entry taken back into the engine.

#include "DeviceViewTestSupport.h"

#include "KXFramework/Controls/Menu/ComboMenu.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/System/Timing.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoText.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "Panel/UI/EditorFilterPanel.h"
#include "Panel/UI/EditorPanel.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/Engine/EngineApplication.h"
#include "tests/support/FileChooserStandIn.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngineApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace KX::Testing {
namespace {

// The same number is the engine's key and, cast to int, the instrument's parameter number, so a
// test can follow one value across both ends.
constexpr uint32_t kCutoffID = 6;
constexpr uint32_t kVolumeID = LDeviceView::kZirazoVolumeParamID;
constexpr uint32_t kUseVolumeID = LDeviceView::kUseZirazoVolumeParamID;
// Compared as a whole string behind the quoted file name, so it must match the text the view shows
// letter for letter.
constexpr char16_t kFileMessage[] = u"Settings file is not compatible with this vesion of the Control Panel.";
// A damaged file's message, naming it.
WideString DamagedFileMessage(const char16_t* file)
{
    // The file name is the bare one without its folder, and the whole text is compared, quotes and
    // full stop included.
    return WideString(u"The Zirazo file \"") + WideString(file) + WideString(u"\" is damaged and could not be loaded.");
}

// Lays a number out as four bytes, lowest first, so hand-made file headers do not depend on the
// machine: Word(2) gives the bytes 2, 0, 0, 0.
std::string Word(uint32_t word)
{
    return std::string{char(word), char(word >> 8), char(word >> 16), char(word >> 24)};
}

// A hand-driven clock for the live load's delay.
int64_t g_now = 0;
// Counts in microseconds: a step of 100000 is 100 ms. Time stands still until a test raises g_now,
// and g_now outlives a test, so a test that uses this clock sets its start value first.
int64_t Now() { return g_now; }

class DeviceViewFilesTest : public DeviceViewOverMidi {
protected:
    // The time source and the message boxes belong to the process, not to the fixture, so they are
    // put back here for the next test. GoogleTest also calls this after a failed ASSERT, which is
    // why no test has to restore the clock itself.
    void TearDown() override
    {
        SetHighResolutionTimeSource(nullptr);
        KXTest::TestEngineApplication::Instance().TakeBoxes();
        DeviceViewOverMidi::TearDown();
    }
    // Asks the engine and not a panel, so a load's effect can be checked at once, without waiting
    // for the queue that brings panels up to date. It suits 16-bit parameters.
    int16_t Value(uint32_t id)
    {
        VariantFast value;
        engine->GetParamValue(LRootModuleEngine::ParamKey{id, VariantFast()}, value);
        return value.GetInt16();
    }
    // A failing ASSERT leaves just this helper, not the test that called it; the failure is
    // recorded and the test goes on.
    void Set(uint32_t id, int16_t value)
    {
        ASSERT_GE(engine->SetParamValue(LRootModuleEngine::ParamKey{id, VariantFast()}, VariantFast(value)), 0);
    }
    // The switch is stored as a bool variant, so it cannot go through Set, which builds a 16-bit
    // one.
    void SetUseVolume(bool on)
    {
        VariantFast value;
        value.Set(on);
        ASSERT_GE(engine->SetParamValue(LRootModuleEngine::ParamKey{kUseVolumeID, VariantFast()}, value), 0);
    }
    // A preset file of the engine's current preset with these values put in first.
    std::string WritePreset(const std::string& name, std::initializer_list<std::pair<uint32_t, int16_t>> values)
    {
        // These values stay in the engine after the file is written. A test that wants to see a
        // load work must change them first: it writes cutoff 1234, sets 0, loads, and then 1234
        // can have come from the file alone.
        for (const auto& [id, value] : values)
            Set(id, value);
        RCPtr<LZirazoManager> writer;
        LZirazoManager::Create(writer, KXTest::TestEngineApplication::Instance().GetParamEngine());
        const std::string path = (folder.Path() / name).string();
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_EQ(writer->WriteCurrentZirazoFile(FromUtf8(path)), S_OK);
        writer->ReleaseInternalReferences();
        return path;
    }
    // Puts down bytes the preset writer would not produce, such as a bare header or a file cut
    // short. The name may be used again, as the table of bad files does for each row.
    std::string WriteBytes(const std::string& name, const std::string& bytes)
    {
        folder.WriteFile(name, bytes);
        return (folder.Path() / name).string();
    }
    // Looks the knob up afresh on each call and gives an empty pointer when the filter panel is
    // missing, so tests assert on it before they read its value.
    RCPtr<LEditorKnob> CutoffKnob() const
    {
        const RCPtr<LControl> filter = Child(*view->GetEditorPanel(), u"filter");
        return filter ? Child<LEditorKnob>(*filter, u"cutoffKnob") : RCPtr<LEditorKnob>();
    }
    // This just posts the path. The view hears of it when the queue is drained, and loads it from
    // an idle call once the delay has run out.
    static void PostLiveLoad(const std::string& path) { ASSERT_TRUE(PostLoadZirazoFileInLiveEditor(FromUtf8(path))); }
    // Taking the boxes also empties the list, so a second call in the same test returns just what
    // was shown since the first.
    std::vector<KXTest::TestEngineApplication::Box> Boxes() { return KXTest::TestEngineApplication::Instance().TakeBoxes(); }

    // GoogleTest builds a new fixture object for each test, so each one starts with a folder of
    // its own and may check that it is still empty.
    KXTest::TempFolder folder;
};

TEST_F(DeviceViewFilesTest, TheFilterAndTitlesReachTheChooserAndACancelLoadsNothing)
{
    EXPECT_EQ(Text8(view->GetZirazoFiles()->GetZirazoFileFilter()),
              "Brevandel Settings (*.varnbrevandel)|*.varnbrevandel|All Files (*.*)|*.*");
    EXPECT_EQ(Text8(view->GetZirazoFiles()->GetZirazoFileWildcard()), "*.varnbrevandel");
    KXTest::FileChooserStandIn chooser;
    // No path and a status of 1 play the user's cancel. The load must then answer with a negative
    // result and leave the marker value 77 in the engine.
    chooser.Answer("", 1);
    Set(kCutoffID, 77);
    EXPECT_LT(view->GetZirazoFiles()->LoadZirazoFromFileDialog(), 0);
    const std::vector<std::string> arguments = chooser.Arguments();
    auto has = [&](const std::string& argument) { return std::find(arguments.begin(), arguments.end(), argument) != arguments.end(); };
    // The filter string holds label and pattern pairs split by bars, and each pair has to arrive
    // as an argument of its own. The pattern *.* becomes a plain *, since as a shell pattern *.*
    // would miss names without a dot.
    EXPECT_TRUE(has("--file-filter=Brevandel Settings (*.varnbrevandel) | *.varnbrevandel"));
    EXPECT_TRUE(has("--file-filter=All Files (*.*) | *"));
    EXPECT_TRUE(has("--title=Select Zirazo File"));
    EXPECT_EQ(Value(kCutoffID), 77);

    // A cancelled export writes nothing.
    chooser.Forget();
    // The recorded arguments of the load were dropped just before, so the checks below can be met
    // by the export's call alone.
    EXPECT_LT(view->GetZirazoFiles()->SaveZirazoToFileDialog(), 0);
    const std::vector<std::string> saved = chooser.Arguments();
    EXPECT_NE(std::find(saved.begin(), saved.end(), "--title=Select Save Location"), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), "--save"), saved.end());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DeviceViewFilesTest, AChosenPathWithSpacesLoadsAndItsFolderIsStored)
{
    // The dialogs keep their last folder in the user settings, so the test opens a settings
    // document in its own folder and hands it to the application before the first dialog.
    auto& application = KXTest::TestEngineApplication::Instance();
    IIniFileManager& settings = *application.GetSettingsManager().Get();
    IIniFileManager::Handle document = nullptr;
    ASSERT_GE(settings.OpenSettingsFile(FromUtf8((folder.Path() / "UserSettings.ini").string()), u"1_0_0", u"Velmora", document), 0);
    application.SetUserSettingsFile(document);
    std::filesystem::create_directories(folder.Path() / "my presets");
    const std::string path = WritePreset("my presets/Warm Pad.varnbrevandel", {{kCutoffID, 1234}});
    // Moves the engine away from the value just written, so that the 1234 seen later must come
    // from the load.
    Set(kCutoffID, 0);
    KXTest::FileChooserStandIn chooser;
    // A chooser prints the path followed by a newline. The newline must not end up in the path,
    // and the spaces in folder and file name must not split it.
    chooser.Answer(path + "\n");
    EXPECT_EQ(view->GetZirazoFiles()->LoadZirazoFromFileDialog(), S_OK);
    EXPECT_EQ(Value(kCutoffID), 1234);
    WideString stored;
    settings.GetString(document, kZirazoLastFolderPathKey, WideString(), stored);
    EXPECT_EQ(Text8(stored), (folder.Path() / "my presets").string());

    // The next open and the export start in that folder; the export proposes the shown preset's
    // name there, not "Untitled".
    chooser.Answer("", 1);
    // The result does not matter here: the dialog is cancelled and is opened just to record its
    // arguments.
    view->GetZirazoFiles()->LoadZirazoFromFileDialog();
    const std::vector<std::string> opened = chooser.Arguments();
    // The slash at the end marks a folder to start in; without it the chooser would take the last
    // part as a proposed file name.
    EXPECT_NE(std::find(opened.begin(), opened.end(), "--filename=" + (folder.Path() / "my presets").string() + "/"), opened.end());
    view->GetZirazoFiles()->SaveZirazoToFileDialog();
    const std::vector<std::string> exported = chooser.Arguments();
    // The proposal is the folder joined with the shown name, with no extension added.
    const std::string proposed = "--filename=" + (folder.Path() / "my presets" / Text8(view->GetCurrentZirazoName())).string();
    EXPECT_NE(std::find(exported.begin(), exported.end(), proposed), exported.end()) << proposed;
    // Guards the check above: with an empty name the proposal would shrink to the folder and its
    // slash, and would prove nothing about the name.
    EXPECT_FALSE(Text8(view->GetCurrentZirazoName()).empty());
    // The application lets go of the document before it is closed, so nothing can reach it through
    // a closed handle.
    application.SetUserSettingsFile(nullptr);
    settings.CloseSettingsFile(document, false);
}

TEST_F(DeviceViewFilesTest, UseZirazoVolumeDecidesWhetherTheFilesVolumeIsTaken)
{
    // The file holds volume 5000 and cutoff 2222. The cutoff is the control value: it must load
    // whatever the switch says.
    const std::string path = WritePreset("v.varnbrevandel", {{kVolumeID, 5000}, {kCutoffID, 2222}});
    struct Case {
        bool useVolume;
        int16_t volumeAfter;
    };
    // Both rows start from volume 100. With the switch off the file's 5000 is passed over and 100
    // stays; with it on the load gives 5000. Resetting volume and cutoff in each row keeps one
    // load from passing for the next.
    for (const Case& row : {Case{false, 100}, Case{true, 5000}}) {
        SetUseVolume(row.useVolume);
        Set(kVolumeID, 100);
        Set(kCutoffID, 0);
        EXPECT_EQ(view->LoadZirazoFile(FromUtf8(path)), 0);
        EXPECT_EQ(Value(kVolumeID), row.volumeAfter) << "use volume " << row.useVolume;
        EXPECT_EQ(Value(kCutoffID), 2222);
    }
    // The panels show the loaded values.
    ASSERT_TRUE(CutoffKnob());
    // The knob shows the value over 8191, so 2222 stands at about 0.271. The tolerance of 0.001 is
    // roughly eight steps of the parameter. Waiting is needed because panels are updated through
    // the queue, after the load has returned.
    EXPECT_TRUE(DrainUntil([&] { return std::fabs(CutoffKnob()->GetNormalizedValue() - 2222 / 8191.0) < 1e-3; }))
        << CutoffKnob()->GetNormalizedValue();
}

TEST_F(DeviceViewFilesTest, AFailedLoadShowsItsMessageAndLeavesThePanels)
{
    // The exact result is checked for each row, while damaged picks which of the two messages must
    // appear.
    struct Case {
        const char* what;
        std::string bytes;
        int32_t result;
        bool damaged;
    };
    // The first word is compared with 2: a 3 is newer and a 1 is older. With a 2 there, a 7 in the
    // second word means another device. The fourth row gets past both checks and fails on what
    // follows; the last is shorter than a single word.
    const Case cases[] = {
        {"newer", Word(3) + Word(0) + Word(0), kZirazoLoadNewer, false},
        {"older", Word(1) + Word(0) + Word(0), kZirazoLoadOlder, false},
        {"other device", Word(2) + Word(7) + Word(0), kZirazoLoadWrongDevice, false},
        {"damaged", Word(2) + Word(0) + Word(0) + Word(2), kZirazoLoadCorrupt, true},
        {"too short", "abc", kZirazoLoadCorrupt, true},
    };
    ASSERT_TRUE(CutoffKnob());
    for (const Case& row : cases) {
        Set(kCutoffID, 300);
        // Lets the knob settle on 300 before its position is noted. Otherwise a late update from
        // Set would look like a change made by the failed load.
        DrainFor(50);
        const double shown = CutoffKnob()->GetNormalizedValue();
        EXPECT_EQ(view->LoadZirazoFile(FromUtf8(WriteBytes("bad.varnbrevandel", row.bytes))), row.result) << row.what;
        const auto boxes = Boxes();
        // Exactly one box per row: a load that reported its failure twice would fail here. It is
        // an ASSERT because the lines below read the first box.
        ASSERT_EQ(boxes.size(), 1u) << row.what;
        EXPECT_EQ(boxes[0].text, row.damaged ? DamagedFileMessage(u"bad.varnbrevandel")
                                             : WideString(u"\"bad.varnbrevandel\": ") + WideString(kFileMessage))
            << row.what;
        EXPECT_EQ(Text8(boxes[0].caption), "Zirazo File Load");
        EXPECT_EQ(boxes[0].type, 0x10u);
        // Plain equality of doubles is right here, since the knob must not have been touched at
        // all.
        EXPECT_EQ(CutoffKnob()->GetNormalizedValue(), shown) << row.what;
        EXPECT_EQ(Value(kCutoffID), 300);
    }
}

TEST_F(DeviceViewFilesTest, ACutShortFileSendsNothingAndKeepsTheNameBeforeItsMessage)
{
    // Parameter 0 carries the preset's name as narrow text, so it needs its own setter beside the
    // 16-bit Set.
    const auto setName = [&](const char* name) {
        VariantFast value;
        value.Set(StringT<char, char16_t>(name));
        ASSERT_GE(engine->SetParamValue(LRootModuleEngine::ParamKey{0, VariantFast()}, value), 0);
    };
    const auto name = [&] {
        VariantFast value;
        engine->GetParamValue(LRootModuleEngine::ParamKey{0, VariantFast()}, value);
        // A variant without text gives a null pointer, and building a std::string from null is
        // undefined, so null is turned into an empty string.
        return std::string(value.GetStringA() ? value.GetStringA() : "");
    };
    // The file gets the name "From File" and cutoff 4444, then the engine goes to "Before" and
    // 300. Both differ, so a load that applied even part of the file would show in one of them.
    setName("From File");
    const std::string whole = KXTest::TempFolder::ReadFile(WritePreset("whole.varnbrevandel", {{kCutoffID, 4444}}));
    setName("Before");
    Set(kCutoffID, 300);
    // The instrument must have taken the 300 and the traffic must have died down before the
    // counters are noted; a late message from Set would otherwise be counted against the load.
    ASSERT_TRUE(DrainUntil([&] { return instrument.GetParamValue(int(kCutoffID)) == 300; }));
    DrainUntilQuiet(100);
    const uint32_t received = instrument.Counters().parameterChanges;
    const uint32_t dumps = instrument.Counters().editBufferDumps;
    // Keeps the start of a good file and drops the rest: of 900 bytes, 601 stay. Unlike the bare
    // headers above, this file begins with real content, so it tests that nothing is applied
    // before the whole has been read.
    const std::string path = WriteBytes("cut.varnbrevandel", whole.substr(0, whole.size() * 2 / 3 + 1));
    EXPECT_EQ(view->LoadZirazoFile(FromUtf8(path)), kZirazoLoadCorrupt);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, DamagedFileMessage(u"cut.varnbrevandel"));
    EXPECT_EQ(Value(kCutoffID), 300);
    EXPECT_EQ(name(), "Before");
    // Anything sent by mistake would travel through the queue, so it gets time to arrive before
    // the counters are compared.
    DrainUntilQuiet(100);
    EXPECT_EQ(instrument.Counters().parameterChanges, received) << "the instrument was sent parameters";
    EXPECT_EQ(instrument.Counters().editBufferDumps, dumps);
    EXPECT_EQ(instrument.GetParamValue(int(kCutoffID)), 300);
}

TEST_F(DeviceViewFilesTest, AQuickRunOfLiveLoadsLoadsOnlyTheLastAfterTheDelayEvenWithAResizeBetween)
{
    const std::string first = WritePreset("first.varnbrevandel", {{kCutoffID, 1111}});
    const std::string second = WritePreset("second.varnbrevandel", {{kCutoffID, 2222}});
    Set(kCutoffID, 0);
    g_now = 1000000;
    // Installed before the first request, so that both requests are stamped with the test's time
    // and not the real one.
    SetHighResolutionTimeSource(&Now);
    PostLiveLoad(first);
    DrainFor(30);
    EXPECT_EQ(view->GetIdleRequestCount(), 1);
    // 100 ms after the first request nothing is due yet, and the idle call must keep the request
    // alive. The second path then takes the place of the first and starts the delay again.
    g_now += 100000;
    view->OnIdle();
    PostLiveLoad(second);
    DrainFor(30);
    EXPECT_EQ(view->GetIdleRequestCount(), 1) << "one idle request for every pending work";
    // A resize before the load is due: the rescale takes one idle call, the load a later one.
    view->SyncWindowRect(960, 540);
    // The resize joins the idle request that is already open and does not add a second one.
    EXPECT_EQ(view->GetIdleRequestCount(), 1);
    g_now += 200000; // 300 ms after the first request, 200 ms after the second
    // This idle call is used up by the rescale. The next one reaches the waiting load and finds it
    // not yet due.
    view->OnIdle();
    EXPECT_FALSE(view->GetZoom()->IsRescalePending());
    view->OnIdle();
    EXPECT_EQ(Value(kCutoffID), 0) << "nothing is loaded before 250 ms after the last request";
    // The second request came at 1100000 and the clock now stands at 1350001, one microsecond past
    // its 250 ms. The value must be 2222 from the second file, not 1111 from the first.
    g_now += 50001;
    view->OnIdle();
    EXPECT_EQ(Value(kCutoffID), 2222);
    // Once loaded, the path is cleared and the idle request given back, so the further idle call
    // below has no work waiting.
    EXPECT_TRUE(view->GetZirazoFiles()->GetPendingZirazoFilePath().IsEmpty());
    EXPECT_EQ(view->GetIdleRequestCount(), 0);
    view->OnIdle();
    EXPECT_EQ(Value(kCutoffID), 2222);
}

TEST_F(DeviceViewFilesTest, ADroppedPresetFileLoadsLiveThroughTheDeviceView)
{
    const std::string path = WritePreset("dropped.varnbrevandel", {{kCutoffID, 3333}});
    Set(kCutoffID, 0);
    LEditorPanel* editor = view->GetEditorPanel().Get();
    ASSERT_TRUE(editor);
    WideStringArray files;
    files.Add(FromUtf8(path));
    // Asking whether the files can be dropped comes first, as in a real drag; the load is started
    // by DropFiles.
    EXPECT_TRUE(editor->QueryDropFiles(files));
    KXTest::TestEngineApplication::Instance().SetAnswers({6}); // Yes, through the services the page was handed
    editor->DropFiles(files);
    KXTest::TestEngineApplication::Instance().TakeBoxes();
    // No test clock is set here, so the real delay has to pass. The condition calls OnIdle itself
    // on each round, because the load happens in an idle call and not in the queue.
    EXPECT_TRUE(DrainUntil([&] {
        view->OnIdle();
        return Value(kCutoffID) == 3333;
    }));
    EXPECT_EQ(view->GetIdleRequestCount(), 0);
}

TEST_F(DeviceViewFilesTest, AnExportThatCannotBeWrittenSaysSoAndStillStoresTheFolder)
{
    auto& application = KXTest::TestEngineApplication::Instance();
    IIniFileManager& settings = *application.GetSettingsManager().Get();
    IIniFileManager::Handle document = nullptr;
    ASSERT_GE(settings.OpenSettingsFile(FromUtf8((folder.Path() / "UserSettings.ini").string()), u"1_0_0", u"Velmora", document), 0);
    application.SetUserSettingsFile(document);
    // The chosen name is a folder: the write fails and the folder stays as it is.
    std::filesystem::create_directories(folder.Path() / "taken.varnbrevandel" / "inside");
    KXTest::FileChooserStandIn chooser;
    chooser.Answer((folder.Path() / "taken.varnbrevandel").string() + "\n");
    EXPECT_LT(view->GetZirazoFiles()->SaveZirazoToFileDialog(), 0);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Text8(boxes[0].caption), "Zirazo File Save");
    EXPECT_NE(Text8(boxes[0].text).find("could not be saved"), std::string::npos);
    // The content of the folder in the way must survive: a save that first removed its target
    // would be caught here.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "taken.varnbrevandel" / "inside"));
    WideString stored;
    settings.GetString(document, kZirazoLastFolderPathKey, WideString(), stored);
    // The folder is remembered from the chosen path, whether or not the write then works.
    EXPECT_EQ(Text8(stored), folder.Path().string());

    // A good name is written with the engine's values; a name without the extension gets it.
    Set(kCutoffID, 4321);
    // "Bright" comes back without an extension, and the load below finds the file as
    // "Bright.varnbrevandel".
    chooser.Answer((folder.Path() / "Bright").string() + "\n");
    EXPECT_EQ(view->GetZirazoFiles()->SaveZirazoToFileDialog(), S_OK);
    EXPECT_TRUE(Boxes().empty());
    Set(kCutoffID, 0);
    EXPECT_EQ(view->LoadZirazoFile(FromUtf8((folder.Path() / "Bright.varnbrevandel").string())), 0);
    EXPECT_EQ(Value(kCutoffID), 4321);
    application.SetUserSettingsFile(nullptr);
    settings.CloseSettingsFile(document, false);
}


// ---------------------------------------------------------------- the library

// What the library posted as modified, when its center was drained.
class ModifiedEntries : public LNotificationClient {
public:
    // Payloads of another type are passed over. The entries are kept by counted pointers, so a
    // test can still look at them after the notification is gone.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        if (const auto* data = dynamic_cast<const LZirazoLibrary::ModifiedData*>(notification->GetPayload().Get()))
            seen.push_back({data->m_oldEntry, data->m_newEntry});
    }
    // Each pair holds the entry as it was first and the entry as it became second.
    std::vector<std::pair<ConstRCPtr<LZirazoLibrary::Entry>, ConstRCPtr<LZirazoLibrary::Entry>>> seen;
};

// Adds the preset library and a listener on its notification center to the file fixture, so a test
// can send a command and then check file, library and announcement together.
class DeviceViewLibraryTest : public DeviceViewFilesTest {
protected:
    void SetUp() override
    {
        DeviceViewFilesTest::SetUp();
        library = LibrarianLibraries::GetZirazoLibrary();
        ASSERT_TRUE(library);
        // The save tests use fixed positions up to 3, and position 0 is a case of its own: saving
        // onto the first entry opens a dialog instead of writing.
        ASSERT_GE(library->GetCount(), 4u);
        center = GetNamedNotificationCenter(kZirazoLibraryCenterName);
        modified = RCPtr<ModifiedEntries>(new ModifiedEntries());
        modified->RegisterNotification(RCPtr<LNotificationDistributor>(center.Get()), NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED);
        // Windows asked for while the view was being set up are forgotten, so the tests see just
        // those their commands ask for.
        app->windowsAsked.clear();
    }
    void TearDown() override
    {
        // When an ASSERT in SetUp fails early, TearDown still runs and the listener may not exist
        // yet. It is taken off before the base fixture is torn down.
        if (modified)
            modified->UnregisterNotification(RCPtr<LNotificationDistributor>(center.Get()), NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED);
        DeviceViewFilesTest::TearDown();
    }
    // Sets the name through the device view and not straight in the engine, so the view's own
    // followers hear of it at once; the preset menu is checked without draining anything.
    void SetName(const WideString& name)
    {
        VariantFast value;
        value.Set(name.ToNarrow().GetConstBuffer());
        LParameterizedModule& device = *view;
        device.SetParamValue(LParameterizedModule::MakeKey(view->GetFirstParamID()), value, true);
    }
    // The tag parameters lie side by side, so slot 2 is the first ID plus 2. A tag of 0 leaves the
    // slot empty: 2, 5, 0 is saved as two tags.
    void SetTag(uint32_t slot, uint8_t tag)
    {
        VariantFast value;
        value.Set(tag);
        ASSERT_GE(engine->SetParamValue(LRootModuleEngine::ParamKey{kZirazoFirstTagId + slot, VariantFast()}, value), 0);
    }
    // The order of the two queues matters. The window's queue runs the command, and the command
    // may post a change to the library's center, which is drained second so that the listener has
    // heard it on return.
    void Command(const char16_t* name)
    {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, name, ConstRCPtr<LRefCountedObject>());
        window->PostNotification(notification);
        window->ProcessQueue(false);
        center->ProcessQueue(false);
    }
    std::string FileBytes(const WideString& path) { return KXTest::TempFolder::ReadFile(Text8(path)); }
    // The presets tab as the librarian holds it, under the device view.
    RCPtr<LLibrarianZirazosPanel> AddPresetsTab()
    {
        const RCPtr<LSkinDescriptor> skinned = LSkinDescriptor::Find(
            LSkinIdentifier::Intern(WideString(LLibrarianZirazosPanel::kSkinClassName), WideString(u"default")).Get());
        // Without the skin no panel can be built; the empty pointer lets the caller's ASSERT
        // report it.
        if (!skinned)
            return {};
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(LLibrarianZirazosPanel::kSkinClassName),
            WideString(u"presetsTab"), WideString(u"Test.Owner"), WideString(u"Plain")));
        descriptor->SetSkinDescriptor(skinned);
        descriptor->SetLayout(FixedLayout(0, 0, 1000, 600));
        // The device view is made the parent, which lets the view find the tab and ask it for the
        // selected entries.
        const RCPtr<LControl> made = factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(view.Get()));
        return RCPtr<LLibrarianZirazosPanel>(dynamic_cast<LLibrarianZirazosPanel*>(made.Get()));
    }

    RCPtr<LZirazoLibrary> library;
    RCPtr<LNotificationCenter> center;
    RCPtr<ModifiedEntries> modified;
};

TEST_F(DeviceViewLibraryTest, SaveZirazoRewritesALaterEntrysFileKeepingAuthorAndNotes)
{
    const RCPtr<LZirazoLibrary::Entry> entry = library->GetAt(3);
    const ConstRCPtr<LZirazoDescriptor> before = entry->GetDescriptor();
    // The command finds the library entry by the name the engine holds, so the name has to be set
    // to this entry's before saving.
    SetName(entry->GetName());
    Set(kCutoffID, 1357);
    SetTag(0, 2);
    SetTag(1, 5);
    SetTag(2, 0);
    Command(u"NID_SAVE_CURRENT_ZIRAZO_TO_LIBRARY_REQ");
    // A separate manager reads the file back from disk, so the check does not rest on what the
    // view or the library keeps in memory.
    RCPtr<LZirazoManager> reader;
    LZirazoManager::Create(reader, KXTest::TestEngineApplication::Instance().GetParamEngine());
    Array<LZirazoManager::ParamValue> values;
    ASSERT_EQ(reader->ReadZirazoFile(before->GetFilePath(), values), 0);
    reader->ReleaseInternalReferences();
    // Without this flag the test would pass if the file did not hold the cutoff at all, since the
    // comparison in the loop would not run.
    bool found = false;
    for (uint32_t i = 0; i < values.GetCount(); ++i)
        if (values.GetAt(i)->m_id == kCutoffID) {
            found = true;
            EXPECT_EQ(values.GetAt(i)->m_value.GetInt16(), 1357);
        }
    EXPECT_TRUE(found);
    // The entry is fetched again, because the descriptor held in "before" still describes the
    // state ahead of the save.
    const ConstRCPtr<LZirazoDescriptor> after = library->GetAt(3)->GetDescriptor();
    EXPECT_EQ(after->GetAuthor(), before->GetAuthor());
    EXPECT_EQ(after->GetNotes(), before->GetNotes());
    ASSERT_EQ(after->GetTags().GetCount(), 2u);
    EXPECT_EQ(*after->GetTags().GetAt(0), 2);
    EXPECT_EQ(*after->GetTags().GetAt(1), 5);
    ASSERT_EQ(modified->seen.size(), 1u);
    EXPECT_TRUE(modified->seen[0].first->GetDescriptor()->IsEqual(*before)) << "the entry as it was";
    EXPECT_EQ(modified->seen[0].second->GetDescriptor()->GetTags().GetCount(), 2u);
    EXPECT_EQ(modified->seen[0].second->GetDescriptor()->GetFilePath(), before->GetFilePath());
    EXPECT_TRUE(app->windowsAsked.empty());
}

TEST_F(DeviceViewLibraryTest, SaveZirazoOnTheFirstEntryOrAnUnknownNameOpensTheNewEntryDialog)
{
    const std::string firstFile = FileBytes(library->GetAt(0)->GetDescriptor()->GetFilePath());
    // Both names lead to the same dialog: the first entry is not overwritten by a save, and an
    // unknown name has no file to rewrite.
    for (const WideString& name : {library->GetAt(0)->GetName(), WideString(u"Not In The Library")}) {
        app->windowsAsked.clear();
        SetName(name);
        Set(kCutoffID, 2468);
        Command(u"NID_SAVE_CURRENT_ZIRAZO_TO_LIBRARY_REQ");
        EXPECT_EQ(app->windowsAsked, std::vector<std::string>{"dialogSaveZirazoToLibrary"}) << Text8(name);
    }
    // Cutoff 2468 was in the engine during both commands, so a write to the first entry's file
    // would show in its bytes.
    EXPECT_EQ(FileBytes(library->GetAt(0)->GetDescriptor()->GetFilePath()), firstFile);
    EXPECT_TRUE(modified->seen.empty());
    app->windowsAsked.clear();
    // The command for a new entry goes straight to the same dialog.
    Command(u"NID_SAVE_CURRENT_ZIRAZO_TO_NEW_LIBRAY_ENTRY_REQ");
    EXPECT_EQ(app->windowsAsked, std::vector<std::string>{"dialogSaveZirazoToLibrary"});
}

// The preset menu follows every name the instrument gives: "Save Zirazo" only for a later
// library entry, however often the name goes back and forth.
TEST_F(DeviceViewLibraryTest, ThePresetMenuOffersSaveZirazoForEachNameInTurn)
{
    const RCPtr<LControl> top = view->GetChildControl(WideString(u"topPanel"));
    ASSERT_TRUE(top);
    const RCPtr<LComboMenu> combo(dynamic_cast<LComboMenu*>(top->GetChildControl(WideString(u"comboMenu")).Get()));
    ASSERT_TRUE(combo && combo->GetPopupMenu());
    // Fetches the menu's descriptor on each call, since a name change may put another in its
    // place. A missing menu counts as not offering the item.
    auto offersSave = [&] {
        const RCPtr<LMenuDescriptor>& menu = combo->GetPopupMenu()->GetMenuDescriptor();
        for (uint32_t i = 0; menu && i < menu->GetItemCount(); ++i)
            if (menu->GetItem(i)->GetLabel() == WideString(u"Save Zirazo"))
                return true;
        return false;
    };
    // The order covers the changes that matter: later entry to unknown, unknown to unknown, one
    // later entry to another, and to the first entry and back.
    const std::pair<WideString, bool> names[] = {
        {library->GetAt(2)->GetName(), true},
        {WideString(u"Not In The Library"), false},
        {WideString(u"Nor This One"), false},
        {library->GetAt(3)->GetName(), true},
        {library->GetAt(2)->GetName(), true},
        {library->GetAt(0)->GetName(), false},
        {library->GetAt(2)->GetName(), true},
    };
    for (const auto& [name, expected] : names) {
        SetName(name);
        EXPECT_EQ(offersSave(), expected) << Text8(name);
        // The count shows that the item is added once and taken away again: 7 with "Save Zirazo"
        // and 6 without, even after several rounds.
        EXPECT_EQ(combo->GetPopupMenu()->GetMenuDescriptor()->GetItemCount(), expected ? 7u : 6u) << Text8(name);
    }
}

TEST_F(DeviceViewLibraryTest, SaveZirazoIntoAReadOnlyFolderShowsTheErrorAndChangesNothing)
{
    const RCPtr<LZirazoLibrary::Entry> entry = library->GetAt(2);
    const ConstRCPtr<LZirazoDescriptor> before = entry->GetDescriptor();
    const std::filesystem::path file(Text8(before->GetFilePath()));
    const std::string bytes = FileBytes(before->GetFilePath());
    const std::filesystem::path presets = file.parent_path();
    // The file itself a folder's place: the write cannot replace it, whoever runs the test.
    std::filesystem::rename(file, file.string() + ".kept");
    std::filesystem::create_directories(file / "inside");
    SetName(entry->GetName());
    Set(kCutoffID, 999);
    Command(u"NID_SAVE_CURRENT_ZIRAZO_TO_LIBRARY_REQ");
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Text8(boxes[0].caption), "Save Zirazo");
    // Compares pointers and not contents: after a failed write the library must still hold the
    // very same descriptor.
    EXPECT_EQ(library->GetAt(2)->GetDescriptor().Get(), before.Get());
    EXPECT_TRUE(modified->seen.empty());
    // The folder has to go before the file can take its name back. The library's file is then
    // whole again, which the byte comparison confirms.
    std::filesystem::remove_all(file);
    std::filesystem::rename(file.string() + ".kept", file);
    EXPECT_EQ(FileBytes(before->GetFilePath()), bytes);
    (void)presets;
}

TEST_F(DeviceViewLibraryTest, AModifiedCurrentEntryIsCopiedIntoTheEngineOnlyWhenItAloneIsSelected)
{
    const RCPtr<LLibrarianZirazosPanel> presets = AddPresetsTab();
    ASSERT_TRUE(presets);
    const RCPtr<LZirazoLibrary::Entry> entry = library->GetAt(3);
    SetName(entry->GetName());
    Array<uint8_t> two;
    two.Add(uint8_t(4));
    two.Add(uint8_t(7));
    // Changes the entry in the library without touching the engine. The result 3 is the entry's
    // position, so the change must leave it where it was.
    const auto modify = [&](const char16_t* author) {
        ASSERT_EQ(library->ModifyEntry(entry->GetName(),
            ConstRCPtr<LZirazoDescriptor>(LZirazoDescriptor::Create(entry->GetDescriptor()->GetFilePath(), WideString(author),
                                                                    WideString(u"Soft notes"), two, false))), 3);
    };
    // A marker in the third slot: the modified entry has just two tags, 4 and 7, so a copy into
    // the engine would turn this 9 into 0.
    SetTag(2, 9);
    // Two selected: nothing is copied. (The browser reselects the modified entry alone when it
    // hears of the change, so the device view is asked before the queue is drained.)
    presets->GetBrowser()->RebuildList({library->GetAt(3).Get(), library->GetAt(2).Get()});
    ASSERT_EQ(presets->GetBrowser()->GetSelectedEntries().GetCount(), 2u);
    modify(u"Two Selected");
    EXPECT_EQ(view->OnZirazoLibraryEntryModified(RCPtr<LNotificationDistributor>(center.Get()), RCPtr<LNotification>()), 1);
    DrainFor(50);
    EXPECT_EQ(Value(kZirazoFirstTagId + 2), 9);
    VariantFast author;
    engine->GetParamValue(LRootModuleEngine::ParamKey{kZirazoAuthorId, VariantFast()}, author);
    EXPECT_NE(Text8(ZirazoTextOf(author)), "Two Selected");
    // The current entry alone: tags, author and notes; two tags clear the third.
    center->ProcessQueue(false);
    // The first change has been drained by now and cannot be mistaken for this one. The selection
    // is set again because draining may have altered it.
    presets->GetBrowser()->RebuildList({library->GetAt(3).Get()});
    modify(u"Only One");
    center->ProcessQueue(false);
    DrainFor(50);
    EXPECT_EQ(Value(kZirazoFirstTagId), 4);
    EXPECT_EQ(Value(kZirazoFirstTagId + 1), 7);
    // The 9 is gone: slots beyond the entry's own tags are cleared and do not keep their old
    // value.
    EXPECT_EQ(Value(kZirazoFirstTagId + 2), 0);
    engine->GetParamValue(LRootModuleEngine::ParamKey{kZirazoAuthorId, VariantFast()}, author);
    EXPECT_EQ(Text8(ZirazoTextOf(author)), "Only One");
    VariantFast notes;
    engine->GetParamValue(LRootModuleEngine::ParamKey{kZirazoNotesId, VariantFast()}, notes);
    EXPECT_EQ(Text8(ZirazoTextOf(notes)), "Soft notes");
}

// ---------------------------------------------------------------- end to end with the instrument

// The loads the device view's preset manager announced.
class LoadCounter : public LNotificationClient {
public:
    // Does not look at the payload, so what is counted depends on the one notification the test
    // registers it for.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override { ++loads; }
    int loads = 0;
};

TEST_F(DeviceViewLibraryTest, AFactoryPresetFileLoadedSendsItsValuesToTheInstrument)
{
    const WideString path = library->GetAt(5)->GetDescriptor()->GetFilePath();
    // The expected values come from reading the file separately, so the instrument is compared
    // with the file and not with the engine.
    RCPtr<LZirazoManager> reader;
    LZirazoManager::Create(reader, KXTest::TestEngineApplication::Instance().GetParamEngine());
    Array<LZirazoManager::ParamValue> values;
    ASSERT_EQ(reader->ReadZirazoFile(path, values), 0);
    reader->ReleaseInternalReferences();
    // With the switch off the file's volume would be held back, and the instrument could rightly
    // differ from the file.
    SetUseVolume(true);
    DrainFor(50);
    ASSERT_EQ(view->LoadZirazoFile(path), 0);
    int compared = 0;
    for (uint32_t i = 0; i < values.GetCount(); ++i) {
        const auto& value = *values.GetAt(i);
        // Compares just 16-bit parameters with IDs from 6 to 159 for which the instrument has a
        // value; the others are skipped.
        if (value.m_id < 6 || value.m_id >= 160 || value.m_value.GetType() != VariantInt16 || !instrument.GetParamValue(int(value.m_id)))
            continue;
        ++compared;
        EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(int(value.m_id)) == std::optional<int16_t>(value.m_value.GetInt16()); }))
            << "parameter " << value.m_id;
    }
    // Keeps the test from passing on an empty comparison, should the filter above ever skip nearly
    // everything.
    EXPECT_GT(compared, 20);
}

TEST_F(DeviceViewLibraryTest, SteppingFiveTimesQuicklyLoadsOnlyThePresetStoppedOn)
{
    const RCPtr<LLibrarianZirazosPanel> presets = AddPresetsTab();
    ASSERT_TRUE(presets);
    ASSERT_GE(presets->SelectFirstZirazo(false), 0);
    const RCPtr<LoadCounter> counter(new LoadCounter());
    // Registered after the first selection, so the count starts from zero with the five steps.
    counter->RegisterNotification(RCPtr<LNotificationDistributor>(view->GetZirazoManager().Get()), NID_ZIRAZOFILE_PRE_LOAD);
    g_now = 5000000;
    SetHighResolutionTimeSource(&Now);
    for (int press = 0; press < 5; ++press) {
        ASSERT_GE(presets->SelectNextZirazo(true), 0);
        DrainFor(20);
        // The steps lie 60 ms apart, so each one starts the 250 ms again before it can run out.
        // After five steps 300 ms have gone by since the first, yet nothing has been loaded.
        g_now += 60000;
        view->OnIdle();
    }
    EXPECT_EQ(counter->loads, 0);
    // The clock is now more than 250 ms past the last step, so one idle call makes the single
    // load.
    g_now += 250001;
    view->OnIdle();
    EXPECT_EQ(counter->loads, 1);
    const auto selected = presets->GetBrowser()->GetSelectedEntries();
    ASSERT_EQ(selected.GetCount(), 1u);
    const std::string stoppedOn = Text8((*selected.GetAt(0))->GetName());
    // The browser's selection tells where the stepping stopped. The shown name follows through the
    // queue, so the test waits for it.
    EXPECT_TRUE(DrainUntil([&] { return Text8(view->GetCurrentZirazoName()) == stoppedOn; })) << Text8(view->GetCurrentZirazoName());
    EXPECT_EQ(view->GetIdleRequestCount(), 0);
    // Taken off while the view and its manager still exist, since the fixture's TearDown comes
    // after the test body.
    counter->UnregisterNotification(RCPtr<LNotificationDistributor>(view->GetZirazoManager().Get()), NID_ZIRAZOFILE_PRE_LOAD);
}

} // namespace
} // namespace KX::Testing
