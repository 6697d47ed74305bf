// The application descriptor editor in a real window under Xvfb, made from the shipped editors'
// skin: opening once, the title, re-activating the running skin, the closing question and the
// writing of the skin files into a temporary skin source folder, the localisation spreadsheet
// commands over a stand-in file chooser. The skins and children lists are stand-ins of the
// test's own that the dialog reaches through its panel calls, except where the real panels show.

#include "SkinEditorWindowTestSupport.h"

#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Application/RootWindowCalls.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/SkinEditor/AppChildrenPanel.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/SkinEditor/AppSkinsPanel.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/Controls/Menu/ComboMenu.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/SkinEditor/LocalizationSheet.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/FileChooserStandIn.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace KX::Testing {
namespace {

// The skins list: the selected row is whatever the test says.
class StandInSkinsPanel : public LPanel {
public:
    using LPanel::LPanel;
    // Set through the setSkinList call that the fixture installs, not by the test itself.
    RCPtr<LApplicationDescriptor> descriptor;
    int32_t selected = -1;
    // Gives an empty pointer without a descriptor, with nothing selected (-1) and with an index
    // past the end. The sign is tested before the cast, since -1 would turn into a huge unsigned
    // number.
    RCPtr<LAppSkin> Selected() const
    {
        if (!descriptor || selected < 0 || uint32_t(selected) >= descriptor->GetAppSkins().GetCount())
            return RCPtr<LAppSkin>();
        return *descriptor->GetAppSkins().GetAt(uint32_t(selected));
    }
    // The user picks a row, or edits the list.
    void Select(int32_t index)
    {
        // The index is stored before the message goes out, because the dialog reads it back
        // through the panel calls while it handles the message.
        selected = index;
        SendControlNotification(NID_SELECTION_CHANGE, ConstRCPtr<LRefCountedObject>());
    }
    // Changes no data: it sends just the message that the real list would send after an edit.
    void Edit() { SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>()); }
};

// Does nothing but remember the skin that the dialog hands over through setChildrenSkin.
class StandInChildrenPanel : public LPanel {
public:
    using LPanel::LPanel;
    RCPtr<LAppSkin> skin;
};

// An application whose outside world is under the test's control: message boxes are answered from
// a queue, the documents folder is a temporary one, and skin activations are written down instead
// of carried out.
class AppEditorApp : public DialogWindowApp {
public:
    HRESULT CreateRootWindowByName(const WideString& name, const RCPtr<LAppSkin>& skin, uint32_t options,
                                   RCPtr<LRootWindow>& window) override
    {
        // Names the framework's own version explicitly, so that whatever DialogWindowApp does for
        // this call is passed over.
        return LFrameworkApp::CreateRootWindowByName(name, skin, options, window);
    }
    HRESULT CreateRootWindow(const ConstRCPtr<LControlDescriptor>& descriptor, uint32_t options,
                             RCPtr<LRootWindow>& window) override
    {
        window = ApplicationWindows::CreateRootWindow(*this, descriptor, options);
        // The function that makes the window reports failure by an empty pointer, which becomes a
        // result code here.
        return window ? S_OK : E_FAIL;
    }
    // Opens no box: it notes "caption: text" and takes the next prepared answer. With no answer
    // left it says Cancel, so a question the test did not expect neither blocks the run nor lets a
    // close go through.
    int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t) override
    {
        questions.push_back(ToUtf8(caption) + ": " + ToUtf8(text));
        if (answers.empty())
            return DialogResults::kCancel;
        const int32_t answer = answers.front();
        answers.pop_front();
        return answer;
    }
    WideString GetFolder(int32_t id) override
    {
        folders.push_back(id);
        // Folder 4 is the one the spreadsheet commands ask for. The request is noted first, so a
        // test can see which folder was wanted even when the result is empty.
        return id == 4 ? FromUtf8(documents.Path().string()) : WideString();
    }
    int32_t GetCurrentSkinIndex() override { return runningSkin; }
    HRESULT SetSkin(int32_t index) override
    {
        // Just notes the index and leaves runningSkin as it is; a test that wants another running
        // skin sets that field itself.
        activated.push_back(index);
        return S_OK;
    }
    std::vector<std::string> questions;
    std::deque<int32_t> answers;
    std::vector<int32_t> activated;
    std::vector<int32_t> folders;
    int32_t runningSkin = 0;
    KXTest::TempFolder documents;
};

// The skin source folder is set before the application (and so its factory) is made.
struct SkinSourceFolder {
    // The member folder is built before this body runs, so its path already exists here.
    SkinSourceFolder() { SkinUtils::SetSkinFolder(FromUtf8(folder.Path().string())); }
    // The body runs before the member is destroyed, so the setting is cleared while the folder is
    // still there and does not point to a removed path.
    ~SkinSourceFolder() { SkinUtils::SetSkinFolder(WideString()); }
    KXTest::TempFolder folder;
};

