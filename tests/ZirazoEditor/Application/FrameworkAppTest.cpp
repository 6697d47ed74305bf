// The framework application on its own: root windows, the exit request, the loop's handler and
// the queues.

#include "ShellTestSupport.h"

#include "KXFramework/ControlBase/Windowing/RootWindow.h"

using namespace ShellTest;
using namespace KX;

namespace {

// Checks LFrameworkApp without a program around it. BareApp gives fixed answers where the
// framework would ask the system (key states, message boxes, the default font, the loop) and
// records the keys and boxes it was asked for, so a test drives the framework's methods directly
// and reads the record back. Notifications travel through the application centre that
// LFrameworkApp hands out statically, so a test registers its app for a name before it posts that
// name.
class BareApp : public LFrameworkApp {
public:
    explicit BareApp(const ConstRCPtr<LStringTable>& strings = ConstRCPtr<LStringTable>())
        : LFrameworkApp(RCPtr<LControlFactory>(), strings)
    {
    }
    HRESULT GetKeyState(uint32_t key, bool& down, bool& toggled) override
    {
        asked.push_back(key);
        // GetMouseButtons asks for keys 1, 4 and 2, so the default of 0 matches none of them and
        // means that nothing is down.
        down = key == pressed;
        toggled = false;
        return S_OK;
    }
    int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t style) override
    {
        boxes.push_back({text, caption});
        lastStyle = style;
        return 0;
    }
    // The skin's default font needs the system's.
    HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const override
    {
        family = WideString(u"DejaVu Sans");
        size = 9.0f;
        style = 0;
        return S_OK;
    }
    int32_t RunMessageLoop() override
    {
        if (loopThrows)
            throw std::runtime_error("in the loop");
        return 0;
    }

    std::vector<uint32_t> asked;
    uint32_t pressed = 0;
    std::vector<std::pair<WideString, WideString>> boxes;
    uint32_t lastStyle = 0;
    bool loopThrows = false;
};

class PlainWindow : public LRootWindow {};

TEST(FrameworkApp, RootWindowsAreKeptOnceInOrder)
{
    RCPtr<BareApp> app(new BareApp());
    RCPtr<LRootWindow> first(new PlainWindow()), second(new PlainWindow()), stranger(new PlainWindow());
    EXPECT_EQ(app->AddRootWindow(first), 0);
    EXPECT_EQ(app->AddRootWindow(second), 1);
    // Adding a known window again gives back its old index: first sits at 0, so the answer is 0
    // and the count stays at 2.
    EXPECT_EQ(app->AddRootWindow(first), 0);
    EXPECT_EQ(app->GetRootWindowCount(), 2u);
    EXPECT_LT(app->RemoveRootWindow(stranger), 0);
    EXPECT_EQ(app->RemoveRootWindow(first), 0);
    // Removing index 0 closes the gap: second moves down from 1 to 0.
    EXPECT_EQ(app->GetRootWindowAt(0), second);
    EXPECT_FALSE(app->GetActiveRootWindow());
}

TEST(FrameworkApp, WithoutRootWindowsTheMouseButtonsComeFromTheKeyStates)
{
    RCPtr<BareApp> app(new BareApp());
    EXPECT_FALSE(app->GetActiveRootWindow());
    EXPECT_EQ(app->SetStatusText(u"text", false), E_FAIL);
    struct Case {
        uint32_t pressedKey;
        uint32_t buttons;
    };
    // Key numbers and button bits are not the same: key 4 gives bit 2 and key 2 gives bit 4.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{4, 2}, Case{2, 4}}) {
        app->pressed = c.pressedKey;
        EXPECT_EQ(app->GetMouseButtons(), c.buttons) << c.pressedKey;
    }
    // Four cases with three questions each make twelve entries; a key that is down does not cut
    // the questions short.
    EXPECT_EQ(app->asked, (std::vector<uint32_t>{1, 4, 2, 1, 4, 2, 1, 4, 2, 1, 4, 2}));
}

TEST(FrameworkApp, ExitRequestMarksTheExitForGoodAndOtherNamesAreIgnored)
{
    RCPtr<BareApp> app(new BareApp());
    app->RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetApplicationNotificationCenter()), u"NID_OTHER");
    app->RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetApplicationNotificationCenter()), NID_APP_EXIT_REQ);
    // This name is registered too, so the app's own handling has to ignore it, not a missing
    // registration.
    PostToApplicationCenter(u"NID_OTHER");
    app->ProcessQueuedEvents(false);
    EXPECT_FALSE(app->IsShuttingDown());
    PostToApplicationCenter(NID_APP_EXIT_REQ);
    EXPECT_FALSE(app->ProcessQueuedEvents(true));
    EXPECT_TRUE(app->IsShuttingDown());
    EXPECT_TRUE(app->CanCloseAppEditor());
}

TEST(FrameworkApp, ExceptionInTheLoopShowsTheStartupBoxOnceAndRequestsTheExit)
{
    StringTableEntries entries;
    // The table holds only the caption, so the box mixes both sources: its caption comes from
    // here, its text is the built-in English one.
    entries[WideString(u"STARTUP_ERROR_CAPTION")].strings[9] = u"Problem";
    RCPtr<BareApp> app(new BareApp(ConstRCPtr<LStringTable>(LStringTable::Create(entries))));
    app->RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetApplicationNotificationCenter()), NID_APP_EXIT_REQ);
    app->loopThrows = true;
    app->RunApplication();
    ASSERT_EQ(app->boxes.size(), 1u);
    EXPECT_EQ(app->boxes[0].first, WideString(u"The application encountered problems during startup and will now close."));
    EXPECT_EQ(app->boxes[0].second, WideString(u"Problem"));
    EXPECT_EQ(app->lastStyle, 0x10u);
    EXPECT_TRUE(app->IsShuttingDown());
}

TEST(FrameworkApp, StartupWithoutFactoryStillSucceedsAndShutdownReleasesTheServices)
{
    RCPtr<BareApp> app(new BareApp());
    EXPECT_EQ(app->RunApplicationStartup(), S_OK);
    EXPECT_TRUE(LNotification::IsPoolingEnabled());
    EXPECT_TRUE(app->GetGlobalHotKeyManager());
    EXPECT_EQ(app->RunApplicationShutdown(), S_OK);
    EXPECT_FALSE(app->GetGlobalHotKeyManager());
    EXPECT_FALSE(app->GetClipboard());
    EXPECT_EQ(LFrameworkApp::GetFrameworkApp(), app.Get());
    // The shut-down leaves the app registered as the framework's application; it is the end of the
    // last reference that clears the pointer.
    app = nullptr;
    EXPECT_EQ(LFrameworkApp::GetFrameworkApp(), nullptr);
}

} // namespace
