// The application object's services: folders, clocks, settings documents, fonts, cursors, the
// exit hot key and the start-up error texts.

#include "ShellTestSupport.h"

#include "Application/ProgramFolders.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/KeyNames.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/System/StartupErrorText.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/WaitUntil.h"

#include <filesystem>

using namespace ShellTest;
using namespace KX;
namespace fs = std::filesystem;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // Called by the tests and not by a SetUp, so a test can ask something before an application
    // exists, hand in a string table, or release one application and make another. The control
    // factory is null.
    RCPtr<TestApplication> Make(const RCPtr<LStringTable>& strings = RCPtr<LStringTable>())
    {
        return RCPtr<TestApplication>(new TestApplication(RCPtr<LControlFactory>(), strings, WideString(u"velmora")));
    }

    UserHome m_home;
    BoxRecorder m_boxes;
};

TEST_F(ApplicationTest, FoldersByIdUnderTheHome)
{
    RCPtr<TestApplication> application = Make();
    const std::string home = m_home / "home";
    struct Case {
        int32_t id;
        std::string expected;
    };
    // GetFolder must leave a real folder behind for ids 2 to 7. Id 1 gives a text that is no path
    // and is left out of that check.
    const Case cases[] = {
        {1, "::"},
        {2, home + "/.local/share/Varn/Velmora"},
        {3, home + "/.config/Varn/Velmora"},
        {4, home + "/Documents"},
        {5, home + "/Documents/Varn/Velmora"},
        {6, home + "/Documents/Varn/Velmora/Zirazos"},
        {7, home + "/Documents/Varn/Velmora/User Guide"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(application->GetFolder(c.id)), c.expected) << c.id;
        if (c.id > 1) {
            EXPECT_TRUE(fs::is_directory(c.expected)) << c.id;
        }
    }
    EXPECT_TRUE(fs::exists(ToUtf8(application->GetFolder(0)) + "/velmora_tests"));
    // 8 is the first id past the known ones. FAIL returns from the test and does not throw, so the
    // catch cannot take it for the expected error. The text, with its function name and line
    // number, is compared whole.
    try {
        application->GetFolder(8);
        FAIL() << "no folder 8";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Out of Range : Unknown Path ID. : KX::MFCFrameworkApp<LApplication>::GetFolder : "
                                   "ApplicationBaseWin : Line 582");
    }
}

// The documents folders are kept between asks (a library asks for the presets folder once per
// preset): another documents folder named in the environment is taken at once, and a presets folder
// removed while the editor runs is made again.
TEST_F(ApplicationTest, KeptDocumentsFoldersFollowTheEnvironmentAndAreMadeAgainWhenRemoved)
{
    RCPtr<TestApplication> application = Make();
    const std::string home = m_home / "home";
    EXPECT_EQ(ToUtf8(application->GetFolder(6)), home + "/Documents/Varn/Velmora/Zirazos");
    {
        // The end of the block ends this object's life and with it the variable, so the next ask
        // must give the first folder again and not the one kept from inside.
        KXTest::ScopedEnvironment elsewhere;
        elsewhere.Set("XDG_DOCUMENTS_DIR", home + "/Elsewhere");
        EXPECT_EQ(ToUtf8(application->GetFolder(6)), home + "/Elsewhere/Varn/Velmora/Zirazos");
        EXPECT_TRUE(fs::is_directory(home + "/Elsewhere/Varn/Velmora/Zirazos"));
    }
    EXPECT_EQ(ToUtf8(application->GetFolder(6)), home + "/Documents/Varn/Velmora/Zirazos") << "back";
    fs::remove_all(home + "/Documents/Varn");
    // The removal need not be noticed by the very next ask, so the folder is asked for until it is
    // there. The call belongs in the condition because the asking is what makes the folder again.
    EXPECT_TRUE(KXTest::WaitUntil([&] {
        return ToUtf8(application->GetFolder(6)) == home + "/Documents/Varn/Velmora/Zirazos"
               && fs::is_directory(home + "/Documents/Varn/Velmora/Zirazos");
    })) << "the removed folder was not made again";
}

TEST_F(ApplicationTest, ColonInTheCompanyBecomesAnUnderscoreInFoldersTwoAndThreeOnly)
{
    const std::string home = m_home / "home";
    // A slash is replaced as well: "Vel/mora" left as it is would become two folders, "Vel" and
    // "mora".
    EXPECT_EQ(ToUtf8(GetProgramFolderById(2, u"Va:rn", u"Vel/mora")), home + "/.local/share/Va_rn/Vel_mora");
    EXPECT_EQ(ToUtf8(GetProgramFolderById(3, u"Va:rn", u"Velmora")), home + "/.config/Va_rn/Velmora");
    RCPtr<TestApplication> application = Make();
    // Changed after the application was made, and the next ask already uses it. Folder 5 keeps the
    // colon.
    application->company = u"Va:rn";
    EXPECT_EQ(ToUtf8(application->GetFolder(5)), home + "/Documents/Va:rn/Velmora");
    EXPECT_TRUE(fs::is_directory(home + "/Documents/Va:rn/Velmora"));
}

