// The application descriptor editor in a real window under Xvfb, made from the shipped editors'
// skin: opening once, the title, re-activating the running skin, the closing question and the
// writing of the skin files into a temporary skin source folder. The skins and children lists
// are stand-ins of the test's own that the dialog reaches through its panel calls.

#include "SkinEditorWindowTestSupport.h"

#include "KXFramework/Application/FrameworkClasses.h"
#include "KXFramework/Application/RootWindowCalls.h"
#include "KXFramework/ControlBase/ControlFactory.h"
#include "KXFramework/ControlBase/JsonSkinStorageBackend.h"
#include "KXFramework/Controls/AppEditDlg.h"
#include "KXFramework/Controls/SkinUtils.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace KX::Testing {
namespace {

// The skins list: the selected row is whatever the test says.
class StandInSkinsPanel : public LPanel {
public:
    using LPanel::LPanel;
    // Filled by the setSkinList call that SetUp installs, so the dialog, not the test, decides
    // which descriptor the rows come from.
    RCPtr<LApplicationDescriptor> descriptor;
    // -1 stands for no selection. The dialog reads this value through the selectedIndex call.
    int32_t selected = -1;
    // A missing descriptor, a negative index or one past the end gives a null pointer. With two
    // skins, rows 0 and 1 give a skin and row 2 gives null.
    RCPtr<LAppSkin> Selected() const
    {
        if (!descriptor || selected < 0 || uint32_t(selected) >= descriptor->GetAppSkins().GetCount())
            return RCPtr<LAppSkin>();
        return *descriptor->GetAppSkins().GetAt(uint32_t(selected));
    }
    // The user picks a row, or edits the list.
    void Select(int32_t index)
    {
        // The index is stored before the notification goes out, so a handler that asks back
        // through the panel calls sees the new row.
        selected = index;
        SendControlNotification(NID_SELECTION_CHANGE, ConstRCPtr<LRefCountedObject>());
    }
    // Reports a changed value and leaves the selected row as it is.
    void Edit() { SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>()); }
};

class StandInChildrenPanel : public LPanel {
public:
    using LPanel::LPanel;
    RCPtr<LAppSkin> skin;
};

// Replaces the parts of the application that would wait for a user or switch skins: message boxes
// are answered from a script and activations are recorded, so a test can check both afterwards.
class AppEditorApp : public SkinEditorWindowApp {
public:
    int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t) override
    {
        questions.push_back(ToUtf8(caption) + ": " + ToUtf8(text));
        // A question without a scripted answer counts as Cancel, so an unexpected box cannot hang
        // the test. The box is recorded before this check and still shows up in the count.
        if (answers.empty())
            return DialogResults::kCancel;
        const int32_t answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int32_t GetCurrentSkinIndex() override { return runningSkin; }
    HRESULT SetSkin(int32_t index) override
    {
        // The index is recorded and nothing is switched, so runningSkin stays 0 however often a
        // skin is activated.
        activated.push_back(index);
        return S_OK;
    }
    std::vector<std::string> questions;
    std::deque<int32_t> answers;
    std::vector<int32_t> activated;
    int32_t runningSkin = 0;
};

// The skin source folder is set before the application (and so its factory) is made.
struct SkinSourceFolder {
    // The member folder is constructed before this body runs, so its path already exists here.
    SkinSourceFolder() { SkinUtils::SetSkinFolder(FromUtf8(folder.Path().string())); }
    // The body of a destructor runs before the members are destroyed, so the setting is cleared
    // while the folder still exists.
    ~SkinSourceFolder() { SkinUtils::SetSkinFolder(WideString()); }
    KXTest::TempFolder folder;
};

// Counts NID_APP_EDITS_EXPORTED on the application center.
class ExportListener : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        // Both names are wrapped in WideString so that their text is compared and not their
        // addresses.
        if (notification && WideString(notification->GetName().GetConstBuffer()) == WideString(NID_APP_EDITS_EXPORTED))
            ++count;
    }
    HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name) override
    {
        return RemoveRegistration(distributor, name);
    }
    int count = 0;
};

class AppEditDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // DISPLAY is tested first, so no window is attempted without it. GTEST_SKIP leaves SetUp
        // at once and the test body is not run, but TearDown still is, and so it has to cope with
        // a half-made fixture.
        if (std::getenv("DISPLAY") == nullptr || OpenMainWindow(*app, 20, 20) == nullptr)
            GTEST_SKIP() << "no display for windows";
        RCPtr<LControlFactory> factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(u"Framework.DiaplogAppSkinEditor.SkinsPanel"),
            &LControl::Create<StandInSkinsPanel>);
        factory->RegisterControlClass(WideString(u"Framework.AppChildrenPanel"), &LControl::Create<StandInChildrenPanel>);
        // Plain panels stand in for the program's classes, so that the classes document can be written.
        ASSERT_TRUE(LoadShippedWithStandIns(*factory));
        AppEditorPanelCalls calls;
        calls.setSkinList = [](LControl& panel, const RCPtr<LApplicationDescriptor>& descriptor) {
            dynamic_cast<StandInSkinsPanel&>(panel).descriptor = descriptor;
            return S_OK;
        };
        calls.selectedSkin = [](LControl& panel) { return dynamic_cast<StandInSkinsPanel&>(panel).Selected(); };
        calls.selectedIndex = [](LControl& panel) { return dynamic_cast<StandInSkinsPanel&>(panel).selected; };
        calls.setChildrenSkin = [](LControl& panel, const RCPtr<LAppSkin>& skin) {
            dynamic_cast<StandInChildrenPanel&>(panel).skin = skin;
            return S_OK;
        };
        // The calls are set on the class and not on one dialog, so they outlast a test until
        // TearDown puts an empty set back.
        LAppEditDlg::SetPanelCalls(calls);
        // Open() posts its request to this same center. Without this registration the application
        // would not hear it and no editor would appear.
        app->RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetApplicationNotificationCenter()),
            NID_OPEN_APP_EDITOR_REQ, 0);
        exports->RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetApplicationNotificationCenter()),
            NID_APP_EDITS_EXPORTED, 0);
    }
    void TearDown() override
    {
        // Comes first because a test that stopped at a failed assertion may have left the bare
        // factory in place.
        RestoreSkinFolder();
        if (const RCPtr<LAppEditDlg> open = LAppEditDlg::GetOpenEditor()) {
            // Replaces any leftover answers with a single No, so an editor with unsaved changes
            // closes without writing.
            app->answers.assign({DialogResults::kNo});
            open->TryClose();
        }
        OSWindowRegistry::Get().DestroyAll();
        LAppEditDlg::SetPanelCalls(AppEditorPanelCalls());
    }
    void Drain()
    {
        // Handling one event can queue another or destroy a window, so several rounds are run. The
        // fixed number keeps the loop from running forever.
        for (int round = 0; round < 4; ++round) {
            app->ProcessQueuedEvents(false);
            OSWindowRegistry::Get().DeleteDestroyedWindows();
        }
    }
    RCPtr<LAppEditDlg> Open()
    {
        RCPtr<LNotification> request;
        LNotification::Create(request, NID_OPEN_APP_EDITOR_REQ, ConstRCPtr<LRefCountedObject>());
        LFrameworkApp::GetApplicationNotificationCenter()->PostNotification(request);
        Drain();
        // Null if the request opened nothing, so callers assert the result before using it.
        return LAppEditDlg::GetOpenEditor();
    }
    RCPtr<StandInSkinsPanel> Skins(const RCPtr<LAppEditDlg>& dialog)
    {
        const RCPtr<LControl>& both = dialog->GetChildControl(LControl::Text(u"panelSkinAndFont"));
        return RCPtr<StandInSkinsPanel>(
            both ? dynamic_cast<StandInSkinsPanel*>(both->GetChildControl(LControl::Text(u"panelSkins")).Get()) : nullptr);
    }
    RCPtr<LTextBox> NameBox(const RCPtr<LAppEditDlg>& dialog)
    {
        const RCPtr<LControl>& panel = dialog->GetChildControl(LControl::Text(u"panelAppName"));
        return RCPtr<LTextBox>(panel ? dynamic_cast<LTextBox*>(panel->GetChildControl(LControl::Text(u"textBox")).Get())
                                     : nullptr);
    }
    // Types a name and leaves the box: the box's validation runs.
    void Rename(const RCPtr<LAppEditDlg>& dialog, const WideString& name)
    {
        const RCPtr<LTextBox> box = NameBox(dialog);
        // A failed assertion here leaves this helper and not the calling test, which goes on with
        // the old name.
        ASSERT_TRUE(box);
        box->SetText(name, false);
        box->Validate();
    }
    // The skin source folder unset as the program runs without one: the factory, made without
    // a folder, refuses to save.
    void UnsetSkinFolder()
    {
        SkinUtils::SetSkinFolder(WideString());
        // Kept before the swap so that RestoreSkinFolder can put the same factory back. The bare
        // one gets the same descriptor, so renames made so far remain visible through AppName().
        keptFactory = app->GetControlFactory();
        RCPtr<LControlFactory> bare = LControlFactory::Create(WideString(u"bare"));
        bare->SetApplicationDescriptor(keptFactory->GetApplicationDescriptor());
        app->SetControlFactory(bare);
    }
    // May be called repeatedly: the factory is swapped back if one was kept, and the pointer is
    // then cleared. The closing test calls it and TearDown calls it again.
    void RestoreSkinFolder()
    {
        SkinUtils::SetSkinFolder(FromUtf8(source.folder.Path().string()));
        if (keptFactory)
            app->SetControlFactory(keptFactory);
        keptFactory = nullptr;
    }
    std::string Title(const RCPtr<LAppEditDlg>& dialog) { return ToUtf8(dialog->GetText()); }
    // Reads the name from the factory's descriptor and not from the dialog, so a test can tell
    // whether an edit has reached the factory.
    std::string AppName() { return ToUtf8(app->GetControlFactory()->GetApplicationDescriptor()->GetName()); }

    // Members are made in the order of declaration and destroyed in reverse. This one must stay
    // above app, so that the folder is set before the application exists and is removed after it
    // has been released.
    SkinSourceFolder source;
    RCPtr<LControlFactory> keptFactory;
    // The plain pointer gives access to the recorded questions and activations, while appHolder
    // below keeps the object alive.
    AppEditorApp* app = new AppEditorApp();
    RCPtr<LFrameworkApp> appHolder{app};
    RCPtr<ExportListener> exports{new ExportListener()};
};

