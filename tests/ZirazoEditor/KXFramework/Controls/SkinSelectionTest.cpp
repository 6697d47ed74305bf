// The skin choice: the user's stored index at start-up (limited to the skins there are, a
// negative one taken as the first skin), the factory's index when nothing is stored, and a switch
// that re-skins the open windows in place, leaves the editors' windows alone, gives the active
// window its focus back and stores the choice.

#include "tests/ZirazoEditor/KXFramework/Controls/BasicControlsTestSupport.h"

#include "KXFramework/Application/SkinSelection.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/System/LIniFileManager.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Runs the application's start-up and its SetSkin against a real settings file in a temporary
// folder and windows on fake OS services. SettingsApp supplies the file, the wait cursor and the
// default font, and its switches take the file or the font away. The fixture registers the control
// classes, loads three skins, and closes the windows at the end. Tests set the factory's index or
// the stored one, open windows, switch, and then compare control objects, recorded invalidations,
// focus and the stored index. The variable here serves only by its address, as a recognisable
// cursor handle.
int g_waitCursor = 0;

// A framework application with a user settings file of its own.
class SettingsApp : public TestApp {
public:
    // The members below have their initial values before this body runs, so the manager exists and
    // the handle can be filled in here.
    explicit SettingsApp(const std::string& folder)
    {
        settings->OpenSettingsFile(WideString((folder + "/UserSettings.ini").c_str()), WideString(u"1_0_0"),
            WideString(u"Velmora"), userSettings);
    }
    RCPtr<LIniFileManager> GetSettingsManager() override { return settings; }
    // Null stands for a missing user settings file. Stored and Store use the handle directly, so a
    // test can still look into the file while the application is denied it.
    IIniFileManager::Handle GetSettingsFiles(int32_t which) override
    {
        return which == kUserSettingsFileKind && withUserSettings ? userSettings : nullptr;
    }
    void* GetCursor(const WideString& name) override
    {
        return name == WideString(u"UI_CURSOR_WAIT") ? &g_waitCursor : nullptr;
    }
    // On failure the output arguments stay untouched.
    HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const override
    {
        if (!defaultFontAvailable)
            return E_FAIL;
        return TestApp::GetDefaultFont(family, size, style);
    }

    // Returns false and leaves the value alone when the key is absent, so "nothing stored" can be
    // told from any stored number.
    bool Stored(int32_t& value)
    {
        if (!settings->HasKey(userSettings, WideString(kCurrentSkinIndexKey)))
            return false;
        settings->GetInt(userSettings, WideString(kCurrentSkinIndexKey), -100, value);
        return true;
    }
    // Nothing is limited here, which lets tests plant indexes such as 99 or -3.
    void Store(int32_t value) { settings->SetInt(userSettings, WideString(kCurrentSkinIndexKey), value); }

    RCPtr<LIniFileManager> settings{new LIniFileManager()};
    IIniFileManager::Handle userSettings = nullptr;
    bool withUserSettings = true;
    bool defaultFontAvailable = true;
};

RCPtr<LFontDescriptor> SkinFont(const char16_t* family, float size)
{
    RCPtr<LFontDescriptor> font(new LFontDescriptor());
    font->family = WideString(family);
    font->size = size;
    return font;
}

// Three skins of one window "main": skin A holds a panel "alpha", skin B a panel "beta", and both
// a focusable "field"; skin C has no "main" at all.
RCPtr<LApplicationDescriptor> ThreeSkins()
{
    // The two skins' windows differ in the fill and in the name of the second child; "field" keeps
    // its name and rect, so it is the child that survives a switch.
    const auto main = [](uint32_t fill, const char16_t* extra) {
        return WithChildren(Described(u"Test.Probe", u"main", FixedLayout(0, 0, 300, 200), TextLooks(fill, 0)),
            {Described(u"Test.Probe", u"field", FixedLayout(10, 10, 80, 20), TextLooks(0xFFFFFFFF, 0)),
                Described(u"Test.Probe", extra, FixedLayout(100, 10, 80, 20), TextLooks(0xFF808080, 0))});
    };
    const auto editor = [] { return Described(u"Test.Editor", u"editor", FixedLayout(0, 0, 200, 100)); };
    // Only skin B brings a font of its own; A and C leave the choice to the application's default
    // font.
    return Application({AppSkin(u"A", {main(0xFF203040, u"alpha"), editor()}),
        AppSkin(u"B", {main(0xFF604020, u"beta"), editor()}, {}, {}, SkinFont(u"DejaVu Serif", 12.0f)),
        AppSkin(u"C", {})});
}

class SkinSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        // The two names lead to different classes: the editor tests need TestControl for its count
        // of applied descriptors.
        factory->RegisterControlClass(WideString(u"Test.Probe"), &CreateControlInstance<ProbeControl>);
        factory->RegisterControlClass(WideString(u"Test.Editor"), &CreateControlInstance<TestControl>);
        factory->SetApplicationDescriptor(ThreeSkins());
    }
    void TearDown() override
    {
        // The root control is released first, then the window leaves the application, while the
        // fake services it points to still exist.
        for (const RCPtr<LRootWindow>& window : windows) {
            window->SetRootControl(RCPtr<LControl>());
            app->RemoveRootWindow(window);
        }
    }

    // A window of the application showing the control of that name from the active skin.
    RCPtr<LRootWindow> OpenWindow(KX::ControlTesting::FakeWindowOSServices& services, const char16_t* name)
    {
        // There is no renderer, so these tests see redraws as recorded invalidations rather than
        // pixels.
        RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), &services));
        services.client = {0, 0, 300, 200};
        window->CreateRootControl(WideString(name));
        app->AddRootWindow(window);
        // Kept so that TearDown can close the window even when a test stops early at a failed
        // ASSERT.
        windows.push_back(window);
        return window;
    }
    int32_t Startup()
    {
        // A failed EXPECT does not stop the test, so the index is returned even when the start-up
        // fails.
        EXPECT_EQ(app->RunApplicationStartup(), S_OK);
        return app->GetControlFactory()->GetCurrentSkin();
    }
    // The result -100 means that nothing is stored; no test stores that number itself.
    int32_t StoredIndex()
    {
        int32_t value = -100;
        return app->Stored(value) ? value : -100;
    }

    // Declared before the application, whose initialiser needs the folder's path.
    KXTest::TempFolder folder;
    // The windows' OS windows outlive them (TearDown closes the windows).
    KX::ControlTesting::FakeWindowOSServices first, second;
    RCPtr<SettingsApp> app{new SettingsApp(folder.Path().string())};
    std::vector<RCPtr<LRootWindow>> windows;
};

TEST_F(SkinSelectionTest, AStoredIndexPastTheLastSkinStartsWithTheLastSkin)
{
    app->Store(99);
    // With three skins the last index is 2, so 99 becomes 2 at start-up, and the corrected number
    // is written back.
    EXPECT_EQ(app->GetCurrentSkinIndex(), 99) << "read unchecked; the start-up limits it";
    EXPECT_EQ(Startup(), 2);
    EXPECT_EQ(StoredIndex(), 2);
}

TEST_F(SkinSelectionTest, WithoutAStoredIndexTheFactorysIndexIsUsedAndStored)
{
    app->GetControlFactory()->SetCurrentSkin(1);
    // Setting the factory's index alone stores nothing; the start-up does that.
    EXPECT_EQ(StoredIndex(), -100);
    EXPECT_EQ(Startup(), 1);
    EXPECT_EQ(StoredIndex(), 1);
}

TEST_F(SkinSelectionTest, NegativeIndexesMeanTheFirstSkinAndAreStoredAsZero)
{
    app->Store(-3);
    // Unlike an index that is too large, a negative one is already turned into 0 when it is read.
    EXPECT_EQ(app->GetCurrentSkinIndex(), 0);
    EXPECT_EQ(Startup(), 0);
    EXPECT_EQ(StoredIndex(), 0);

    // Moves away from skin 0 first, so that the result 0 can only come from the call with -3.
    app->GetControlFactory()->SetCurrentSkin(2);
    EXPECT_EQ(app->SetSkin(-3), S_OK);
    EXPECT_EQ(app->GetControlFactory()->GetCurrentSkin(), 0);
    EXPECT_EQ(StoredIndex(), 0);
}

// Covers both ways of having nothing stored: a file without the key, and no file at all. Both fall
// back to the factory's -1, which is then limited to 0.
TEST_F(SkinSelectionTest, ANegativeFactoryIndexWithNothingStoredGivesTheFirstSkin)
{
    app->GetControlFactory()->SetCurrentSkin(-1);
    EXPECT_EQ(app->GetCurrentSkinIndex(), 0);
    app->withUserSettings = false;
    EXPECT_EQ(app->GetCurrentSkinIndex(), 0);
}