// Counts NID_APP_EDITS_EXPORTED on the application center.
class ExportListener : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        // Both names are wrapped in strings so that their characters are compared and not their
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
        // Without a display, or without a main window, the test is skipped, since the dialog needs
        // a real window.
        if (std::getenv("DISPLAY") == nullptr || OpenMainWindow(*app, 20, 20) == nullptr)
            GTEST_SKIP() << "no display for windows";
        RCPtr<LControlFactory> factory = app->GetControlFactory();
        if (standInPanels) {
            factory->RegisterControlClass(WideString(u"Framework.DiaplogAppSkinEditor.SkinsPanel"),
                &LControl::Create<StandInSkinsPanel>);
            factory->RegisterControlClass(WideString(u"Framework.AppChildrenPanel"),
                &LControl::Create<StandInChildrenPanel>);
        }
        // Plain panels stand in for the program's classes, so that the classes document can be written.
        ASSERT_TRUE(LoadShippedWithStandIns(*factory));
        // The application must listen for the open request, because Open does nothing but post it.
        app->RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetApplicationNotificationCenter()),
            NID_OPEN_APP_EDITOR_REQ, 0);
        exports->RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetApplicationNotificationCenter()),
            NID_APP_EDITS_EXPORTED, 0);
        // With the real panels the default calls stay in place, so the dialog reaches the panels
        // through their own classes.
        if (!standInPanels)
            return;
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
        LAppEditDlg::SetPanelCalls(calls);
    }
    // This also runs after a skipped set-up or a test that stopped halfway, so each step must cope
    // with having nothing to undo.
    void TearDown() override
    {
        // Comes first, because a test may have stopped between unsetting the folder and restoring
        // it.
        RestoreSkinFolder();
        if (const RCPtr<LAppEditDlg> open = LAppEditDlg::GetOpenEditor()) {
            // An edited descriptor would raise the closing question; No closes without writing.
            // Assigning also drops answers that the test left unused.
            app->answers.assign({DialogResults::kNo});
            open->TryClose();
        }
        OSWindowRegistry::Get().DestroyAll();
        // The calls belong to the dialog class and not to one dialog, so they would carry over
        // into the next test.
        LAppEditDlg::SetPanelCalls(AppEditorPanelCalls());
    }
    void Drain()
    {
        // Handling one event can queue another or destroy a window, so one round may not be
        // enough. A fixed number of rounds ends even if events keep coming.
        for (int round = 0; round < 4; ++round) {
            app->ProcessQueuedEvents(false);
            OSWindowRegistry::Get().DeleteDestroyedWindows();
        }
    }
    // Sends the request the way the program does: it is posted, so nothing happens until the queue
    // is drained. The result is empty if no editor came up.
    RCPtr<LAppEditDlg> Open()
    {
        RCPtr<LNotification> request;
        LNotification::Create(request, NID_OPEN_APP_EDITOR_REQ, ConstRCPtr<LRefCountedObject>());
        LFrameworkApp::GetApplicationNotificationCenter()->PostNotification(request);
        Drain();
        return LAppEditDlg::GetOpenEditor();
    }
    RCPtr<StandInSkinsPanel> Skins(const RCPtr<LAppEditDlg>& dialog)
    {
        // The skins panel sits one level down, inside the panel it shares with the font. The
        // result is empty if either is absent or if the panel is the real one.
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
        // A failed assertion leaves just this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(box);
        box->SetText(name, false);
        box->Validate();
    }
    // The skin source folder unset as the program runs without one: the factory, made without
    // a folder, refuses to save.
    void UnsetSkinFolder()
    {
        SkinUtils::SetSkinFolder(WideString());
        keptFactory = app->GetControlFactory();
        // The second factory shares the descriptor, so name and edits look the same and only the
        // saving differs. A second call without a restore in between would keep this bare factory
        // and lose the real one.
        RCPtr<LControlFactory> bare = LControlFactory::Create(WideString(u"bare"));
        bare->SetApplicationDescriptor(keptFactory->GetApplicationDescriptor());
        app->SetControlFactory(bare);
    }
    void RestoreSkinFolder()
    {
        // May be called without a preceding UnsetSkinFolder: the path is set again to the same
        // folder, and the factory is exchanged only if one was kept.
        SkinUtils::SetSkinFolder(FromUtf8(source.folder.Path().string()));
        if (keptFactory)
            app->SetControlFactory(keptFactory);
        keptFactory = nullptr;
    }
    std::string Title(const RCPtr<LAppEditDlg>& dialog) { return ToUtf8(dialog->GetText()); }
    // The main-menu item carrying the notification: its menu and index, and its label.
    static std::string MenuItem(const RCPtr<LAppEditDlg>& dialog, const WideChar* name, RCPtr<LMenuDescriptor>& menu,
                                int32_t& index)
    {
        const RCPtr<LMainMenu> mainMenu(
            dynamic_cast<LMainMenu*>(dialog->GetChildControl(LControl::Text(u"mainMenu")).Get()));
        for (uint32_t entry = 0; mainMenu && entry < mainMenu->GetMenuEntryCount(); ++entry) {
            // The out parameter doubles as the loop's variable: after a match it is the menu that
            // holds the item, and when nothing matches it is cleared at the end. The index is
            // written on a match alone. Items nested inside other items are not searched.
            menu = mainMenu->GetSubMenu(int32_t(entry));
            for (uint32_t item = 0; menu && item < menu->GetItemCount(); ++item)
                if (menu->GetItem(item)->GetNotificationName() == WideString(name)) {
                    index = int32_t(item);
                    return ToUtf8(menu->GetItem(item)->GetLabel());
                }
        }
        menu = nullptr;
        return std::string();
    }
    // A main-menu command as the menu delivers it: the chosen item, to the dialog's root window.
    static void Command(const RCPtr<LAppEditDlg>& dialog, const WideChar* name)
    {
        RCPtr<LMenuDescriptor> menu;
        int32_t index = -1;
        MenuItem(dialog, name, menu, index);
        // Stops here with the name of the command, since an empty menu could not be sent along.
        ASSERT_TRUE(menu) << "the main menu carries " << ToUtf8(WideString(name));
        RCPtr<LNotification> command;
        // The parameter carries the menu and the index of the chosen item, as a real choice from
        // the menu would.
        LNotification::Create(command, name, ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(menu, index).Get()));
        dialog->GetRootWindowRef()->SendNotification(command);
    }
    // Reads the name from the factory's descriptor, which is the dialog's working copy once an
    // edit has been made. Take the original name before editing.
    std::string AppName() { return ToUtf8(app->GetControlFactory()->GetApplicationDescriptor()->GetName()); }

    // Read in SetUp, so a derived fixture has to change it in its constructor.
    bool standInPanels = true;
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, so the folder is set before the application exists and is cleared after the fixture
    // has released it.
    SkinSourceFolder source;
    RCPtr<LControlFactory> keptFactory;
    // The plain pointer gives access to the members that AppEditorApp adds; the holder below keeps
    // the counted reference.
    AppEditorApp* app = new AppEditorApp();
    RCPtr<LFrameworkApp> appHolder{app};
    RCPtr<ExportListener> exports{new ExportListener()};
};