TEST_F(AppEditDlgTest, TheOpenRequestTwiceGivesOneEditorWindow)
{
    const uint32_t before = app->GetRootWindowCount();
    const RCPtr<LAppEditDlg> first = Open();
    ASSERT_TRUE(first) << "the shipped editors' skin holds the dialog";
    EXPECT_EQ(Open(), first);
    // Two requests add one root window in all, so the second did not open a hidden duplicate.
    EXPECT_EQ(app->GetRootWindowCount(), before + 1);
    EXPECT_EQ(Title(first), "Edit Application: " + AppName()) << "no change yet, no mark";
    EXPECT_FALSE(first->IsSelectedSkinRunning()) << "nothing selected yet";

    const RectT<int32_t> rect = first->GetRootWindowRef()->GetWindowRect();
    // Events are handled and invalid windows painted before the pixels are read, or the picture
    // could show an unpainted window.
    app->ProcessQueuedEvents(true);
    OSWindowRegistry::Get().PaintInvalidWindows();
    WriteScreenshot(Platform::ReadScreenPixels(first->GetRootWindowRef()->GetOSServices()->GetNativeHandle(), rect.x,
                        rect.y, rect.width, rect.height),
        rect.width, rect.height, "appedit-open", "appedit-1");
}

TEST_F(AppEditDlgTest, ARenameMarksTheTitleAndAnEmptiedNameReverts)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    const std::string original = AppName();
    Rename(dialog, u"X");
    EXPECT_EQ(Title(dialog), "Edit Application: X(*)");
    EXPECT_EQ(AppName(), "X") << "the factory holds the working copy";
    // The empty name is refused when the box validates. The mark stays because X still differs
    // from the saved name.
    Rename(dialog, u"");
    EXPECT_EQ(ToUtf8(NameBox(dialog)->GetText()), "X") << "the box shows the previous name again";
    EXPECT_EQ(Title(dialog), "Edit Application: X(*)");
    // The mark follows the comparison with the saved state, not the fact that something was
    // edited, so renaming to X and back clears it.
    Rename(dialog, FromUtf8(original));
    EXPECT_EQ(Title(dialog), "Edit Application: " + original) << "back to the saved name, no mark";
}

TEST_F(AppEditDlgTest, AnEditReactivatesTheRunningSkinOnly)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    const RCPtr<StandInSkinsPanel> skins = Skins(dialog);
    ASSERT_TRUE(skins);
    // The steps below need row 0, the running skin, and row 1, a different one.
    ASSERT_GE(dialog->GetWorkingDescriptor()->GetAppSkins().GetCount(), 2u);
    // Set directly, without a notification: the panel now reports row 0, which equals the running
    // index, but the dialog has not been told of a selection.
    skins->selected = 0;
    skins->Edit();
    EXPECT_TRUE(app->activated.empty()) << "before a selection the running skin is not known to be shown";
    skins->Select(1);
    skins->Edit();
    EXPECT_TRUE(app->activated.empty()) << "another skin is only handed to the factory";
    EXPECT_EQ(app->GetControlFactory()->GetApplicationDescriptor(), dialog->GetWorkingDescriptor());
    skins->Select(0);
    EXPECT_TRUE(dialog->IsSelectedSkinRunning());
    skins->Edit();
    // Exactly one entry: the edit activated skin 0, and selecting the row before it activated
    // nothing.
    EXPECT_EQ(app->activated, std::vector<int32_t>{0});
}