TEST_F(SkinSelectionTest, WithoutAUserSettingsFileTheChoiceIsNeitherReadNorStored)
{
    // The 2 goes in through the direct handle. It must neither win over the factory's 1 nor be
    // replaced by the later switch to 0.
    app->Store(2);
    app->withUserSettings = false;
    app->GetControlFactory()->SetCurrentSkin(1);
    EXPECT_EQ(app->GetCurrentSkinIndex(), 1);
    EXPECT_EQ(app->SetSkin(0), S_OK);
    EXPECT_EQ(app->GetControlFactory()->GetCurrentSkin(), 0);
    EXPECT_EQ(StoredIndex(), 2);
}

TEST_F(SkinSelectionTest, TheDefaultFontIsTheSkinsFontElseTheSystemsOne)
{
    // Starting with skin B makes the second half meaningful: its font has to be replaced again
    // when skin A, which has none, takes over.
    app->SetSkin(1);
    ASSERT_TRUE(app->GetFont());
    EXPECT_EQ(Narrow(app->GetFont()->GetFace()), "DejaVu Serif");
    EXPECT_EQ(app->GetFont()->GetSize(), 12.0f);
    app->SetSkin(0);
    EXPECT_EQ(Narrow(app->GetFont()->GetFace()), "DejaVu Sans");
    EXPECT_EQ(app->GetFont()->GetSize(), 10.0f);
}

TEST_F(SkinSelectionTest, WithoutTheApplicationsDefaultFontTheSwitchThrowsAndTheStartupFails)
{
    app->defaultFontAvailable = false;
    // Skin B has its own font, yet the switch still throws, so the application's default font is
    // required for any skin tried here.
    const std::string error = ErrorText([&] { app->SetSkin(1); });
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The number 80004005 is E_FAIL in hexadecimal.
    EXPECT_EQ(error.rfind("Failed Result : KXRESULT = 80004005 : KX::LFrameworkApp::SetSkin", 0), 0u) << error;
    EXPECT_EQ(app->RunApplicationStartup(), E_FAIL);
}

TEST_F(SkinSelectionTest, ASwitchReskinsEachWindowInPlaceAndInvalidatesItsClientArea)
{
    app->GetControlFactory()->SetCurrentSkin(0);
    // Just one window may be active, since the wait cursor and the focus handling depend on it.
    second.active = false;
    const RCPtr<LRootWindow> one = OpenWindow(first, u"main");
    const RCPtr<LRootWindow> two = OpenWindow(second, u"main");
    const RCPtr<LControl> root = one->GetRootControl();
    const RCPtr<LControl> field = root->GetChildControl(WideString(u"field"));
    ASSERT_TRUE(root->GetChildControl(WideString(u"alpha")));
    // Opening the windows may have left records; after this, what is recorded comes from the
    // switch.
    first.ClearRecords();
    second.ClearRecords();

    EXPECT_EQ(app->SetSkin(1), S_OK);
    EXPECT_EQ(one->GetRootControl(), root) << "the root control keeps its object";
    EXPECT_EQ(root->GetChildControl(WideString(u"field")), field) << "children kept by name";
    EXPECT_FALSE(root->GetChildControl(WideString(u"alpha")));
    EXPECT_TRUE(root->GetChildControl(WideString(u"beta")));
    EXPECT_TRUE(two->GetRootControl()->GetChildControl(WideString(u"beta")));
    for (const auto* services : {&first, &second}) {
        ASSERT_FALSE(services->invalidatedRects.empty());
        // The last rectangle is checked, so smaller invalidations made while controls are replaced
        // do not matter.
        const RectT<int32_t> whole = services->invalidatedRects.back();
        EXPECT_EQ(whole.x, 0);
        EXPECT_EQ(whole.y, 0);
        EXPECT_EQ(whole.width, 300);
        EXPECT_EQ(whole.height, 200);
    }
    // The wait cursor showed on the active window and went again.
    ASSERT_GE(first.cursors.size(), 2u);
    EXPECT_EQ(first.cursors.front(), &g_waitCursor);
    EXPECT_NE(first.cursors.back(), &g_waitCursor);
}