TEST_F(AppEditDlgTest, TheOpenRequestTwiceGivesOneEditorWindow)
{
    const uint32_t before = app->GetRootWindowCount();
    const RCPtr<LAppEditDlg> first = Open();
    ASSERT_TRUE(first) << "the shipped editors' skin holds the dialog";
    // The second request must lead to the same dialog, and the window count shows that no further
    // window was made beside it.
    EXPECT_EQ(Open(), first);
    EXPECT_EQ(app->GetRootWindowCount(), before + 1);
    EXPECT_EQ(Title(first), "Edit Application: " + AppName()) << "no change yet, no mark";
    EXPECT_FALSE(first->IsSelectedSkinRunning()) << "nothing selected yet";
}

// The shipped skins and children panels, reached by the dialog through their own classes.
class AppEditDlgRealPanelsTest : public AppEditDlgTest {
protected:
    AppEditDlgRealPanelsTest() { standInPanels = false; }
};

TEST_F(AppEditDlgRealPanelsTest, TheEditorShowsTheSkinsAndTheRunningSkinsChildren)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    const RCPtr<LControl>& both = dialog->GetChildControl(LControl::Text(u"panelSkinAndFont"));
    ASSERT_TRUE(both);
    const RCPtr<LAppSkinsPanel> skins(dynamic_cast<LAppSkinsPanel*>(both->GetChildControl(LControl::Text(u"panelSkins")).Get()));
    const RCPtr<LAppChildrenPanel> children(
        dynamic_cast<LAppChildrenPanel*>(dialog->GetChildControl(LControl::Text(u"panelAppChildren")).Get()));
    ASSERT_TRUE(skins && children);
    EXPECT_EQ(skins->GetSelectedSkinIndex(), 0) << "the running skin is selected";
    EXPECT_EQ(skins->GetSelectedSkin(), *dialog->GetWorkingDescriptor()->GetAppSkins().GetAt(0));

    const RectT<int32_t> rect = dialog->GetRootWindowRef()->GetWindowRect();
    // Waiting events must be handled and the windows painted before the picture is read, or it
    // would show an unfinished window.
    app->ProcessQueuedEvents(true);
    OSWindowRegistry::Get().PaintInvalidWindows();
    WriteScreenshot(ReadWindowPicture(dialog->GetRootWindowRef()->GetOSServices()->GetNativeHandle(),
                                      {0, 0, rect.width, rect.height}),
                    "appedit-open", "appedit-1");
}

TEST_F(AppEditDlgTest, ARenameMarksTheTitleAndAnEmptiedNameReverts)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    // Kept before the rename, because AppName follows the working copy from then on.
    const std::string original = AppName();
    Rename(dialog, u"X");
    EXPECT_EQ(Title(dialog), "Edit Application: X(*)");
    EXPECT_EQ(AppName(), "X") << "the factory holds the working copy";
    // An empty name is refused in favour of the last accepted one, which is X and not the name the
    // test started with.
    Rename(dialog, u"");
    EXPECT_EQ(ToUtf8(NameBox(dialog)->GetText()), "X") << "the box shows the previous name again";
    EXPECT_EQ(Title(dialog), "Edit Application: X(*)");
    // Typing the original name back removes the mark, so the mark comes from a comparison with the
    // saved state and not from a note that something was touched.
    Rename(dialog, FromUtf8(original));
    EXPECT_EQ(Title(dialog), "Edit Application: " + original) << "back to the saved name, no mark";
}

TEST_F(AppEditDlgTest, AnEditReactivatesTheRunningSkinOnly)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    const RCPtr<StandInSkinsPanel> skins = Skins(dialog);
    ASSERT_TRUE(skins);
    // Two skins are needed: the running one, index 0, and one that is not running.
    ASSERT_GE(dialog->GetWorkingDescriptor()->GetAppSkins().GetCount(), 2u);
    // Sets the field without calling Select, so the dialog is not told of any selection before the
    // edit.
    skins->selected = 0;
    skins->Edit();
    EXPECT_TRUE(app->activated.empty()) << "before a selection the running skin is not known to be shown";
    skins->Select(1);
    skins->Edit();
    EXPECT_TRUE(app->activated.empty()) << "another skin is only handed to the factory";
    // The edit still reaches the factory, though the skin that is running does not have to be
    // loaded again.
    EXPECT_EQ(app->GetControlFactory()->GetApplicationDescriptor(), dialog->GetWorkingDescriptor());
    skins->Select(0);
    EXPECT_TRUE(dialog->IsSelectedSkinRunning());
    skins->Edit();
    // Exactly one activation, that of skin 0: the two edits before this one added nothing to the
    // list.
    EXPECT_EQ(app->activated, std::vector<int32_t>{0});
}

// One way of closing. The answers are given to the message boxes in order, folderSet false makes
// the write fail, and questions counts all boxes shown, failure messages included.
struct ClosingCase {
    const char* name;
    bool edit;
    std::vector<int32_t> answers;
    bool folderSet;
    bool closes;
    size_t questions;
    bool written;
};

