// The MIDI port choice and the manual buttons of the global settings panel: port lists become the
// combo boxes' items with the configured port chosen again, a chosen port is written to the user
// settings before the engine reconnects, and the manuals open through the desktop's opener (a
// scripted stand-in first on PATH) or, for a missing user guide, explain in a message box.

#include "GlobalSettingsTestSupport.h"

#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/System/LIniFileManager.h"
#include "tests/support/ScopedUserHome.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/WaitUntil.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace KX::Testing {
namespace {

// Records each reconnection and what the user settings held for the two ports at that moment.
class RecordingEngine : public LRootModuleEngine {
public:
    struct Connect {
        uint32_t device;
        bool retry;
        std::string inputPort, outputPort;
        bool operator==(const Connect&) const = default;
    };
    HRESULT ConnectToDevice(const VariantBase& device, bool retry) override
    {
        connects.push_back({device.GetUInt32(), retry, Setting(u"InputPortName"), Setting(u"OutputPortName")});
        return S_OK;
    }
    static std::string Setting(const char16_t* key)
    {
        KXTest::TestEngineApplication& app = KXTest::TestEngineApplication::Instance();
        WideString value;
        app.GetSettingsManager()->GetString(app.GetSettingsFiles(IEngineApplication::kUserSettings), WideString(key),
                                            WideString(), value);
        return Text8(value);
    }
    std::vector<Connect> connects;
};

class GlobalSettingsPortsManualsTest : public GlobalSettingsFixture {
protected:
    void SetUp() override
    {
        GlobalSettingsFixture::SetUp();
        KXTest::TestEngineApplication& app = KXTest::TestEngineApplication::Instance();
        settingsPath = (home.Path() / "UserSettings.ini").string();
        WideString path;
        path.AssignNarrow(settingsPath.c_str(), -1);
        ASSERT_GE(app.GetSettingsManager()->OpenSettingsFile(path, WideString(u"1_0_0"), WideString(u"Velmora"), settings), 0);
        app.SetUserSettingsFile(settings);
        app.SetEngine(engine.Get());
        app.TakeBoxes();
        panel = MakePanel();
        ASSERT_TRUE(panel);
    }
    // A box the panel told through the services its root handed it (the test application's).
    struct ToldBox {
        std::string text, caption;
        uint32_t type;
    };
    static std::vector<ToldBox> ToldBoxes()
    {
        std::vector<ToldBox> told;
        for (const auto& box : KXTest::TestEngineApplication::Instance().TakeBoxes())
            told.push_back({Text8(box.text), Text8(box.caption), box.type});
        return told;
    }
    void TearDown() override
    {
        KXTest::TestEngineApplication& app = KXTest::TestEngineApplication::Instance();
        app.SetEngine(nullptr);
        app.SetUserSettingsFile(nullptr);
        app.GetSettingsManager()->CloseSettingsFile(settings, false);
        GlobalSettingsFixture::TearDown();
    }
    // A stand-in for the desktop's opener, first on PATH, that writes its arguments one a line.
    std::filesystem::path InstallOpener()
    {
        const std::filesystem::path bin = home.Path() / "bin";
        const std::filesystem::path record = home.Path() / "opened.txt";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part'\n"
                                        << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        home.Set("PATH", bin.string() + ":" + std::getenv("PATH"));
        return record;
    }
    static std::string ReadAll(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Click(const RCPtr<LButton>& button) { button->OnLeftClick(EditorPanelsFixture::Click(0)); }

    KXTest::ScopedUserHome home;
    std::string settingsPath;
    IIniFileManager::Handle settings = nullptr;
    RCPtr<RecordingEngine> engine{new RecordingEngine()};
    RCPtr<LGlobalSettingsPanel> panel;
};

TEST_F(GlobalSettingsPortsManualsTest, AListHoldingTheConfiguredPortChoosesItWritesItAndReconnectsOnce)
{
    PostPortList(true, {u"Midi Through Port-0", u"Varn Brevandel", u"USB Keys"}, u"Varn Brevandel");
    KXTest::TestRootControl::DrainApplicationCenter();
    EXPECT_EQ(ItemTexts(*panel->GetInputPortComboBox()),
              (std::vector<std::string>{"Midi Through Port-0", "Varn Brevandel", "USB Keys"}));
    EXPECT_EQ(panel->GetInputPortComboBox()->GetSelectedIndex(), 1);
    EXPECT_EQ(Text8(panel->GetInputPortComboBox()->GetText()), "Varn Brevandel");
    // The name is in the settings when the reconnection starts.
    EXPECT_EQ(engine->connects, (std::vector<RecordingEngine::Connect>{{0, false, "Varn Brevandel", ""}}));
    EXPECT_TRUE(panel->GetOutputPortComboBox()->GetListBox()->GetItemCount() == 0) << "the other direction is untouched";

    // The same list again: the old items go (a selection change to -1, which does nothing), the
    // port is chosen again, written again and reconnected once more.
    PostPortList(true, {u"Midi Through Port-0", u"Varn Brevandel", u"USB Keys"}, u"Varn Brevandel");
    KXTest::TestRootControl::DrainApplicationCenter();
    EXPECT_EQ(ItemTexts(*panel->GetInputPortComboBox()).size(), 3u);
    EXPECT_EQ(engine->connects.size(), 2u);
}

TEST_F(GlobalSettingsPortsManualsTest, AListWithoutTheConfiguredPortLeavesNoChoiceAndNoReconnection)
{
    PostPortList(false, {u"Midi Through Port-0", u"USB Keys"}, u"Varn Brevandel");
    KXTest::TestRootControl::DrainApplicationCenter();
    EXPECT_EQ(ItemTexts(*panel->GetOutputPortComboBox()), (std::vector<std::string>{"Midi Through Port-0", "USB Keys"}));
    EXPECT_EQ(panel->GetOutputPortComboBox()->GetSelectedIndex(), -1);
    EXPECT_TRUE(engine->connects.empty());
    EXPECT_EQ(RecordingEngine::Setting(u"OutputPortName"), "");
}

TEST_F(GlobalSettingsPortsManualsTest, ChoosingAPortWritesItsKeyBeforeTheReconnection)
{
    PostPortList(false, {u"Varn Brevandel", u"USB Synth"}, u"Varn Brevandel");
    KXTest::TestRootControl::DrainApplicationCenter();
    engine->connects.clear();
    panel->GetOutputPortComboBox()->SetSelectedIndex(1);
    EXPECT_EQ(engine->connects, (std::vector<RecordingEngine::Connect>{{0, false, "", "USB Synth"}}));
    // The document keeps it when it is written out.
    ASSERT_GE(KXTest::TestEngineApplication::Instance().GetSettingsManager()->SaveSettingsFile(settings), 0);
    EXPECT_NE(ReadAll(settingsPath).find("USB Synth"), std::string::npos);
    EXPECT_NE(ReadAll(settingsPath).find("OutputPortName"), std::string::npos);
}

TEST_F(GlobalSettingsPortsManualsTest, AHardwareManualOpensItsAddressThroughTheOpener)
{
    const std::filesystem::path record = InstallOpener();
    for (const auto& [button, address] : {std::pair<uint32_t, const char16_t*>{0, LGlobalSettingsPanel::kEnglishManualAddress},
             {1, LGlobalSettingsPanel::kJapaneseManualAddress}}) {
        std::filesystem::remove(record);
        Click(panel->GetManualButton(button));
        ASSERT_TRUE(KXTest::WaitUntil([&] { return std::filesystem::exists(record); }, 5000)) << button;
        EXPECT_EQ(ReadAll(record), "1\n" + Text8(WideString(address)) + "\n") << "one argument: the address";
        EXPECT_NE(Text8(WideString(address)).find("varn.example/"), std::string::npos);
    }
}

TEST_F(GlobalSettingsPortsManualsTest, TheSoftwareManualOpensFromTheUserGuideFolder)
{
    const std::filesystem::path record = InstallOpener();
    const std::string guide = Text8(panel->GetSoftwareManualPath());
    EXPECT_EQ(std::filesystem::path(guide).filename(), "Brevandel Zirazo Editor Manual - v1.0.pdf");
    EXPECT_EQ(std::filesystem::path(guide).parent_path().filename(), "User Guide");
    std::filesystem::create_directories(std::filesystem::path(guide).parent_path());
    std::ofstream(guide) << "%PDF-1.4\n";
    Click(panel->GetManualButton(2));
    ASSERT_TRUE(KXTest::WaitUntil([&] { return std::filesystem::exists(record); }, 5000));
    EXPECT_EQ(ReadAll(record), "1\n" + guide + "\n");
}

TEST_F(GlobalSettingsPortsManualsTest, AMissingUserGuideExplainsItselfInAMessageBox)
{
    std::vector<ToldBox> boxes;
    Click(panel->GetManualButton(2));
    boxes = ToldBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The user guide failed to open.");
    EXPECT_EQ(boxes[0].caption, "Open User Guide Failed");
    EXPECT_EQ(boxes[0].type, 0u);
}

// Without the desktop's opener on PATH neither kind of manual can open, and each button says so.
TEST_F(GlobalSettingsPortsManualsTest, AManualWithoutAnOpenerExplainsItselfInAMessageBox)
{
    const std::filesystem::path emptyBin = home.Path() / "empty-bin";
    std::filesystem::create_directories(emptyBin);
    home.Set("PATH", emptyBin.string());
    const std::string guide = Text8(panel->GetSoftwareManualPath());
    std::filesystem::create_directories(std::filesystem::path(guide).parent_path());
    std::ofstream(guide) << "%PDF-1.4\n";
    std::vector<ToldBox> boxes;
    for (uint32_t button : {0u, 1u, 2u}) {
        boxes.clear();
        Click(panel->GetManualButton(button));
        boxes = ToldBoxes();
        ASSERT_EQ(boxes.size(), 1u) << button;
        EXPECT_NE(boxes[0].caption.find("Failed"), std::string::npos) << button;
        EXPECT_EQ(boxes[0].type, 0u) << button;
    }
    EXPECT_EQ(boxes[0].text, "The user guide failed to open.");
}

} // namespace
} // namespace KX::Testing