TEST_F(SkinSelectionTest, AWindowTheNewSkinDoesNotDescribeKeepsItsLooksAndIsStillRedrawn)
{
    app->GetControlFactory()->SetCurrentSkin(0);
    const RCPtr<LRootWindow> window = OpenWindow(first, u"main");
    first.ClearRecords();
    // Skin C has no "main", so there is nothing to apply to the window. The switch still succeeds,
    // and "alpha" from skin A stays.
    EXPECT_EQ(app->SetSkin(2), S_OK);
    EXPECT_TRUE(window->GetRootControl()->GetChildControl(WideString(u"alpha")));
    EXPECT_FALSE(first.invalidatedRects.empty());
}

TEST_F(SkinSelectionTest, TheActiveWindowGetsItsFocusBackAndAnInactiveOneKeepsItsState)
{
    app->GetControlFactory()->SetCurrentSkin(0);
    KX::ControlTesting::FakeWindowOSServices& activeServices = first;
    KX::ControlTesting::FakeWindowOSServices& inactiveServices = second;
    inactiveServices.active = false;
    const RCPtr<LRootWindow> active = OpenWindow(activeServices, u"main");
    const RCPtr<LRootWindow> inactive = OpenWindow(inactiveServices, u"main");
    const RCPtr<LControl> activeField = active->GetRootControl()->GetChildControl(WideString(u"field"));
    const RCPtr<LControl> inactiveField = inactive->GetRootControl()->GetChildControl(WideString(u"field"));
    ASSERT_FALSE(Failed(activeField->SetFocus(true)));
    ASSERT_FALSE(Failed(inactiveField->SetFocus(true)));
    ASSERT_EQ(active->GetFocusControl(), activeField);
    ASSERT_EQ(inactive->GetFocusControl(), inactiveField);
    // Counted after the test's own SetFocus calls, so a later difference could come only from the
    // switch.
    const int32_t inactiveFocusCalls = inactiveServices.setFocusCount;

    app->SetSkin(1);
    EXPECT_EQ(active->GetFocusControl(), activeField) << "the focus is given back where it was";
    EXPECT_TRUE(activeField->HasFocus());
    // The inactive window is neither told it lost the focus nor given it back: its tree keeps the
    // focus where the re-skin of its root control leaves it (on the root, which held it).
    EXPECT_EQ(inactiveServices.setFocusCount, inactiveFocusCalls);
    ASSERT_TRUE(inactive->GetFocusControl());
    EXPECT_EQ(inactive->GetFocusControl()->GetRootWindowRef(), inactive);
}

TEST_F(SkinSelectionTest, TheEditorsWindowsKeepTheirLooks)
{
    // Both editor windows use the same control class behind different class names, so a different
    // outcome comes from the name alone.
    app->GetControlFactory()->RegisterControlClass(WideString(u"Framework.Skinning.ControlEditorDialog"),
        &CreateControlInstance<TestControl>);
    app->GetControlFactory()->SetCurrentSkin(0);
    KX::ControlTesting::FakeWindowOSServices& editorServices = first;
    KX::ControlTesting::FakeWindowOSServices& otherServices = second;
    // This is a reference to the factory's own entry. Assigning to it below changes what the next
    // window is built from, while the plain window, opened before that, keeps the Test.Editor
    // descriptor.
    RCPtr<LControlDescriptor>& editor = app->GetControlFactory()->FindControlDescriptor(WideString(u"editor"), {});
    ASSERT_TRUE(editor);
    const RCPtr<LRootWindow> plain = OpenWindow(otherServices, u"editor");
    editor = Described(u"Framework.Skinning.ControlEditorDialog", u"editor", FixedLayout(0, 0, 200, 100));
    const RCPtr<LRootWindow> controlEditor = OpenWindow(editorServices, u"editor");
    auto* editorRoot = dynamic_cast<TestControl*>(controlEditor->GetRootControl().Get());
    auto* plainRoot = dynamic_cast<TestControl*>(plain->GetRootControl().Get());
    ASSERT_TRUE(editorRoot && plainRoot);
    // Creating the windows already applies descriptors, so the checks compare with these counts
    // and not with zero.
    const int editorApplied = editorRoot->applied, plainApplied = plainRoot->applied;
    editorServices.ClearRecords();

    app->SetSkin(1);
    EXPECT_EQ(editorRoot->applied, editorApplied);
    EXPECT_TRUE(editorServices.invalidatedRects.empty());
    // The counterpart proves that the switch did reach the open windows, and that it applied the
    // new descriptor exactly once.
    EXPECT_EQ(plainRoot->applied, plainApplied + 1);
}

} // namespace
} // namespace KX::Testing