class AppEditDlgClosingTest : public AppEditDlgTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(AppEditDlgClosingTest, ClosingAsksAndWritesAsAnswered)
{
    const ClosingCase& c = GetParam();
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    // The rename comes before the folder is unset, so the bare factory is given the descriptor
    // that already holds the edit.
    if (c.edit)
        Rename(dialog, u"Renamed");
    if (!c.folderSet)
        UnsetSkinFolder();
    app->answers.assign(c.answers.begin(), c.answers.end());
    const bool closed = app->CanCloseAppEditor();
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(app->questions.size(), c.questions);
    if (c.questions > 0) {
        EXPECT_EQ(app->questions.front(),
            "Save Changes: The Appplication Descriptor has unsaved changes. Would you like to save ?");
    }
    // The source folder is a new temporary one for each test, so a file found here was written
    // during this close.
    const std::filesystem::path written = source.folder.Path() / "AppSkins" / "Application.dsc";
    EXPECT_EQ(std::filesystem::exists(written), c.written);
    // The export message arrives through the queue, so the count is right only after draining.
    Drain();
    EXPECT_EQ(exports->count, c.written ? 1 : 0);
    EXPECT_EQ(LAppEditDlg::GetOpenEditor() ? 1 : 0, c.closes ? 0 : 1);
    // The rows that do not close all made the rename, which is why this title can be written out
    // in full.
    if (!c.closes) {
        EXPECT_EQ(Title(dialog), "Edit Application: Renamed(*)") << "the edits stay unsaved";
    }
    RestoreSkinFolder();
}

// The last row counts two boxes: the question, answered with Yes, and then the message about the
// failed write, which finds the answers used up and gets Cancel. A failed write must keep the
// editor open, or the edits would be lost. With no change there is no question, and nothing is
// written.
INSTANTIATE_TEST_SUITE_P(Answers, AppEditDlgClosingTest,
    ::testing::Values(ClosingCase{"NoChangeNoQuestion", false, {}, true, true, 0, false},
        ClosingCase{"YesWritesAndCloses", true, {DialogResults::kYes}, true, true, 1, true},
        ClosingCase{"NoClosesWithoutWriting", true, {DialogResults::kNo}, true, true, 1, false},
        ClosingCase{"CancelStopsTheExit", true, {DialogResults::kCancel}, true, false, 1, false},
        ClosingCase{"AFailedWriteKeepsTheEditorOpen", true, {DialogResults::kYes}, false, false, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppEditDlgTest, WritingClearsTheMarkAndAFailedWriteKeepsIt)
{
    // Writing goes through the open editor, so without one it fails and does nothing else.
    EXPECT_EQ(WriteSkinFiles(), E_FAIL) << "no editor open";
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    Rename(dialog, u"Renamed");

    UnsetSkinFolder();
    const HRESULT failed = WriteSkinFiles();
    // Failure codes are negative when read as signed numbers, so this accepts any of them.
    EXPECT_LT(failed, 0) << "the failure is reported";
    // One box alone: a direct write does not ask whether to save, it only reports the failure. The
    // number looked for below is E_FAIL in hexadecimal.
    ASSERT_EQ(app->questions.size(), 1u);
    EXPECT_NE(app->questions[0].find("Writing Skin Files: "), std::string::npos);
    EXPECT_NE(app->questions[0].find("0x80004005"), std::string::npos) << app->questions[0];
    EXPECT_EQ(Title(dialog), "Edit Application: Renamed(*)");
    Drain();
    EXPECT_EQ(exports->count, 0);

    // The same dialog writes successfully once the folder is back, so the failed attempt has left
    // the edits ready for another try.
    RestoreSkinFolder();
    EXPECT_EQ(WriteSkinFiles(), S_OK);
    EXPECT_EQ(Title(dialog), "Edit Application: Renamed");
    EXPECT_TRUE(std::filesystem::exists(source.folder.Path() / "AppSkins" / "Application.dsc"));
    // A write makes two files, the descriptor and the list of classes.
    EXPECT_TRUE(std::filesystem::exists(source.folder.Path() / "AppSkins" / "Application.classes"));
    Drain();
    // One message for two attempts: the failed one announced nothing.
    EXPECT_EQ(exports->count, 1);
}

// The sheet a spreadsheet program saves: UTF-16LE with its mark.
std::string Utf16Sheet(const std::string& utf8)
{
    const WideString wide = FromUtf8(utf8);
    std::string bytes = "\xFF\xFE";
    for (uint32_t index = 0; index < wide.GetLength(); ++index) {
        // The low byte goes first, as the mark FF FE announces: the letter U+00E9 becomes E9 00.
        bytes += char(wide.GetConstBuffer()[index] & 0xFF);
        bytes += char(wide.GetConstBuffer()[index] >> 8);
    }
    return bytes;
}

std::string ReadAll(const std::filesystem::path& path)
{
    return KXTest::TempFolder::ReadFile(path);
}

// The chooser's arguments without the ones that tie it to the editor's window.
std::vector<std::string> ChooserArguments(const KXTest::FileChooserStandIn& chooser)
{
    std::vector<std::string> arguments = chooser.Arguments();
    // These arguments depend on the window the chooser belongs to, so they cannot be compared with
    // fixed text.
    std::erase_if(arguments, [](const std::string& argument) {
        return argument == "--modal" || argument.rfind("--attach=", 0) == 0;
    });
    return arguments;
}

TEST_F(AppEditDlgTest, TheSpreadsheetCommandsAskInTheDocumentsAndWriteAndRead)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    const std::string documents = app->documents.Path().string();
    KXTest::FileChooserStandIn chooser;
    const std::filesystem::path sheet = app->documents.Path() / "Strings.ts8";
    // The answer has to be ready before the command, because the chooser is asked while the
    // command runs. It is a path followed by a line end.
    chooser.Answer(sheet.string() + "\n");
    Command(dialog, NID_MENU_GOTO_STRING_TABLE_EDITOR);
    // Saving proposes a file name inside the documents folder and asks before overwriting. The
    // loading command further down passes the folder alone, with a slash at its end.
    EXPECT_EQ(ChooserArguments(chooser),
        (std::vector<std::string>{"--file-selection", "--save", "--file-filter=Tab Separated Values UTF-8 (*.ts8) | *.ts8",
            "--file-filter=All Files (*.*) | *", "--title=Save Localization Spreadsheet", "--confirm-overwrite",
            "--filename=" + documents + "/Untitled"}));
    std::string expected;
    // The expected text comes from the same writer the export uses, so this checks that the file
    // holds the whole sheet and not how a line is laid out. Returning true tells the writer to go
    // on.
    WriteLocalizationSheet(*dialog->GetWorkingDescriptor(), [&](const std::string& line) {
        expected += line;
        return true;
    });
    EXPECT_EQ(ReadAll(sheet), expected);
    EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 1) << "the shipped tables give rows";
    EXPECT_EQ(Title(dialog), "Edit Application: " + AppName()) << "the export changes nothing";

    // A translated row of the first entry of the first table.
    StringTableMap tables;
    // The tables collected here are the descriptor's own objects and not copies, so the result of
    // the import can be read from them later.
    dialog->GetWorkingDescriptor()->CollectStringTables(tables, false);
    ASSERT_FALSE(tables.empty());
    const auto& [identifier, table] = *tables.begin();
    ASSERT_FALSE(table->GetEntries().empty());
    const std::string id = ToUtf8(table->GetEntries().begin()->first);
    const std::string first = ToUtf8(identifier->GetOwnerClassName());
    // The columns follow the header line: application, class and control joined by a colon, skin,
    // string id, hint, then one column per locale. A table without an owner class is written as
    // -App-. The quotes around the last three values belong to the sheet and must be gone after
    // the import.
    const std::string row = AppName() + "\t" + (first.empty() ? "-App-" : first) + ":" +
                            ToUtf8(identifier->GetControlName()) + "\t" + ToUtf8(identifier->GetOwnerSkinName()) + "\t" +
                            id + "\t\"A hint\"\t\"Imported\"\t\"Import\u00e9\"\r\n";
    const std::filesystem::path translated = app->documents.Path() / "Strings.txt";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the command reads it.
    std::ofstream(translated, std::ios::binary)
        << Utf16Sheet("APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 0009\tLOCALE 000C\r\n" + row);
    chooser.Answer(translated.string() + "\n");
    Command(dialog, NID_MENU_IMPORT_STRING_TABLES);
    EXPECT_EQ(ChooserArguments(chooser),
        (std::vector<std::string>{"--file-selection", "--file-filter=Tab Separated Values Unicode (*.txt) | *.txt",
            "--file-filter=All Files (*.*) | *", "--title=Load Localization Spreadsheet",
            "--filename=" + documents + "/"}));
    // One request for each command, both for the same folder.
    EXPECT_EQ(app->folders, (std::vector<int32_t>{4, 4}));
    LocalizedStringEntry entry;
    ASSERT_TRUE(table->GetEntry(FromUtf8(id), entry));
    EXPECT_EQ(ToUtf8(entry.help), "A hint");
    EXPECT_EQ(entry.strings.size(), 2u);
    // The locale numbers in the header are hexadecimal: 0009 is 9 and 000C is 12.
    EXPECT_EQ(ToUtf8(entry.strings[9]), "Imported");
    EXPECT_EQ(ToUtf8(entry.strings[12]), "Import\u00e9");
    EXPECT_EQ(Title(dialog), "Edit Application: " + AppName() + "(*)");

    // The import came without any other edit, so the question can stem from it alone. Cancel then
    // keeps the editor open.
    app->answers.assign({DialogResults::kCancel});
    EXPECT_FALSE(app->CanCloseAppEditor());
    ASSERT_EQ(app->questions.size(), 1u);
    EXPECT_EQ(app->questions[0].rfind("Save Changes: ", 0), 0u) << "the import alone asks to save";
}