// A global, because the clock source is a plain function and has no state of its own to keep the
// time in.
uint32_t g_fakeClock = 0;
uint32_t FakeClock() { return g_fakeClock; }

TEST_F(ApplicationTest, RunningTimeGoesOnAcrossTheClocksWrap)
{
    RCPtr<TestApplication> application = Make();
    // Set before the clock source is handed over, since running time counts from that moment. The
    // clock stands at 4294966296; 1500 more is 4294967796, which wraps to 500, and the unsigned
    // difference 500 - 4294966296 is again 1500, so GetTime gives 1.5.
    g_fakeClock = 0xFFFFFFFFu - 999; // one second before the wrap
    application->SetClockSource(&FakeClock);
    EXPECT_DOUBLE_EQ(application->GetTime(), 0.0);
    g_fakeClock += 1500;             // wrapped to 500
    EXPECT_DOUBLE_EQ(application->GetTime(), 1.5);
    g_fakeClock += 250;
    EXPECT_DOUBLE_EQ(application->GetTime(), 1.75);
    // GetTimeMs gives the clock's raw value, 500 + 250, and not the 1750 milliseconds that have
    // run.
    EXPECT_EQ(application->GetTimeMs(), 750u);
}

TEST_F(ApplicationTest, SettingsFilesOpenOnceAndOnlyTheTwoKnown)
{
    RCPtr<TestApplication> application = Make();
    const IIniFileManager::Handle user = application->GetSettingsFiles(1);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(application->GetSettingsFiles(1), user);
    EXPECT_NE(application->GetSettingsFiles(0), nullptr);
    EXPECT_NE(application->GetSettingsFiles(0), user);
    EXPECT_EQ(application->GetSettingsFiles(2), nullptr);
    EXPECT_EQ(application->GetSettingsFiles(-1), nullptr);
    // The release writes the changed documents into folders 3 and 2.
    application->GetSettingsManager()->SetInt(user, u"CurrentSkinIndex", 0);
    // Both documents are changed so that both have something to write. Id 1 is the one kept under
    // .config, id 0 the one under .local/share.
    application->GetSettingsManager()->SetInt(application->GetSettingsFiles(0), u"Seen", 1);
    application = nullptr;
    EXPECT_TRUE(fs::exists(m_home / "home/.config/Varn/Velmora/UserSettings.ini"));
    EXPECT_TRUE(fs::exists(m_home / "home/.local/share/Varn/Velmora/AppSettings.ini"));
}

TEST_F(ApplicationTest, NamesAndConstants)
{
    RCPtr<TestApplication> application = Make();
    EXPECT_EQ(application->GetCompanyName(), WideString(u"Varn"));
    EXPECT_EQ(application->GetProductName(), WideString(u"Velmora"));
    EXPECT_EQ(application->GetApplicationName(), application->GetProductName());
    EXPECT_EQ(application->GetSettingsVersion(), WideString(u"1_0_0"));
    EXPECT_EQ(application->GetMainControlName(), WideString(u"mainControl"));
    EXPECT_EQ(application->GetRendererType(), 1);
    EXPECT_FALSE(application->GetStatusBar());
    EXPECT_EQ(application->SetStatusText(u"busy", true), E_FAIL);
    // The global pointer names the living application and must be null again once that is
    // released, or callers would reach a destroyed object through it.
    EXPECT_EQ(GetEngineApplication(), static_cast<IEngineApplication*>(application.Get()));
    application = nullptr;
    EXPECT_EQ(GetEngineApplication(), nullptr);
}

TEST_F(ApplicationTest, DefaultFontIsSansSerifAtNinePoints)
{
    RCPtr<TestApplication> application = Make();
    // The family depends on the fonts of the system, so any name will do. Size and style start
    // with values that would fail, which shows that the call has written them.
    WideString family;
    float size = 0;
    int32_t style = -1;
    ASSERT_EQ(application->GetDefaultFont(family, size, style), S_OK);
    EXPECT_FALSE(family.IsEmpty());
    EXPECT_FLOAT_EQ(size, 9.0f);
    EXPECT_EQ(style, 0);
}