struct ClosingCase {
    const char* name;
    bool edit;
    std::vector<int32_t> answers;
    bool folderSet;
    bool closes;
    // Counts every message box, including the one that reports a failed write.
    size_t questions;
    bool written;
};

class AppEditDlgClosingTest : public AppEditDlgTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(AppEditDlgClosingTest, ClosingAsksAndWritesAsAnswered)
{
    const ClosingCase& c = GetParam();
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    if (c.edit)
        Rename(dialog, u"Renamed");
    // Comes after opening and renaming, since the bare factory takes over the descriptor as it is
    // at this moment.
    if (!c.folderSet)
        UnsetSkinFolder();
    app->answers.assign(c.answers.begin(), c.answers.end());
    const bool closed = app->CanCloseAppEditor();
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(app->questions.size(), c.questions);
    if (c.questions > 0)
        EXPECT_EQ(app->questions.front(),
            "Save Changes: The Appplication Descriptor has unsaved changes. Would you like to save ?");
    // Built from the temporary folder itself, so the path is right even while the skin folder is
    // unset.
    const std::filesystem::path written = source.folder.Path() / "AppSkins" / "Application.dsc";
    EXPECT_EQ(std::filesystem::exists(written), c.written);
    // Queued notifications must be delivered before the export count is read.
    Drain();
    EXPECT_EQ(exports->count, c.written ? 1 : 0);
    EXPECT_EQ(LAppEditDlg::GetOpenEditor() ? 1 : 0, c.closes ? 0 : 1);
    if (!c.closes) {
        EXPECT_EQ(Title(dialog), "Edit Application: Renamed(*)") << "the edits stay unsaved";
    }
    RestoreSkinFolder();
}

// In the last case Yes answers the save question, the write fails without a folder, and the
// failure box finds no answer left and gets Cancel. That makes two questions, no file and an
// editor that stays open.
INSTANTIATE_TEST_SUITE_P(Answers, AppEditDlgClosingTest,
    ::testing::Values(ClosingCase{"NoChangeNoQuestion", false, {}, true, true, 0, false},
        ClosingCase{"YesWritesAndCloses", true, {DialogResults::kYes}, true, true, 1, true},
        ClosingCase{"NoClosesWithoutWriting", true, {DialogResults::kNo}, true, true, 1, false},
        ClosingCase{"CancelStopsTheExit", true, {DialogResults::kCancel}, true, false, 1, false},
        ClosingCase{"AFailedWriteKeepsTheEditorOpen", true, {DialogResults::kYes}, false, false, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppEditDlgTest, WritingClearsTheMarkAndAFailedWriteKeepsIt)
{
    // This early failure shows no message box; the count of one question further down includes it.
    EXPECT_EQ(WriteSkinFiles(), E_FAIL) << "no editor open";
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    Rename(dialog, u"Renamed");

    UnsetSkinFolder();
    const HRESULT failed = WriteSkinFiles();
    EXPECT_LT(failed, 0) << "the failure is reported";
    // An assertion that stops the test, because the next lines read the first question.
    ASSERT_EQ(app->questions.size(), 1u);
    EXPECT_NE(app->questions[0].find("Writing Skin Files: "), std::string::npos);
    // 0x80004005 is the value of E_FAIL, so the box names the error code as well as the failed
    // step.
    EXPECT_NE(app->questions[0].find("0x80004005"), std::string::npos) << app->questions[0];
    EXPECT_EQ(Title(dialog), "Edit Application: Renamed(*)");
    Drain();
    EXPECT_EQ(exports->count, 0);

    // Brings back the folder and the first factory. The rename survives, as both factories share
    // the descriptor.
    RestoreSkinFolder();
    EXPECT_EQ(WriteSkinFiles(), S_OK);
    // The written name has become the saved state, so the title keeps Renamed and loses the mark.
    EXPECT_EQ(Title(dialog), "Edit Application: Renamed");
    EXPECT_TRUE(std::filesystem::exists(source.folder.Path() / "AppSkins" / "Application.dsc"));
    EXPECT_TRUE(std::filesystem::exists(source.folder.Path() / "AppSkins" / "Application.classes"));
    Drain();
    // One notification for two attempts with the editor open: the failed one announced nothing.
    EXPECT_EQ(exports->count, 1);
}

} // namespace
} // namespace KX::Testing