TEST_F(AppEditDlgTest, TheMainMenuCarriesTheWriteAndSpreadsheetCommands)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    RCPtr<LMenuDescriptor> menu;
    int32_t index = -1;
    // Only the label counts here: a command that is not in the menu would give an empty string and
    // fail the comparison.
    EXPECT_EQ(MenuItem(dialog, NID_MENU_FILE_EXPORT, menu, index), "Write Skin Files");
    EXPECT_EQ(MenuItem(dialog, NID_MENU_GOTO_STRING_TABLE_EDITOR, menu, index), "Export String Tables...");
    EXPECT_EQ(MenuItem(dialog, NID_MENU_IMPORT_STRING_TABLES, menu, index), "Import String Tables...");
}

TEST_F(AppEditDlgTest, ACancelledChooserDoesNothing)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    KXTest::FileChooserStandIn chooser;
    // The one empty answer serves both commands below.
    chooser.Answer("", 1);
    Command(dialog, NID_MENU_GOTO_STRING_TABLE_EDITOR);
    Command(dialog, NID_MENU_IMPORT_STRING_TABLES);
    // Neither command may leave a file behind, not even under the proposed name.
    EXPECT_TRUE(std::filesystem::is_empty(app->documents.Path()));
    EXPECT_TRUE(app->questions.empty());
    EXPECT_EQ(Title(dialog), "Edit Application: " + AppName());
}