namespace KX::Testing {
namespace {

// An opener that is there but finds no way to open anything ("no method available", status 3)
// is told as a missing one is, in a box that names the manual; an opener that succeeds is not.
TEST_F(GlobalSettingsPortsManualsTest, AnOpenerEndingWithAnErrorIsToldInABoxNamingTheManual)
{
    const std::filesystem::path bin = home.Path() / "failing-bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    home.Set("PATH", bin.string() + ":" + std::getenv("PATH"));
    const std::string guide = Text8(panel->GetSoftwareManualPath());
    std::filesystem::create_directories(std::filesystem::path(guide).parent_path());
    std::ofstream(guide) << "%PDF-1.4\n";
    std::vector<ToldBox> boxes;
    const char* const named[] = {"English hardware manual", "Japanese hardware manual", "user guide"};
    for (uint32_t button : {0u, 1u, 2u}) {
        boxes.clear();
        Click(panel->GetManualButton(button));
        boxes = ToldBoxes();
        ASSERT_EQ(boxes.size(), 1u) << button;
        EXPECT_NE(boxes[0].text.find(named[button]), std::string::npos) << boxes[0].text;
    }
    InstallOpener();
    boxes.clear();
    Click(panel->GetManualButton(0));
    boxes = ToldBoxes();
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
}

} // namespace
} // namespace KX::Testing