TEST_F(ApplicationTest, WithoutADisplayCursorsScreensAndMouseFallBack)
{
    RCPtr<TestApplication> application = Make();
    EXPECT_EQ(application->GetCursor(u"UI_CURSOR_HAND"), nullptr);
    EXPECT_EQ(SystemCursorForName(u"UI_CURSOR_HAND"), Platform::SystemCursor::Hand);
    EXPECT_EQ(SystemCursorForName(u"UI_CURSOR_APP_STARTING"), Platform::SystemCursor::AppStarting);
    EXPECT_EQ(SystemCursorForName(u"UI_CURSOR_ROTATE"), Platform::SystemCursor::Arrow);
    EXPECT_EQ(SystemCursorForName(u"ui_cursor_hand"), Platform::SystemCursor::Arrow);
    // Starts at 1 so that the width of 0 must come from the call. Without a display the virtual
    // screen is empty and still a success, while the work area and the mouse position fail.
    int32_t x = 1, y = 1, w = 1, h = 1;
    EXPECT_EQ(application->GetVirtualScreenRect(x, y, w, h), S_OK);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(application->GetWorkArea(x, y, w, h), E_FAIL);
    EXPECT_EQ(application->GetMouseButtons(), 0u);
    EXPECT_EQ(application->GetMousePosition(x, y), E_FAIL);
    LocalTimeRecord now;
    EXPECT_EQ(application->GetLocalTime(now), S_OK);
    EXPECT_GE(now.year, 2024);
}

TEST_F(ApplicationTest, StartupBindsAltF4ToTheExitRequestUnlessTheSkinBoundItFirst)
{
    RCPtr<TestApplication> application = Make();
    ASSERT_EQ(application->RunApplicationStartup(), S_OK);
    const KeyCode altF4 = ParseKeyCombination(WideString(u"Alt+VKEY_F4"));
    EXPECT_EQ(application->GetGlobalHotKeyManager()->GetHotKeyMap().FindNotification(altF4), WideString(NID_APP_EXIT_REQ));
    // Pooling is a static switch, not a property of one application. It has to be off once the
    // application is released, or it would carry over to whatever runs next.
    EXPECT_TRUE(LNotification::IsPoolingEnabled());
    EXPECT_TRUE(application->GetEngine() != nullptr);
    application->RunApplicationShutdown();
    application = nullptr;
    EXPECT_FALSE(LNotification::IsPoolingEnabled());

    // The skin's hot keys load first; a binding of Alt+F4 there keeps its notification.
    application = Make();
    HotKeyMap& keys = application->GetGlobalHotKeyManager()->GetHotKeyMap();
    // Bound before the start-up, as the skin's keys are; the start-up must then leave the key
    // alone.
    keys.AddKeyCode(altF4, WideString(u"NID_SOMETHING_ELSE"));
    ASSERT_EQ(application->RunApplicationStartup(), S_OK);
    EXPECT_EQ(keys.FindNotification(altF4), WideString(u"NID_SOMETHING_ELSE"));
    application->RunApplicationShutdown();
}

TEST_F(ApplicationTest, ExitRequestSetsTheFlagOnlyWhenTheApplicationAgrees)
{
    RCPtr<TestApplication> application = Make();
    ASSERT_EQ(application->RunApplicationStartup(), S_OK);
    application->canExit = false;
    // Posting only queues the request. ProcessQueuedEvents delivers it, so both calls are needed
    // before the flag is read.
    PostToApplicationCenter(NID_APP_EXIT_REQ);
    application->ProcessQueuedEvents(false);
    EXPECT_FALSE(application->IsShuttingDown());
    application->canExit = true;
    PostToApplicationCenter(NID_APP_EXIT_REQ);
    application->ProcessQueuedEvents(false);
    EXPECT_TRUE(application->IsShuttingDown());
    // Other names and empty payloads change nothing else.
    PostToApplicationCenter(u"NID_NOT_FOR_THE_APPLICATION");
    application->ProcessQueuedEvents(false);
    application->RunApplicationShutdown();
}

StringTableEntries ErrorTexts()
{
    StringTableEntries entries;
    // For 902 the number takes the place of %d and %% becomes one %, while %s stays as it is:
    // "Error ID 902 (%s, 100%)."
    entries[WideString(u"EXCEPTION_ID")].strings[9] = u"Error ID %d (%s, 100%%).";
    entries[WideString(u"STARTUP_ERROR")].strings[9] = u"Start-up failed.";
    return entries;
}

TEST_F(ApplicationTest, VersionErrorTextsComeFromTheApplicationsStringTableWhileItLives)
{
    // No application lives yet, so the built-in text is used. The same holds again after the
    // release below, which shows that the string table is let go together with the application.
    EXPECT_TRUE(GetStartupErrorText(902) ==
                u"The application encountered problems during startup and will now close.  (Error code = 902)");
    RCPtr<TestApplication> application = Make(LStringTable::Create(ErrorTexts()));
    EXPECT_EQ(ToUtf8(GetStartupErrorText(902)), "Error ID 902 (%s, 100%).");
    WideString text, caption;
    LFrameworkApp::GetStartupErrorTexts(application->GetApplicationStringTable(), text, caption);
    EXPECT_EQ(ToUtf8(text), "Start-up failed.");
    EXPECT_EQ(ToUtf8(caption), "Error"); // the table lacks the caption
    application = nullptr;
    EXPECT_TRUE(GetStartupErrorText(900) ==
                u"The application encountered problems during startup and will now close.  (Error code = 900)");
}

} // namespace