TEST_F(AppEditDlgTest, FileErrorsAndABadLocaleHeaderShowInAMessageBox)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    // The parent folder does not exist, so the file cannot be created.
    const std::filesystem::path nowhere = app->documents.Path() / "missing" / "Strings.ts8";
    EXPECT_EQ(dialog->ExportStringTables(FromUtf8(nowhere.string())), E_FAIL);
    EXPECT_EQ(dialog->ImportStringTables(FromUtf8((app->documents.Path() / "missing.txt").string())), E_FAIL);
    const std::filesystem::path badHeader = app->documents.Path() / "Bad.txt";
    // "LOCALE 9" is refused where "LOCALE 0009" is accepted: the number has to be written with its
    // leading zeros.
    std::ofstream(badHeader, std::ios::binary) << Utf16Sheet("APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 9\n");
    EXPECT_EQ(dialog->ImportStringTables(FromUtf8(badHeader.string())), E_FAIL);
    // One message for each of the three failures. The title checked at the end shows that none of
    // them counts as a change.
    ASSERT_EQ(app->questions.size(), 3u);
    EXPECT_EQ(app->questions[0], "Save Localization Spreadsheet: The localization spreadsheet " + nowhere.string() +
                                     " could not be created or opened for writing.");
    EXPECT_NE(app->questions[1].find("Load Localization Spreadsheet: "), std::string::npos);
    EXPECT_NE(app->questions[1].find("could not be opened or read"), std::string::npos);
    EXPECT_NE(app->questions[2].find("\"LOCALE 9\""), std::string::npos) << app->questions[2];
    EXPECT_EQ(Title(dialog), "Edit Application: " + AppName());
}


// --- going to a top-level child ----------------------------------------------------------------

class AppEditDlgGoToChildTest : public AppEditDlgTest {
protected:
    // The control editors are closed first, while the application editor and its windows still
    // exist.
    void TearDown() override
    {
        LControlEditDlg::CloseAllEditors();
        AppEditDlgTest::TearDown();
    }
    static RCPtr<LMainMenu> MainMenu(const RCPtr<LAppEditDlg>& dialog)
    {
        return RCPtr<LMainMenu>(dynamic_cast<LMainMenu*>(dialog->GetChildControl(LControl::Text(u"mainMenu")).Get()));
    }
    // The item of the main menu's second entry that holds the go-to-child items.
    static RCPtr<LMenuItemDescriptor> GoToChildItem(const RCPtr<LAppEditDlg>& dialog)
    {
        // Indexes start at 0, so these are the second menu and its second item. An empty pointer
        // comes back if the menu or the entry is absent, which the tests assert on.
        const RCPtr<LMainMenu> menu = MainMenu(dialog);
        const RCPtr<LMenuDescriptor> entry = menu ? menu->GetSubMenu(1) : RCPtr<LMenuDescriptor>();
        return entry ? entry->GetItem(1) : RCPtr<LMenuItemDescriptor>();
    }
    static std::vector<std::string> Labels(const RCPtr<LMenuItemDescriptor>& item)
    {
        std::vector<std::string> labels;
        for (uint32_t index = 0; item && index < item->GetItemCount(); ++index)
            labels.push_back(ToUtf8(item->GetItem(index)->GetLabel()));
        return labels;
    }
    static std::vector<std::string> ChildNames(const RCPtr<LAppSkin>& skin)
    {
        // The names come in the order of the skin's children, so the same index means the same
        // child in the menu and in the skin.
        std::vector<std::string> names;
        for (uint32_t index = 0; index < skin->GetControls().GetCount(); ++index)
            names.push_back(ToUtf8((*skin->GetControls().GetAt(index))->GetControlName()));
        return names;
    }
    // What the main menu hears from its owner about a command that it would show with `shown`.
    static bool Enabled(const RCPtr<LAppEditDlg>& dialog, const WideChar* name, bool shown)
    {
        MenuItemInfo info;
        // The field goes in as the menu's own state and comes out as the dialog's answer. Passing
        // the opposite of what is expected shows that the dialog decided; getting the same value
        // back for both inputs shows that it left the command alone.
        info.enabled = shown;
        EXPECT_EQ(MainMenu(dialog)->IsCommandEnabled(RCPtr<LMenuDescriptor>(), 0, LControl::Text(name), info), S_OK);
        return info.enabled;
    }
    // Chooses a go-to-child item as the menu delivers it.
    static void ChooseChild(const RCPtr<LAppEditDlg>& dialog, int32_t index)
    {
        const RCPtr<LMenuItemDescriptor> item = GoToChildItem(dialog);
        ASSERT_TRUE(item);
        RCPtr<LNotification> command;
        // The holder item itself is passed as the menu, so the index counts within its children
        // and not within the main menu's entry.
        LNotification::Create(command, NID_MENU_GOTO_CHILD_APP,
            ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(RCPtr<LMenuDescriptor>(item.Get()), index).Get()));
        dialog->GetRootWindowRef()->SendNotification(command);
    }
    // The index of a skin other than the running one with at least `count` top-level children.
    static int32_t OtherSkinWith(const RCPtr<LAppEditDlg>& dialog, uint32_t count, int32_t running)
    {
        // Returns -1 when no skin fits, which the callers assert against before they use the
        // index.
        const RCPtrArray<LAppSkin>& skins = dialog->GetWorkingDescriptor()->GetAppSkins();
        for (uint32_t index = 0; index < skins.GetCount(); ++index)
            if (int32_t(index) != running && (*skins.GetAt(index))->GetControls().GetCount() >= count)
                return int32_t(index);
        return -1;
    }
};

TEST_F(AppEditDlgGoToChildTest, TheMenuListsTheShownSkinsChildrenAndIsDisabledWithoutAny)
{
    // A skin of no children, after the shipped ones.
    const RCPtr<LApplicationDescriptor> shipped = app->GetControlFactory()->GetApplicationDescriptor();
    // Added before the editor opens, so that the working descriptor contains it. Being last, its
    // index is the count minus one.
    shipped->GetAppSkins().Add(LAppSkin::Create(AppSkinName(WideString(u"Bare")), ConstRCPtr<LFontDescriptor>(),
        RCPtr<LStringTable>(), RCPtrArray<LControlDescriptor>()));
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    const RCPtr<StandInSkinsPanel> skins = Skins(dialog);
    ASSERT_TRUE(skins && MainMenu(dialog));
    const RCPtrArray<LAppSkin>& working = dialog->GetWorkingDescriptor()->GetAppSkins();
    const RCPtr<LAppSkin> running = *working.GetAt(0);
    ASSERT_GT(running->GetControls().GetCount(), 0u);
    EXPECT_EQ(Labels(GoToChildItem(dialog)), ChildNames(running)) << "the running skin shows at opening";
    EXPECT_TRUE(Enabled(dialog, NID_MENU_GOTO_CHILD_APP, false));

    skins->Select(int32_t(working.GetCount() - 1));
    // The holder is fetched again after each selection, because the selection rebuilds the items
    // and an earlier pointer may show the old ones.
    const RCPtr<LMenuItemDescriptor> empty = GoToChildItem(dialog);
    ASSERT_TRUE(empty);
    EXPECT_EQ(ToUtf8(empty->GetLabel()), "Go To Child") << "the holder keeps its label";
    EXPECT_TRUE(empty->GetNotificationName().IsEmpty());
    EXPECT_EQ(empty->GetItemCount(), 0u);
    EXPECT_TRUE(dialog->GetChildNames().GetCount() == 0);
    EXPECT_FALSE(Enabled(dialog, NID_MENU_GOTO_CHILD_APP, true));
    EXPECT_TRUE(Enabled(dialog, NID_MENU_GOTO_STRING_TABLE_EDITOR, false)) << "the export is always there";
    EXPECT_TRUE(Enabled(dialog, NID_MENU_FILE_EXPORT, true)) << "other commands keep the menu's state";
    EXPECT_FALSE(Enabled(dialog, NID_MENU_FILE_EXPORT, false));
    // Sends the command although the menu would show it as disabled: the dialog has to check the
    // index on its own.
    ChooseChild(dialog, 0);
    EXPECT_EQ(LControlEditDlg::GetEditorCount(), 0u) << "no child, no editor";

    skins->Select(0);
    const RCPtr<LMenuItemDescriptor> again = GoToChildItem(dialog);
    ASSERT_EQ(Labels(again), ChildNames(running)) << "another selection rebuilds the items";
    // All the items carry the same command name, so the index sent along is what tells the
    // children apart.
    for (uint32_t index = 0; index < again->GetItemCount(); ++index) {
        EXPECT_EQ(again->GetItem(index)->GetNotificationName(), WideString(NID_MENU_GOTO_CHILD_APP));
        EXPECT_TRUE(again->GetItem(index)->IsEnabled());
        EXPECT_FALSE(again->GetItem(index)->IsChecked());
    }
}

TEST_F(AppEditDlgGoToChildTest, TheThirdItemOpensTheThirdChildsDescriptor)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    // Three children are needed because the test chooses index 2, the third.
    const int32_t other = OtherSkinWith(dialog, 3, app->runningSkin);
    ASSERT_GE(other, 0) << "the shipped descriptor has a second skin of three children";
    Skins(dialog)->Select(other);
    ASSERT_FALSE(dialog->IsSelectedSkinRunning());
    const RCPtr<LAppSkin> skin = *dialog->GetWorkingDescriptor()->GetAppSkins().GetAt(uint32_t(other));
    const uint32_t windows = app->GetRootWindowCount();
    ChooseChild(dialog, 2);
    ASSERT_EQ(LControlEditDlg::GetEditorCount(), 1u);
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::GetEditor(0);
    EXPECT_FALSE(editor->GetEditedControl()) << "another skin is edited by descriptor";
    ASSERT_TRUE(editor->GetEditedDescriptor());
    EXPECT_EQ(ToUtf8(editor->GetEditedDescriptor()->GetControlName()), ChildNames(skin)[2]);
    // The path has a single element, the full name of the skin, which says where the edited
    // descriptor belongs.
    ASSERT_EQ(editor->GetDescriptorPath().GetCount(), 1u);
    EXPECT_EQ(*editor->GetDescriptorPath().GetAt(0), skin->GetFullName());
    EXPECT_EQ(app->GetRootWindowCount(), windows + 1) << "only the editor's own window";
    ChooseChild(dialog, 99);
    EXPECT_EQ(LControlEditDlg::GetEditorCount(), 1u) << "an index past the children opens nothing";
}

TEST_F(AppEditDlgGoToChildTest, OnTheRunningSkinTheLiveWindowIsEditedElseItsDescriptor)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    const RCPtr<LAppSkin> skin = *dialog->GetWorkingDescriptor()->GetAppSkins().GetAt(0);
    ASSERT_GT(skin->GetControls().GetCount(), 0u);
    const WideString name = (*skin->GetControls().GetAt(0))->GetControlName();
    RCPtr<LRootWindow> live;
    // Creates a real window with the child's name, so that there is something live to find in the
    // second half of the test.
    ASSERT_EQ(app->CreateRootWindowByName(name, skin, RootWindowOptions::kTopLevel, live), S_OK);
    ASSERT_TRUE(live && live->GetRootControl());

    // Another skin running: the same skin is edited by descriptor although a window has the name.
    app->runningSkin = 1;
    Skins(dialog)->Select(0);
    ASSERT_FALSE(dialog->IsSelectedSkinRunning());
    ASSERT_TRUE(dialog->OpenChildControlEditor(name, false));
    EXPECT_FALSE(LControlEditDlg::GetEditor(0)->GetEditedControl());
    // The first editor has to be gone before the next step, or the counts and GetEditor(0) below
    // would refer to it.
    ASSERT_TRUE(LControlEditDlg::CloseAllEditors());
    Drain();

    app->runningSkin = 0;
    Skins(dialog)->Select(0);
    ASSERT_TRUE(dialog->IsSelectedSkinRunning());
    ChooseChild(dialog, 0);
    ASSERT_EQ(LControlEditDlg::GetEditorCount(), 1u);
    // The very control of the live window and not a copy, so an edit acts on the window that is
    // showing.
    EXPECT_EQ(LControlEditDlg::GetEditor(0)->GetEditedControl(), live->GetRootControl());
    // A name that is neither a window nor a child opens nothing and is reported as false.
    EXPECT_FALSE(dialog->OpenChildControlEditor(WideString(u"noSuchChild"), false));
    EXPECT_EQ(LControlEditDlg::GetEditorCount(), 1u);
}

TEST_F(AppEditDlgGoToChildTest, ClosingTheEditorClosesTheControlEditorsFirst)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    Skins(dialog)->Select(0);
    ChooseChild(dialog, 0);
    ASSERT_EQ(LControlEditDlg::GetEditorCount(), 1u);
    // No answers are prepared, so any question would have been answered with Cancel and the close
    // would have failed.
    EXPECT_TRUE(dialog->TryClose());
    EXPECT_FALSE(LControlEditDlg::AreEditorsOpen());
    EXPECT_TRUE(app->questions.empty()) << "nothing changed, nothing asked";
}

// Combines the real panels with the inherited helpers and with the clean-up that closes the
// control editors first.
class AppEditDlgGoToControlTest : public AppEditDlgGoToChildTest {
protected:
    AppEditDlgGoToControlTest() { standInPanels = false; }
};

TEST_F(AppEditDlgGoToControlTest, GoToControlOnAnotherSkinShowsANewWindowAndEditsIt)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    const RCPtr<LControl>& both = dialog->GetChildControl(LControl::Text(u"panelSkinAndFont"));
    const RCPtr<LAppSkinsPanel> skins(dynamic_cast<LAppSkinsPanel*>(both->GetChildControl(LControl::Text(u"panelSkins")).Get()));
    const RCPtr<LAppChildrenPanel> children(
        dynamic_cast<LAppChildrenPanel*>(dialog->GetChildControl(LControl::Text(u"panelAppChildren")).Get()));
    ASSERT_TRUE(skins);
    ASSERT_TRUE(children);
    ASSERT_TRUE(children->GetContextMenu());
    // One child is enough, since the test chooses the first row.
    const int32_t other = OtherSkinWith(dialog, 1, app->runningSkin);
    ASSERT_GE(other, 0);
    // Selects in the real list as a user would; the assertions below check that the dialog and the
    // children panel have both followed.
    skins->GetList()->SetSelectedIndex(other, -1, true);
    ASSERT_EQ(skins->GetSelectedSkinIndex(), other);
    ASSERT_FALSE(dialog->IsSelectedSkinRunning());
    ASSERT_EQ(children->GetAppSkin(), *dialog->GetWorkingDescriptor()->GetAppSkins().GetAt(uint32_t(other)));
    children->GetList()->SetSelectedIndex(0, -1, true);
    const WideString name = (*children->GetAppSkin()->GetControls().GetAt(0))->GetControlName();

    const uint32_t windows = app->GetRootWindowCount();
    const RCPtr<LMenuDescriptor>& menu = children->GetContextMenu();
    // Looks for the command by its name, not its place. If the context menu lacks it, nothing is
    // sent and the editor count below fails.
    for (uint32_t index = 0; index < menu->GetItemCount(); ++index)
        if (menu->GetItem(index)->GetNotificationName() == WideString(NID_MENU_GOTO_CONTROL)) {
            RCPtr<LNotification> chosen;
            LNotification::Create(chosen, NID_MENU_GOTO_CONTROL,
                ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(menu, int32_t(index)).Get()));
            // Goes straight to the panel and not to the root window, because the context menu
            // belongs to the panel.
            children->ReceiveNotification(RCPtr<LNotificationDistributor>(), chosen);
        }
    ASSERT_EQ(LControlEditDlg::GetEditorCount(), 1u);
    const RCPtr<LControl> edited = LControlEditDlg::GetEditor(0)->GetEditedControl();
    ASSERT_TRUE(edited) << "the new window's control is edited live";
    EXPECT_EQ(WideString(edited->GetName()), name);
    // Two more windows, where editing by descriptor adds one: going to a control first shows the
    // child and then opens the editor on it.
    EXPECT_EQ(app->GetRootWindowCount(), windows + 2) << "the child's window and the editor's";
    EXPECT_EQ(edited->GetRootWindowRef()->GetRootControl(), edited) << "the window's own root control";
}

TEST_F(AppEditDlgGoToControlTest, ScreenshotOfTheGoToChildMenu)
{
    const RCPtr<LAppEditDlg> dialog = Open();
    ASSERT_TRUE(dialog);
    // The same second entry in which GoToChildItem finds the holder.
    const RCPtr<LComboMenu> entry = MainMenu(dialog)->GetMenuEntry(1);
    ASSERT_TRUE(entry && entry->GetPopupMenu());
    // The entry's menu has to be open, and its events handled, before the submenu of its item 1
    // can be opened from it.
    ASSERT_EQ(entry->ShowMenu(true), S_OK);
    app->ProcessQueuedEvents(false);
    EXPECT_EQ(entry->GetPopupMenu()->OpenSubMenu(1), S_OK);
    const RectT<int32_t> rect = dialog->GetRootWindowRef()->GetWindowRect();
    app->ProcessQueuedEvents(true);
    OSWindowRegistry::Get().PaintInvalidWindows();
    WriteScreenshot(ReadWindowPicture(dialog->GetRootWindowRef()->GetOSServices()->GetNativeHandle(),
                                      {0, 0, rect.width, rect.height}),
                    "appedit-goto-child-menu", "appedit-3");
}

} // namespace
} // namespace KX::Testing
